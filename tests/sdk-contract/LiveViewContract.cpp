// Live view as the plug-in runs it: on with mode 1 and the computer among the
// outputs, a JPEG frame in the evf image's stream (0xA102 while the camera
// has none ready), off again; the frame's metadata where the camera gives it.
#include <vector>

#include "ContractTest.h"

namespace edstest {
namespace {

class LiveViewContract : public OpenCameraTest {
 protected:
  EdsBaseRef stream = nullptr, evf = nullptr;
  void SetUp() override {
    OpenCameraTest::SetUp();
    if (HasFatalFailure()) return;
    stream = memoryStream();
    ASSERT_EQ(s.EdsCreateEvfImageRef(stream, &evf), 0u);
  }
  void TearDown() override {
    s.EdsRelease(evf);
    s.EdsRelease(stream);
    OpenCameraTest::TearDown();
  }
  void start() {
    ASSERT_EQ(setU32(camera, 0x501, 1), 0u);
    ASSERT_EQ(setU32(camera, 0x500, 2), 0u);
  }
  // The next frame; 0xA102 (not ready) is waited out, a bounded number of times.
  EdsError frame() {
    EdsError r = 0xA102;
    for (int tries = 0; tries < 50 && r == 0xA102; ++tries) {
      r = s.EdsDownloadEvfImage(camera, evf);
      if (r == 0xA102) s.EdsGetEvent();
    }
    return r;
  }
};

TEST_F(LiveViewContract, FramesComeWhileOnAndStopWhenOff) {
  EXPECT_EQ(s.EdsDownloadEvfImage(camera, evf), 0xA102u) << "live view is off";
  start();
  ASSERT_EQ(frame(), 0u);
  const auto bytes = s.bytesOf(stream);
  ASSERT_GT(bytes.size(), 100u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  ASSERT_EQ(frame(), 0u) << "a second frame";
  ASSERT_EQ(setU32(camera, 0x500, 1), 0u);
  EXPECT_EQ(s.EdsDownloadEvfImage(camera, evf), 0xA102u) << "shown on the camera only";
}

TEST_F(LiveViewContract, EvfImageHoldsItsStreamUntilReleased) {
  start();
  ASSERT_EQ(frame(), 0u);
  EXPECT_EQ(s.EdsRelease(stream), 0u);
  stream = nullptr;
  ASSERT_EQ(frame(), 0u) << "the evf image still writes into its stream";
  EXPECT_EQ(s.EdsRelease(evf), 0u);
  evf = nullptr;
  ASSERT_EQ(s.EdsCloseSession(camera), 0u);
  EXPECT_EQ(liveAtTerminate(), "camera=1") << "the stream went with its evf image";
}

TEST_F(LiveViewContract, FrameCarriesTheZoomRectangleAndHistogram) {
  NEED(LiveViewMetadata);
  start();
  ASSERT_EQ(frame(), 0u);
  EdsPoint position{-1, -1};
  EXPECT_EQ(s.EdsGetPropertyData(evf, 0x508, 0, sizeof position, &position), 0u);
  EXPECT_GE(position.x, 0);
  EdsRect rect{};
  ASSERT_EQ(s.EdsGetPropertyData(evf, 0x541, 0, sizeof rect, &rect), 0u);
  EXPECT_GT(rect.width, 0);
  std::vector<uint32_t> histogram(256 * 4);
  ASSERT_EQ(s.EdsGetPropertyData(evf, 0x50A, 0, histogram.size() * 4, histogram.data()), 0u);
  uint64_t pixels = 0;
  for (int i = 0; i < 256; ++i) pixels += histogram[i];
  EXPECT_GT(pixels, 0u);
}

}  // namespace
}  // namespace edstest
