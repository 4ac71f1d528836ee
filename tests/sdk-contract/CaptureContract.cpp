// A capture as the plug-in runs it: the picture to the computer offered with
// object event 0x208, downloaded with progress and completed; to the card
// announced with 0x204; the shutter button pressed and let go.
#include <cctype>
#include <string>
#include <vector>

#include "ContractTest.h"

namespace edstest {
namespace {

// Takes pictures through the library and follows them from their object event to their bytes. A
// case sets where the picture goes, fires, and waits with awaitEvent, whose null item after a
// timeout ends the case. The item of an event is a reference the case must release, after its last
// use and, for a picture sent to the computer, after EdsDownloadComplete. Events stay in the
// recorder rec after they were waited for, so later checks can look back over them.
class CaptureContract : public OpenCameraTest {
 protected:
  void saveToHost() {
    ASSERT_EQ(setU32(camera, 0x0B, 2), 0u);
    ASSERT_EQ(s.EdsSetCapacity(camera, EdsCapacity{0x7FFFFFFF, 0x1000, 1}), 0u);
  }
  // The whole item downloaded into memory, with its progress reports.
  std::vector<uint8_t> download(EdsBaseRef item, std::vector<uint32_t>* progress = nullptr) {
    EdsDirectoryItemInfo info{};
    EXPECT_EQ(s.EdsGetDirectoryItemInfo(item, &info), 0u);
    EdsBaseRef stream = memoryStream();
    if (progress) {
      EXPECT_EQ(s.EdsSetProgressCallback(stream, &EventRecorder::onProgress, 2, &rec), 0u);
    }
    EXPECT_EQ(s.EdsDownload(item, info.size, stream), 0u);
    auto bytes = s.bytesOf(stream);
    EXPECT_EQ(bytes.size(), info.size);
    // The recorder also keeps the reports of earlier downloads, so this list describes a single
    // transfer only if the case made no other download with progress.
    if (progress)
      for (const auto& e : rec.of('g')) progress->push_back(e.code);
    EXPECT_EQ(s.EdsRelease(stream), 0u);
    return bytes;
  }
  static bool isJpeg(const std::vector<uint8_t>& bytes) {
    return bytes.size() > 4 && bytes[0] == 0xFF && bytes[1] == 0xD8;
  }
};

TEST_F(CaptureContract, PictureForTheComputerIsOfferedDownloadedAndCompleted) {
  saveToHost();
  ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  const auto offered = awaitEvent('o', 0x208);
  ASSERT_NE(offered.item, nullptr) << "object event 0x208 with the picture";
  EdsDirectoryItemInfo info{};
  ASSERT_EQ(s.EdsGetDirectoryItemInfo(offered.item, &info), 0u);
  EXPECT_EQ(info.isFolder, 0u);
  EXPECT_GT(info.size, 100u);
  EdsBaseRef stream = memoryStream();
  // The refused download gets its own stream without a progress callback, so the exact list of
  // eleven reports below comes from the accepted download alone.
  EXPECT_EQ(s.EdsDownload(offered.item, info.size + 1, stream), 0x64u) << "the item's size only";
  EXPECT_EQ(s.EdsRelease(stream), 0u);
  std::vector<uint32_t> progress;
  EXPECT_TRUE(isJpeg(download(offered.item, &progress)));
  EXPECT_EQ(progress, (std::vector<uint32_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(s.EdsDownloadComplete(offered.item), 0u);
  EXPECT_EQ(s.EdsRelease(offered.item), 0u);
}

TEST_F(CaptureContract, PictureForTheCardIsAnnouncedAsCreated) {
  ASSERT_EQ(setU32(camera, 0x0B, 1), 0u);
  ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  const auto created = awaitEvent('o', 0x204);
  ASSERT_NE(created.item, nullptr) << "object event 0x204 with the picture on the card";
  EXPECT_TRUE(isJpeg(download(created.item)));
  EXPECT_EQ(s.EdsRelease(created.item), 0u);
  for (const auto& e : rec.of('o'))
    EXPECT_NE(e.code, 0x208u) << "no transfer request when the picture stays on the card";
}

TEST_F(CaptureContract, RawAndJpegOfOneShotAreTwoPicturesTheJpegFirst) {
  NEED(RawPlusJpeg);
  saveToHost();
  ASSERT_EQ(setU32(camera, 0x100, 0x00640013), 0u) << "RAW + large fine JPEG";
  ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  ASSERT_NE(awaitEvent('o', 0x208).item, nullptr);
  // The result is dropped: the call only keeps asking the library for events until a second object
  // event is recorded. The 300 rounds bound the wait, so a missing second picture fails the size
  // check below instead of hanging.
  for (int i = 0; i < 300 && rec.of('o').size() < 2; ++i) awaitEvent('o', 0x1FF, 10);
  const auto offered = rec.of('o');
  ASSERT_EQ(offered.size(), 2u);
  std::vector<std::string> extensions;
  for (const auto& e : offered) {
    EdsDirectoryItemInfo info{};
    EXPECT_EQ(s.EdsGetDirectoryItemInfo(e.item, &info), 0u);
    const std::string name = info.fileName;
    // "img_0001.cr2" gives "cr2", then "CR2" below. For a name without a dot, npos + 1 wraps to 0
    // and the whole name is compared.
    std::string extension = name.substr(name.rfind('.') + 1);
    for (char& ch : extension) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    extensions.push_back(extension);
    // The transfer is completed without downloading a byte, since this case looks only at names
    // and order.
    EXPECT_EQ(s.EdsDownloadComplete(e.item), 0u);
    EXPECT_EQ(s.EdsRelease(e.item), 0u);
  }
  EXPECT_EQ(extensions, (std::vector<std::string>{"JPG", "CR2"}));
}

TEST_F(CaptureContract, ShutterButtonPressedFullyAndLetGoTakesAPicture) {
  saveToHost();
  ASSERT_EQ(s.EdsSendCommand(camera, 4, 3), 0u) << "pressed fully";
  ASSERT_EQ(s.EdsSendCommand(camera, 4, 0), 0u) << "let go";
  const auto offered = awaitEvent('o', 0x208);
  ASSERT_NE(offered.item, nullptr);
  EXPECT_TRUE(isJpeg(download(offered.item)));
  EXPECT_EQ(s.EdsDownloadComplete(offered.item), 0u);
  EXPECT_EQ(s.EdsRelease(offered.item), 0u);
}

}  // namespace
}  // namespace edstest
