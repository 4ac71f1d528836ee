// Live view: when frames come, what they show, their metadata properties, and the commands
// that act on a running live view.
#include <gmock/gmock.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstring>

#include "SdkLib.h"

namespace sdktest {
namespace {

// Drives live view on a simulated camera and checks the result codes, pictures, metadata and lens
// movement that come back. Tests open a camera, call start, then ask for frames one by one; frame
// records the references of each attempt in a shared list, and TearDown releases them, so tests
// never release frames themselves. Scenario options must be loaded before the camera is opened,
// because opening initialises the library. Pictures are compared decoded, or as raw stream bytes
// where exact repetition matters.
class LiveViewTest : public SdkTest {
 protected:
  struct Frame {
    EdsError result = 0;
    QImage picture;
    EdsBaseRef evf = nullptr;
    EdsBaseRef stream = nullptr;
  };
  // One tick of the layer's live-view timer; the evf image and stream stay for metadata reads.
  Frame frame(EdsBaseRef camera) {
    Frame f;
    f.stream = memoryStream();
    EXPECT_EQ(s.EdsCreateEvfImageRef(f.stream, &f.evf), 0u);
    f.result = s.EdsDownloadEvfImage(camera, f.evf);
    const auto bytes = streamBytes(f.stream);
    // Without data the picture stays null, which is how the state test recognises that a refused
    // download wrote nothing.
    if (!bytes.empty()) f.picture = QImage::fromData(bytes.data(), int(bytes.size()), "JPG");
    // Recorded even when the download failed, since the evf image and the stream exist either way
    // and must be released.
    frames.push_back(f);
    return f;
  }
  // Sets the mode first, then the output. A failed ASSERT leaves only this function, so the
  // calling test still runs on.
  void start(EdsBaseRef camera) {
    ASSERT_EQ(setU32(camera, 0x501, 1), 0u);
    ASSERT_EQ(setU32(camera, 0x500, 2), 0u);
  }
  uint64_t stat(const char* name) {
    uint64_t v = 0;
    EXPECT_EQ(s.EdsSimGetStats(name, &v), 0u);
    return v;
  }
  // Sum of horizontal differences: higher when the picture is sharper.
  static double sharpness(const QImage& image) {
    const QImage g = image.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    // The top 100 rows are left out and only every second row after them is summed.
    for (int y = 100; y < g.height(); y += 2) {
      const uchar* row = g.constScanLine(y);
      // Starts at 1 because each pixel is compared with its left neighbour. Pixels 10, 200, 10 add
      // 380, while a smoothed 70, 80, 70 adds only 20.
      for (int x = 1; x < g.width(); ++x) sum += std::abs(row[x] - row[x - 1]);
    }
    return sum;
  }
  void TearDown() override {
    // Runs before the base class cleans up, while the library can still be called. The count of
    // evf images must then be zero, which shows that nothing else holds one.
    for (const Frame& f : frames) {
      EXPECT_EQ(s.EdsRelease(f.evf), 0u);
      EXPECT_EQ(s.EdsRelease(f.stream), 0u);
    }
    EXPECT_EQ(live("evf"), 0u);
    SdkTest::TearDown();
  }
  std::vector<Frame> frames;
};

struct StateCase {
  uint32_t mode;
  uint32_t output;
  EdsError result;
};

class LiveViewStateTest : public LiveViewTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(LiveViewStateTest, FramesComeOnlyWhileOnAndShownOnTheComputer) {
  EdsBaseRef camera = openCamera();
  ASSERT_EQ(setU32(camera, 0x501, GetParam().mode), 0u);
  ASSERT_EQ(setU32(camera, 0x500, GetParam().output), 0u);
  const Frame f = frame(camera);
  EXPECT_EQ(f.result, GetParam().result);
  EXPECT_EQ(f.picture.isNull(), GetParam().result != 0) << "no data without a frame";
}

// Frames come only with mode 1 and an output that contains the bit 2: outputs 2 and 3 succeed, 0
// and 1 do not, and mode 0 fails even with output 2.
INSTANTIATE_TEST_SUITE_P(Modes, LiveViewStateTest,
                         ::testing::Values(StateCase{0, 1, 0xA102}, StateCase{1, 1, 0xA102},
                                           StateCase{0, 2, 0xA102}, StateCase{1, 2, 0},
                                           StateCase{1, 3, 0}, StateCase{1, 0, 0xA102}));

TEST_F(LiveViewTest, FramesAreMovingPicturesOfTheirOwnSize) {
  EdsBaseRef camera = openCamera();
  start(camera);
  const Frame a = frame(camera), b = frame(camera);
  ASSERT_EQ(a.result, 0u);
  ASSERT_EQ(b.result, 0u);
  EXPECT_EQ(a.picture.size(), QSize(960, 640));
  EXPECT_NE(a.picture, b.picture) << "the pattern moves and the counter counts";
  EXPECT_EQ(stat("frames"), 2u);
}

TEST_F(LiveViewTest, FrameMetadataIsReadFromTheLiveViewImage) {
  EdsBaseRef camera = openCamera();
  start(camera);
  // Zoom and position are set on the camera before the frame is taken, because the frame's
  // metadata is expected to report them.
  ASSERT_EQ(setU32(camera, 0x507, 5), 0u);
  const int32_t at[2] = {1000, 800};
  ASSERT_EQ(s.EdsSetPropertyData(camera, 0x508, 0, 8, at), 0u);
  const Frame f = frame(camera);
  ASSERT_EQ(f.result, 0u);
  struct Meta {
    uint32_t id, type, size;
  };
  // The sizes follow from the buffers read below: 8 bytes for two int32 values, 16 for four, and
  // 4096 for 1024 counters.
  for (const Meta m : {Meta{0x508, 21, 8}, Meta{0x541, 22, 16}, Meta{0x50B, 21, 8},
                       Meta{0x540, 21, 8}, Meta{0x50A, 14, 4096}}) {
    uint32_t type = 0, size = 0;
    ASSERT_EQ(s.EdsGetPropertySize(f.evf, m.id, 0, &type, &size), 0u) << std::hex << m.id;
    EXPECT_EQ(type, m.type) << std::hex << m.id;
    EXPECT_EQ(size, m.size) << std::hex << m.id;
  }
  int32_t pos[2], rect[4], image[2], coords[2];
  ASSERT_EQ(s.EdsGetPropertyData(f.evf, 0x508, 0, 8, pos), 0u);
  ASSERT_EQ(s.EdsGetPropertyData(f.evf, 0x541, 0, 16, rect), 0u);
  ASSERT_EQ(s.EdsGetPropertyData(f.evf, 0x50B, 0, 8, image), 0u);
  ASSERT_EQ(s.EdsGetPropertyData(f.evf, 0x540, 0, 8, coords), 0u);
  EXPECT_EQ(std::vector<int32_t>(pos, pos + 2), (std::vector<int32_t>{1000, 800}));
  // The rectangle starts at the position set above, and its size is the full coordinate system
  // divided by the zoom of 5: 1152 by 768.
  EXPECT_EQ(std::vector<int32_t>(rect, rect + 4),
            (std::vector<int32_t>{1000, 800, 5760 / 5, 3840 / 5}));
  EXPECT_EQ(std::vector<int32_t>(coords, coords + 2), (std::vector<int32_t>{5760, 3840}));
  std::vector<uint32_t> histogram(1024);
  ASSERT_EQ(s.EdsGetPropertyData(f.evf, 0x50A, 0, 4096, histogram.data()), 0u);
  for (int channel = 0; channel < 4; ++channel) {
    uint64_t total = 0;
    for (int i = 0; i < 256; ++i) total += histogram[channel * 256 + i];
    EXPECT_EQ(total, 960u * 640) << "every pixel counted once per channel";
  }
  // The same property was accepted on the camera above; on a downloaded frame it can only be read.
  const int32_t point[2] = {1, 1};
  EXPECT_EQ(s.EdsSetPropertyData(f.evf, 0x508, 0, 8, point), 0xA005u) << "read only";
  // A property that a frame does not have is answered with 0x50, not with the read-only code.
  EXPECT_EQ(s.EdsGetPropertyData(f.evf, 0x402, 0, 4, pos), 0x50u);
}

TEST_F(LiveViewTest, LensStepsMoveTheFocusAndTheFrameShowsIt) {
  EdsBaseRef camera = openCamera();
  start(camera);
  ASSERT_EQ(s.EdsSendCommand(camera, 0x102, 1), 0u);  // autofocus: sharp
  const double sharp = sharpness(frame(camera).picture);
  // The counter is unsigned; casting it to int64_t lets the differences below come out negative.
  const int64_t focused = int64_t(stat("focusPosition"));
  struct Step {
    int32_t code;
    int64_t move;
  };
  // Codes 1 to 3 move by 1, 3 and 9 in one direction, and the same codes with 0x8000 added move
  // back. The six moves sum to zero, so the focus must end where it began.
  for (const Step st :
       {Step{1, -1}, Step{2, -3}, Step{3, -9}, Step{0x8001, 1}, Step{0x8002, 3}, Step{0x8003, 9}}) {
    const int64_t before = int64_t(stat("focusPosition"));
    ASSERT_EQ(s.EdsSendCommand(camera, 0x103, st.code), 0u) << st.code;
    EXPECT_EQ(int64_t(stat("focusPosition")) - before, st.move) << st.code;
  }
  EXPECT_EQ(int64_t(stat("focusPosition")), focused);
  // Three of the largest steps move the lens 27 positions away from sharp focus, enough for the
  // difference sum to fall by more than a tenth.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(s.EdsSendCommand(camera, 0x103, 0x8003), 0u);
  const double blurred = sharpness(frame(camera).picture);
  EXPECT_LT(blurred, sharp * 0.9);
  // A size above 3 and a flag other than 0x8000 are both refused as bad parameters.
  EXPECT_EQ(s.EdsSendCommand(camera, 0x103, 4), 0x60u);
  EXPECT_EQ(s.EdsSendCommand(camera, 0x103, 0x4001), 0x60u);
}

struct CommandCase {
  uint32_t command;
  int32_t param;
  EdsError withLiveView;
  EdsError without;
};

class LiveViewCommandTest : public LiveViewTest,
                            public ::testing::WithParamInterface<CommandCase> {};

TEST_P(LiveViewCommandTest, LiveViewCommandsNeedLiveView) {
  const CommandCase& c = GetParam();
  EdsBaseRef camera = openCamera();
  // The refusal is tested first, while live view has not been started yet.
  EXPECT_EQ(s.EdsSendCommand(camera, c.command, c.param), c.without);
  start(camera);
  EXPECT_EQ(s.EdsSendCommand(camera, c.command, c.param), c.withLiveView);
}

// With live view off, even the bad parameter 2 of 0x102 gives 0xA102, so the state is tested
// before the parameter. The parameter of 0x104 packs two numbers, high half first: 10 * 65536 + 20
// holds 10 and 20. A high half of 960, the default frame width, is one too far. Command 0x105 is
// refused in either state.
INSTANTIATE_TEST_SUITE_P(Commands, LiveViewCommandTest,
                         ::testing::Values(CommandCase{0x102, 1, 0, 0xA102},
                                           CommandCase{0x102, 0, 0, 0xA102},
                                           CommandCase{0x102, 2, 0x60, 0xA102},
                                           CommandCase{0x103, 1, 0, 0xA102},
                                           CommandCase{0x104, 10 * 65536 + 20, 0, 0xA102},
                                           CommandCase{0x104, 960 * 65536, 0x60, 0xA102},
                                           CommandCase{0x105, 0, 0x60, 0x60}));

TEST_F(LiveViewTest, CameraNotReadyAtTheStartSkipsItsFirstFrames) {
  // Each refused attempt uses up one of the two frames, so the third call succeeds without any
  // waiting.
  load(R"({"cameras": [{"evfNotReadyFrames": 2}]})");
  EdsBaseRef camera = openCamera();
  start(camera);
  EXPECT_EQ(frame(camera).result, 0xA102u);
  EXPECT_EQ(frame(camera).result, 0xA102u);
  EXPECT_EQ(frame(camera).result, 0u);
}

TEST_F(LiveViewTest, UnpluggedCameraReportsTheLostConnection) {
  EdsBaseRef camera = openCamera();
  start(camera);
  ASSERT_EQ(frame(camera).result, 0u);
  ASSERT_EQ(s.EdsSimDisconnectCamera(0), 0u);
  // A lost camera has its own code, distinct from the 0xA102 of one that merely has no frame to
  // give.
  EXPECT_EQ(frame(camera).result, 0xC1u);
}

TEST_F(LiveViewTest, CameraWithoutLiveViewHasNoLiveViewProperties) {
  load(R"({"cameras": [{"liveView": false}]})");
  EdsBaseRef camera = openCamera();
  // The mode property is refused as if it did not exist, yet a download still answers with the
  // ordinary no-frame code.
  EXPECT_EQ(setU32(camera, 0x501, 1), 0x50u);
  EXPECT_EQ(frame(camera).result, 0xA102u);
}

TEST_F(LiveViewTest, StillSceneRepeatsItsFrameUntilTheLensMoves) {
  load(R"({"cameras": [{"evfStillFrame": true}]})");
  EdsBaseRef camera = openCamera();
  start(camera);
  const Frame a = frame(camera), b = frame(camera);
  ASSERT_EQ(a.result, 0u);
  // Stream bytes are compared, not decoded pictures, so the repeated JPEG must be identical to the
  // last byte.
  EXPECT_EQ(streamBytes(a.stream), streamBytes(b.stream));
  ASSERT_EQ(s.EdsSendCommand(camera, 0x103, 0x8001), 0u);
  const Frame c = frame(camera);
  EXPECT_NE(streamBytes(c.stream), streamBytes(b.stream));
  ASSERT_EQ(setU32(camera, 0x507, 5), 0u);
  EXPECT_NE(streamBytes(frame(camera).stream), streamBytes(c.stream)) << "zoom changes it too";
}

// A scene picture from a file: live view shows it at the frame's size, in
// place of the drawn scene, whatever the lens does.
TEST_F(LiveViewTest, SceneFileIsWhatLiveViewShows) {
  // Half the frame's 960 by 640 in each direction, so the colour edge at x = 240 lands at x = 480
  // in the frame.
  QImage scene(480, 320, QImage::Format_RGB32);
  scene.fill(QColor(20, 40, 200));
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 240; ++x) scene.setPixel(x, y, qRgb(230, 200, 30));
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("scene.jpg"));
  ASSERT_TRUE(scene.save(path, "JPG", 95));
  const std::string json = R"({"cameras": [{"scene": ")" + path.toStdString() + R"("}]})";
  load(json.c_str());
  EdsBaseRef camera = openCamera();
  start(camera);
  for (int i = 0; i < 2; ++i) {
    const Frame f = frame(camera);
    ASSERT_EQ(f.result, 0u);
    ASSERT_EQ(f.picture.size(), QSize(960, 640));
    // Two points lie 10 pixels either side of the edge, near the top and the bottom, so a shifted,
    // cropped or bordered scene would show.
    for (const QPoint p : {QPoint(100, 300), QPoint(860, 300), QPoint(470, 20), QPoint(490, 620)}) {
      const QColor want = p.x() < 480 ? QColor(230, 200, 30) : QColor(20, 40, 200);
      const QColor got = f.picture.pixelColor(p);
      // The allowance covers losses from JPEG coding and scaling. The two colours differ by 210 in
      // red and 170 in blue, 380 in all, so a point on the wrong side cannot pass.
      EXPECT_LT(std::abs(got.red() - want.red()) + std::abs(got.blue() - want.blue()), 40)
          << p.x() << "," << p.y();
    }
    ASSERT_EQ(s.EdsSendCommand(camera, 0x103, 0x8001), 0u);  // the lens moves: still the scene
  }
}

}  // namespace
}  // namespace sdktest
