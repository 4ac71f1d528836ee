// The typical tethered capture, from enumeration to terminate, as the camera layer runs it.
#include <gmock/gmock.h>

#include <QFile>
#include <QImage>
#include <cstring>

#include "SdkLib.h"
#include "sdk-contract/EventRecorder.h"

namespace sdktest {
namespace {

using ::testing::ElementsAre;

// Runs whole captures through the library's calls and checks their result codes, the recorded
// events, the written files and the call journal. A result of 0 means success. The picture itself
// arrives later as an object event, so the tests register handlers before the shutter command and
// then wait on the recorder or for the library to go idle. An offered item is downloaded, reported
// complete and then released. The parameterised suites vary where a picture is saved and whether
// commands are refused during the shutter delay.
class CaptureSequenceTest : public SdkTest {};

TEST_F(CaptureSequenceTest, EnumerateConnectLiveViewShootDownloadAndClose) {
  // Removed first, so the picture checked at the end cannot be a leftover from an earlier run.
  const std::string target = (vxtest::testBinaryDir() + "/capture-sequence.jpg").toStdString();
  QFile::remove(QString::fromStdString(target));

  // Enumerate.
  ASSERT_EQ(s.EdsInitializeSDK(), 0u);
  EdsBaseRef list = nullptr, camera = nullptr;
  int32_t count = 0;
  ASSERT_EQ(s.EdsGetCameraList(&list), 0u);
  ASSERT_EQ(s.EdsGetChildCount(list, &count), 0u);
  ASSERT_EQ(count, 1);
  ASSERT_EQ(s.EdsGetChildAtIndex(list, 0, &camera), 0u);
  EdsDeviceInfo info{};
  ASSERT_EQ(s.EdsGetDeviceInfo(camera, &info), 0u);
  EXPECT_STREQ(info.description, "Canon EOS 5D Mark III");
  EXPECT_NE(info.subType, 0u);
  // The camera reference is used long after this, so it must stay valid without the list it came
  // from.
  ASSERT_EQ(s.EdsRelease(list), 0u);

  // Connect.
  ASSERT_EQ(s.EdsSetObjectEventHandler(camera, 0x200, &EventRecorder::onObject, &rec), 0u);
  ASSERT_EQ(s.EdsSetPropertyEventHandler(camera, 0x100, &EventRecorder::onProperty, &rec), 0u);
  ASSERT_EQ(s.EdsSetCameraStateEventHandler(camera, 0x300, &EventRecorder::onState, &rec), 0u);
  ASSERT_EQ(s.EdsOpenSession(camera), 0u);
  char owner[256] = {};
  ASSERT_EQ(s.EdsGetPropertyData(camera, 0x04, 0, 256, owner), 0u);
  EXPECT_STREQ(owner, "Simulated Owner");
  // Only the low byte is compared; whatever the library puts in the higher bits does not matter
  // here.
  EXPECT_EQ(getU32(camera, 0x08) & 0xFF, 80u);

  // Remote start (newer protocol).
  ASSERT_EQ(setU32(camera, 0x0B, 2), 0u);
  EXPECT_EQ(getU32(camera, 0x500), 1u);
  // Without a capacity the shutter command would end in state event 0x305 instead of an offer, as
  // NewerCameraWithoutCapacityReportsACaptureError shows.
  ASSERT_EQ(s.EdsSetCapacity(camera, EdsCapacity{0x7FFFFFFF, 0x1000, 1}), 0u);
  EXPECT_EQ(s.EdsSendStatusCommand(camera, 1, 0), 0u);

  // Live view: on, three frames.
  ASSERT_EQ(setU32(camera, 0x501, 1), 0u);
  ASSERT_EQ(setU32(camera, 0x500, 2), 0u);
  for (int i = 0; i < 3; ++i) {
    // Every frame gets a fresh stream and an image reference built on it. The download goes
    // through the reference, but the bytes are read from the stream, so the stream is released
    // last.
    EdsBaseRef stream = nullptr, evf = nullptr;
    ASSERT_EQ(s.EdsCreateMemoryStream(0, &stream), 0u);
    ASSERT_EQ(s.EdsCreateEvfImageRef(stream, &evf), 0u);
    ASSERT_EQ(s.EdsDownloadEvfImage(camera, evf), 0u);
    const auto jpeg = streamBytes(stream);
    // An ASSERT, because the next two lines index into the data. They look for FF D8, the marker
    // that starts a JPEG.
    ASSERT_GT(jpeg.size(), 1000u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    ASSERT_EQ(s.EdsRelease(evf), 0u);
    ASSERT_EQ(s.EdsRelease(stream), 0u);
  }
  ASSERT_EQ(setU32(camera, 0x500, 0), 0u);
  ASSERT_EQ(setU32(camera, 0x501, 0), 0u);

  // Take the picture; the camera offers it from its own thread.
  ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  // The shutter command returns before there is a picture, so the test blocks here until object
  // event 0x208 has been recorded.
  const auto offered = rec.waitFor('o', 0x208);
  ASSERT_NE(offered.item, nullptr);
  EXPECT_NE(offered.thread, std::this_thread::get_id());

  // Download with progress.
  EdsBaseRef file = nullptr;
  ASSERT_EQ(s.EdsCreateFileStream(target.c_str(), 1, 1, &file), 0u);
  EdsDirectoryItemInfo item{};
  // The size read here is the amount asked of EdsDownload and is later compared with the file on
  // disk.
  ASSERT_EQ(s.EdsGetDirectoryItemInfo(offered.item, &item), 0u);
  EXPECT_EQ(std::string(item.fileName).substr(0, 4), "IMG_");
  // Must be set before the download, which is what reports the progress. The recorder is the
  // context, so it has to outlive the stream.
  ASSERT_EQ(s.EdsSetProgressCallback(file, &EventRecorder::onProgress, 2, &rec), 0u);
  ASSERT_EQ(s.EdsDownload(offered.item, item.size, file), 0u);
  ASSERT_EQ(s.EdsRelease(file), 0u);
  ASSERT_EQ(s.EdsDownloadComplete(offered.item), 0u);
  // The item handed to the handler is a reference the test owns. Left unreleased, it would be
  // counted by live() below.
  ASSERT_EQ(s.EdsRelease(offered.item), 0u);

  // Stop, close, terminate.
  EXPECT_EQ(s.EdsCloseSession(camera), 0u);
  // The camera is deliberately not released, so exactly one reference is left, and the journal
  // line for EdsTerminateSDK reports it as camera=1.
  EXPECT_EQ(live(), 1u) << "only the camera the layer keeps";
  EXPECT_EQ(live("camera"), 1u);
  ASSERT_EQ(s.EdsTerminateSDK(), 0u);

  const QImage picture(QString::fromStdString(target));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), 1920);
  EXPECT_EQ(picture.height(), 1280);
  QFile f(QString::fromStdString(target));
  EXPECT_EQ(f.size(), item.size);

  // Progress must start at 0, end at 100 and rise strictly, with at least one step between: 0, 50,
  // 100 passes, while 0, 50, 50, 100 fails on the repeated value.
  const auto progress = rec.of('g');
  ASSERT_GE(progress.size(), 3u);
  EXPECT_EQ(progress.front().code, 0u);
  EXPECT_EQ(progress.back().code, 100u);
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i].code, progress[i - 1].code);

  const auto names = callNames();
  // The first twelve calls in exact order. The two EdsGetPropertyData entries are the owner name
  // and the getU32 read of 0x08. Live view in the middle is not compared.
  const std::vector<std::string> expectedStart = {
      "EdsInitializeSDK",         "EdsGetCameraList",           "EdsGetChildCount",
      "EdsGetChildAtIndex",       "EdsGetDeviceInfo",           "EdsRelease",
      "EdsSetObjectEventHandler", "EdsSetPropertyEventHandler", "EdsSetCameraStateEventHandler",
      "EdsOpenSession",           "EdsGetPropertyData",         "EdsGetPropertyData"};
  // Guards the iterator arithmetic below. Twelve names are also enough for the ten taken from the
  // end.
  ASSERT_GE(names.size(), expectedStart.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + expectedStart.size()),
            expectedStart);
  // The ten calls from the shutter command to terminate. The file stream is released before
  // EdsDownloadComplete and the item after it; helpers such as live() must not appear as calls.
  const std::vector<std::string> expectedEnd = {
      "EdsSendCommand",  "EdsCreateFileStream", "EdsGetDirectoryItemInfo", "EdsSetProgressCallback",
      "EdsDownload",     "EdsRelease",          "EdsDownloadComplete",     "EdsRelease",
      "EdsCloseSession", "EdsTerminateSDK"};
  EXPECT_EQ(std::vector<std::string>(names.end() - expectedEnd.size(), names.end()), expectedEnd);
  const std::string text = journal();
  // In the journal's notation 4=2 is the size and the value: setU32 wrote four bytes holding 2.
  EXPECT_NE(text.find("EdsSetPropertyData(camera#2, 0x0000000B, 0, 4=2) -> 0x00000000"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("EdsTerminateSDK() -> 0x00000000 => [live camera=1]"), std::string::npos);
  EXPECT_NE(text.find("->ObjectEvent(0x00000208, item#"), std::string::npos);
}

TEST_F(CaptureSequenceTest, PictureOnCameraOnlyIsWrittenToTheCardAndAnnouncedAsCreated) {
  EdsBaseRef camera = openCamera();
  ASSERT_EQ(s.EdsSetObjectEventHandler(camera, 0x200, &EventRecorder::onObject, &rec), 0u);
  // With 1 in this property no capacity is set, and the picture is still taken. It is announced as
  // 0x204 instead of 0x208.
  ASSERT_EQ(setU32(camera, 0x0B, 1), 0u);
  ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  const auto created = rec.waitFor('o', 0x204);
  ASSERT_NE(created.item, nullptr);
  EdsDirectoryItemInfo info{};
  ASSERT_EQ(s.EdsGetDirectoryItemInfo(created.item, &info), 0u);
  EXPECT_STREQ(info.fileName, "IMG_0102.JPG");  // after the card's highest number
  EdsBaseRef parent = nullptr;
  ASSERT_EQ(s.EdsGetParent(created.item, &parent), 0u);
  EdsDirectoryItemInfo folder{};
  ASSERT_EQ(s.EdsGetDirectoryItemInfo(parent, &folder), 0u);
  EXPECT_STREQ(folder.fileName, "101CANON");
  EXPECT_TRUE(rec.of('o').size() == 1u) << "no transfer request when saving to the camera";
}

TEST_F(CaptureSequenceTest, NewerCameraWithoutCapacityReportsACaptureError) {
  EdsBaseRef camera = openCamera();
  ASSERT_EQ(s.EdsSetObjectEventHandler(camera, 0x200, &EventRecorder::onObject, &rec), 0u);
  ASSERT_EQ(s.EdsSetCameraStateEventHandler(camera, 0x300, &EventRecorder::onState, &rec), 0u);
  ASSERT_EQ(setU32(camera, 0x0B, 2), 0u);
  ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  EXPECT_EQ(rec.waitFor('s', 0x305).code, 0x305u);
  // Absence can only be checked once the library is idle; before that an offer could still be on
  // its way.
  ASSERT_EQ(s.EdsSimWaitIdle(3000), 0u);
  EXPECT_TRUE(rec.of('o').empty());
}

TEST_F(CaptureSequenceTest, PictureShowsTheSettingsItWasTakenWith) {
  // The configuration is loaded before the camera is opened. The small picture and the zero delay
  // keep the two shots quick.
  load(R"({"cameras": [{"pictureWidth": 800, "pictureHeight": 600, "shutterDelayMs": 0}]})");
  EdsBaseRef camera = openCamera();
  ASSERT_EQ(s.EdsSetObjectEventHandler(camera, 0x200, &EventRecorder::onObject, &rec), 0u);
  ASSERT_EQ(setU32(camera, 0x0B, 2), 0u);
  ASSERT_EQ(s.EdsSetCapacity(camera, EdsCapacity{0x7FFFFFFF, 0x1000, 1}), 0u);
  std::vector<QImage> shots;
  for (uint32_t iso : {0x48u, 0x70u}) {
    ASSERT_EQ(setU32(camera, 0x402, iso), 0u);
    // Clears the previous shot's offer; otherwise waitFor could return that old item at once.
    rec.clear();
    ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
    const auto offered = rec.waitFor('o', 0x208);
    ASSERT_NE(offered.item, nullptr);
    EdsBaseRef mem = nullptr;
    EdsDirectoryItemInfo info{};
    ASSERT_EQ(s.EdsGetDirectoryItemInfo(offered.item, &info), 0u);
    ASSERT_EQ(s.EdsCreateMemoryStream(0, &mem), 0u);
    ASSERT_EQ(s.EdsDownload(offered.item, info.size, mem), 0u);
    const auto bytes = streamBytes(mem);
    // Decoding makes an image of its own, so the stream can be released while the shot is kept for
    // the comparison.
    shots.push_back(QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "JPG"));
    EXPECT_EQ(s.EdsRelease(mem), 0u);
    EXPECT_EQ(s.EdsDownloadComplete(offered.item), 0u);
    // Completing the download removes the item from the camera's memory, but the reference still
    // exists and has to be released on the next line.
    EXPECT_EQ(s.EdsGetDirectoryItemInfo(offered.item, &info), 0x42u) << "gone from memory";
    EXPECT_EQ(s.EdsRelease(offered.item), 0u);
  }
  // Both entries exist here, because a failed ASSERT in the loop would have left the test.
  ASSERT_EQ(shots[0].size(), QSize(800, 600));
  EXPECT_NE(shots[0], shots[1]) << "the ISO text differs";
  EXPECT_EQ(live("item"), 0u);
  EXPECT_EQ(live("stream"), 0u);
}

// One way of saving and its outcome. The "both" row, for example, writes 3 to property 0x0B,
// expects a 0x208 offer and can still query the item after completion; with 2 the same query gives
// 0x42.
struct SaveCase {
  const char* what;
  bool newProtocol;
  uint32_t saveTo;
  bool capacity;
  uint32_t event;    // object event of the picture, or 0x305 when none is taken
  bool staysOnCard;  // the item is still there after its download is complete
};

class SaveTargetTest : public SdkTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTargetTest, PictureGoesWhereSaveToSays) {
  const SaveCase& c = GetParam();
  // For a newer camera this gives {"cameras": [{"shutterDelayMs": 0, "newProtocol": true}]}.
  const std::string json = std::string(R"({"cameras": [{"shutterDelayMs": 0, "newProtocol": )") +
                           (c.newProtocol ? "true" : "false") + "}]}";
  load(json.c_str());
  EdsBaseRef camera = openCamera();
  listen(camera, rec);
  ASSERT_EQ(setU32(camera, 0x0B, c.saveTo), 0u);
  if (c.capacity) {
    ASSERT_EQ(s.EdsSetCapacity(camera, EdsCapacity{0x7FFFFFFF, 0x1000, 1}), 0u);
  }
  ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  // Once idle, the events of the shot have been recorded, so the checks below need no further
  // waiting; the waitFor uses a timeout of 0.
  ASSERT_EQ(s.EdsSimWaitIdle(3000), 0u);
  if (c.event == 0x305) {
    EXPECT_EQ(rec.waitFor('s', 0x305, 0).code, 0x305u) << c.what;
    EXPECT_TRUE(rec.of('o').empty()) << c.what;
    return;
  }
  const auto offers = rec.of('o');
  ASSERT_EQ(offers.size(), 1u) << c.what;
  EXPECT_EQ(offers[0].code, c.event) << c.what;
  EXPECT_FALSE(download(offers[0].item).empty());
  ASSERT_EQ(s.EdsDownloadComplete(offers[0].item), 0u);
  EdsDirectoryItemInfo info{};
  // This query tells the two destinations apart: a picture on the card outlives its completed
  // download, one held only for the transfer does not.
  EXPECT_EQ(s.EdsGetDirectoryItemInfo(offers[0].item, &info), c.staysOnCard ? 0u : 0x42u) << c.what;
  EXPECT_EQ(s.EdsRelease(offers[0].item), 0u);
}

// The second and third rows differ only in the protocol, which shows that just the newer one
// insists on a capacity when saving to the computer.
INSTANTIATE_TEST_SUITE_P(
    Targets, SaveTargetTest,
    ::testing::Values(SaveCase{"computer, newer", true, 2, true, 0x208, false},
                      SaveCase{"computer, newer, no capacity", true, 2, false, 0x305, false},
                      SaveCase{"computer, older needs no capacity", false, 2, false, 0x208, false},
                      SaveCase{"both", true, 3, true, 0x208, true},
                      SaveCase{"camera only", true, 1, false, 0x204, true}));

struct BusyCase {
  bool busyWhileShooting;
  EdsError whileShooting;  // of commands and writes between the shutter and the picture
};

class BusyWhileShootingTest : public SdkTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(BusyWhileShootingTest, CommandsAndWritesDuringTheShutterDelay) {
  const std::string json =
      std::string(R"({"cameras": [{"shutterDelayMs": 1000, "busyWhileShooting": )") +
      (GetParam().busyWhileShooting ? "true" : "false") + "}]}";
  load(json.c_str());
  EdsBaseRef camera = openCamera();
  // Starts a shot with a delay of 1000 ms. The calls up to the idle wait have to fall within that
  // second to meet the busy state.
  ASSERT_EQ(s.EdsSendCommand(camera, 4, 3), 0u);
  const EdsError expected = GetParam().whileShooting;
  EXPECT_EQ(s.EdsSendCommand(camera, 4, 0), expected) << "the shutter button let go";
  EXPECT_EQ(s.EdsSendCommand(camera, 0, 0), expected) << "another shutter";
  EXPECT_EQ(setU32(camera, 0x402, 0x50), expected);
  EXPECT_EQ(s.EdsSendStatusCommand(camera, 1, 0), 0u) << "status commands are not refused";
  uint32_t iso = 0;
  // Reads the camera's value through a control export, to see whether the write took effect. When
  // the write was answered with 0x81 the value is still 0x48; when it was accepted, it is 0x50.
  EXPECT_EQ(s.EdsSimGetCameraProperty(0, 0x402, 4, &iso), 0u);
  EXPECT_EQ(iso, expected ? 0x48u : 0x50u) << "a busy answer has no effect";
  // Longer than the shutter delay, so the shot is over and the same kinds of call must succeed
  // again in both rows.
  ASSERT_EQ(s.EdsSimWaitIdle(5000), 0u);
  EXPECT_EQ(s.EdsSendCommand(camera, 4, 0), 0u) << "after the picture";
  EXPECT_EQ(setU32(camera, 0x402, 0x58), 0u);
}

INSTANTIATE_TEST_SUITE_P(Switch, BusyWhileShootingTest,
                         ::testing::Values(BusyCase{true, 0x81}, BusyCase{false, 0}));

}  // namespace
}  // namespace sdktest
