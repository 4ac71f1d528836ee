// Live-view frames of the size the scenario asks for, their histograms counted
// from the frame they came with, and a journal that stays bounded however long
// the camera runs.
#include <gmock/gmock.h>

#include <QImage>
#include <string>

#include "SdkLib.h"

namespace sdktest {
namespace {

// Downloads live-view frames from simulated cameras and checks their size, their histograms and
// the limit on the journal's length. startLiveView opens a camera and switches live view on,
// download returns a decoded frame together with the two references behind it, and histogram reads
// that frame's counts later. The caller owns those references and hands them to release. A test
// that runs several scenarios must terminate the library after each one, because a scenario cannot
// be loaded while it runs.
class LiveViewFrameSizeTest : public SdkTest {
 protected:
  struct Frame {
    EdsBaseRef evf = nullptr;
    EdsBaseRef stream = nullptr;
    QImage picture;
  };
  EdsBaseRef startLiveView() {
    EdsBaseRef camera = openCamera();
    EXPECT_EQ(setU32(camera, 0x501, 1), 0u);
    EXPECT_EQ(setU32(camera, 0x500, 2), 0u);
    return camera;
  }
  // The evf image is created over the memory stream, so the downloaded JPEG is read back from that
  // stream. Both references stay open in the result, since the histogram is asked of the evf
  // image.
  Frame download(EdsBaseRef camera) {
    Frame f;
    f.stream = memoryStream();
    EXPECT_EQ(s.EdsCreateEvfImageRef(f.stream, &f.evf), 0u);
    EXPECT_EQ(s.EdsDownloadEvfImage(camera, f.evf), 0u);
    const auto bytes = streamBytes(f.stream);
    f.picture = QImage::fromData(bytes.data(), int(bytes.size()), "JPG");
    return f;
  }
  // Four channels of 256 counters lie one after another: 1024 counters of 4 bytes make the 4096
  // bytes asked for, and bin i of channel c is at c * 256 + i.
  std::vector<uint32_t> histogram(const Frame& f) {
    std::vector<uint32_t> bins(1024);
    EXPECT_EQ(s.EdsGetPropertyData(f.evf, 0x50A, 0, 4096, bins.data()), 0u);
    return bins;
  }
  void release(const Frame& f) {
    EXPECT_EQ(s.EdsRelease(f.evf), 0u);
    EXPECT_EQ(s.EdsRelease(f.stream), 0u);
  }
};

TEST_F(LiveViewFrameSizeTest, FramesHaveTheScenariosSizeAndEveryPixelIsCounted) {
  struct Case {
    const char* scenario;
    int width, height;
  };
  // The first scenario names no size and so pins the default of 960 by 640.
  const Case cases[] = {
      {R"({"cameras":[{}]})", 960, 640},
      {R"({"cameras":[{"evfWidth":1920,"evfHeight":1280}]})", 1920, 1280},
      {R"({"cameras":[{"evfWidth":100,"evfHeight":66}]})", 100, 66},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    ASSERT_EQ(s.EdsSimReset(), 0u);
    load(c.scenario);
    const EdsBaseRef camera = startLiveView();
    const Frame f = download(camera);
    EXPECT_EQ(f.picture.size(), QSize(c.width, c.height));
    const std::vector<uint32_t> bins = histogram(f);
    for (int channel = 0; channel < 4; ++channel) {
      uint64_t total = 0;
      for (int i = 0; i < 256; ++i) total += bins[channel * 256 + i];
      // Every pixel falls into exactly one bin per channel, so a frame of 100 by 66 must total
      // 6600 in each.
      EXPECT_EQ(total, uint64_t(c.width) * c.height) << "channel " << channel;
    }
    release(f);
    EXPECT_EQ(s.EdsCloseSession(camera), 0u);
    EXPECT_EQ(s.EdsRelease(camera), 0u);
    EXPECT_EQ(s.EdsTerminateSDK(), 0u);
  }
}

TEST_F(LiveViewFrameSizeTest, SizesOutsideTheRangeAreRefused) {
  for (const char* scenario :
       {R"({"cameras":[{"evfWidth":15}]})", R"({"cameras":[{"evfHeight":10001}]})",
        R"({"cameras":[{"evfWidth":"wide"}]})"}) {
    EXPECT_NE(s.EdsSimLoadScenarioText(scenario), 0u) << scenario;
    EXPECT_FALSE(lastError().empty()) << scenario;
  }
}

TEST_F(LiveViewFrameSizeTest, AHistogramReadLateStillDescribesItsOwnFrame) {
  // Two runs of the same frames: one reads each histogram at once, the other
  // only after the next frame was drawn.
  const auto firstHistogram = [this](bool readLate) {
    EXPECT_EQ(s.EdsSimReset(), 0u);
    load(R"({"cameras":[{"evfWidth":320,"evfHeight":200}]})");
    const EdsBaseRef camera = startLiveView();
    const Frame first = download(camera);
    std::vector<uint32_t> bins;
    // The early read happens before a second frame exists; the late one below happens after two
    // more were drawn.
    if (!readLate) bins = histogram(first);
    const Frame second = download(camera);
    const Frame third = download(camera);
    if (readLate) bins = histogram(first);
    // If the frames had equal histograms, the final comparison would pass even when a late read
    // returned the newest frame's counts.
    EXPECT_NE(histogram(second), bins) << "the frames differ";
    for (const Frame& f : {first, second, third}) release(f);
    EXPECT_EQ(s.EdsCloseSession(camera), 0u);
    EXPECT_EQ(s.EdsRelease(camera), 0u);
    EXPECT_EQ(s.EdsTerminateSDK(), 0u);
    return bins;
  };
  EXPECT_EQ(firstHistogram(true), firstHistogram(false));
}

TEST_F(LiveViewFrameSizeTest, TheJournalKeepsOnlyTheLatestLines) {
  const EdsBaseRef camera = openCamera();
  // Each call journals a line of about 60 bytes: well past the 4 MiB kept.
  for (int i = 0; i < 120000; ++i) getU32(camera, 0x501);
  EXPECT_EQ(s.EdsCloseSession(camera), 0u);
  const std::string text = journal();
  // 120000 lines of about 60 bytes come to some 7.2 million, so trimming must have happened. The
  // lower bound makes sure that it does not throw away nearly everything.
  EXPECT_LE(text.size(), size_t(4) << 20);
  EXPECT_GE(text.size(), size_t(2) << 20);
  const std::vector<std::string> lines = journalLines();
  ASSERT_FALSE(lines.empty());
  // Trimming has to cut at a line boundary; a cut inside a line would leave a fragment at the
  // front.
  EXPECT_EQ(lines.front().rfind("Eds", 0), 0u) << "whole lines only: " << lines.front();
  EXPECT_THAT(lines.back(), ::testing::StartsWith("EdsCloseSession("));
  // Released only after the journal was read, so that EdsCloseSession is still its last line
  // above.
  EXPECT_EQ(s.EdsRelease(camera), 0u);
}

}  // namespace
}  // namespace sdktest
