// A capture as the plug-in runs it: the picture to the computer offered with
// object event 0x208, downloaded with progress and completed; to the card
// announced with 0x204; the shutter button pressed and let go.
#include <vector>

#include "ContractTest.h"

namespace edstest {
namespace {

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
