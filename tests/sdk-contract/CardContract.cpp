// The card as the plug-in browses it: the volume, DCIM's folders and files,
// a file's record, thumbnail and bytes, its parent; formatting and deleting.
#include <cstring>
#include <vector>

#include "ContractTest.h"

namespace edstest {
namespace {

// Walks the card from its volume down to one known picture and checks what the library tells about
// each level. SetUp takes the volume as the camera's first child; picture() then goes down by name
// through child(), which notes the references it finds in held. The cases use those without
// releasing them, but release the streams and parents they obtain themselves.
class CardContract : public OpenCameraTest {
 protected:
  EdsBaseRef volume = nullptr;
  std::vector<EdsBaseRef> held;
  void SetUp() override {
    OpenCameraTest::SetUp();
    // An ASSERT that fails in the base SetUp returns only from that function, so without this
    // check the volume would be asked of a camera that was never opened.
    if (HasFatalFailure()) return;
    ASSERT_EQ(s.EdsGetChildAtIndex(camera, 0, &volume), 0u);
  }
  void TearDown() override {
    // Runs even when an ASSERT ended the case early. The base TearDown comes last because it
    // closes the session and ends the library.
    for (EdsBaseRef ref : held) s.EdsRelease(ref);
    s.EdsRelease(volume);
    OpenCameraTest::TearDown();
  }
  EdsBaseRef child(EdsBaseRef parent, const char* name) {
    EdsBaseRef ref = s.childNamed(parent, name);
    if (ref) held.push_back(ref);
    return ref;
  }
  // DCIM/100CANON/IMG_0001.JPG, the picture each backend's card holds.
  EdsBaseRef picture() {
    EdsBaseRef dcim = child(volume, "DCIM");
    EdsBaseRef folder = dcim ? child(dcim, "100CANON") : nullptr;
    // A missing folder on the way gives null rather than a lookup in a null parent, so callers
    // test only the final result.
    return folder ? child(folder, "IMG_0001.JPG") : nullptr;
  }
};

TEST_F(CardContract, VolumeDescribesTheCard) {
  EdsVolumeInfo info{};
  ASSERT_EQ(s.EdsGetVolumeInfo(volume, &info), 0u);
  EXPECT_GT(info.totalBytes, 0u);
  EXPECT_LE(info.freeBytes, info.totalBytes);
  EXPECT_GT(std::strlen(info.label), 0u);
  EdsBaseRef parent = nullptr;
  ASSERT_EQ(s.EdsGetParent(volume, &parent), 0u);
  EXPECT_EQ(parent, camera);
  s.EdsRelease(parent);
}

TEST_F(CardContract, PictureOnTheCardHasItsRecordAndBytes) {
  EdsBaseRef item = picture();
  ASSERT_NE(item, nullptr);
  EdsDirectoryItemInfo info{};
  ASSERT_EQ(s.EdsGetDirectoryItemInfo(item, &info), 0u);
  EXPECT_EQ(info.isFolder, 0u);
  ASSERT_GT(info.size, 100u);
  EdsBaseRef stream = memoryStream();
  ASSERT_EQ(s.EdsDownload(item, info.size, stream), 0u);
  const auto bytes = s.bytesOf(stream);
  // Stops the case on a short read; with the size above 100, the two JPEG marker bytes can then be
  // indexed.
  ASSERT_EQ(bytes.size(), info.size);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  EdsBaseRef parent = nullptr;
  ASSERT_EQ(s.EdsGetParent(item, &parent), 0u);
  EdsDirectoryItemInfo folder{};
  ASSERT_EQ(s.EdsGetDirectoryItemInfo(parent, &folder), 0u);
  EXPECT_STREQ(folder.fileName, "100CANON");
  EXPECT_EQ(folder.isFolder, 1u);
  for (EdsBaseRef ref : {stream, parent}) s.EdsRelease(ref);
}

TEST_F(CardContract, PictureOnTheCardHasAJpegThumbnail) {
  NEED(Thumbnails);
  EdsBaseRef item = picture();
  ASSERT_NE(item, nullptr);
  EdsBaseRef thumbnail = memoryStream();
  ASSERT_EQ(s.EdsDownloadThumbnail(item, thumbnail), 0u);
  const auto thumb = s.bytesOf(thumbnail);
  ASSERT_GT(thumb.size(), 2u);
  EXPECT_EQ(thumb[0], 0xFF);
  EXPECT_EQ(thumb[1], 0xD8);
  s.EdsRelease(thumbnail);
}

TEST_F(CardContract, DeletedFileLeavesTheFolder) {
  EdsBaseRef item = picture();
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(s.EdsDeleteDirectoryItem(item), 0u);
  EdsBaseRef dcim = child(volume, "DCIM");
  EdsBaseRef folder = dcim ? child(dcim, "100CANON") : nullptr;
  ASSERT_NE(folder, nullptr);
  // Looked up directly instead of through child(), as null is the expected result; a reference
  // found after all is released here.
  EdsBaseRef gone = s.childNamed(folder, "IMG_0001.JPG");
  EXPECT_EQ(gone, nullptr) << "the deleted file is still listed";
  if (gone) s.EdsRelease(gone);
}

TEST_F(CardContract, FormattingEmptiesTheCard) {
  NEED(FormatCard);
  ASSERT_EQ(s.EdsFormatVolume(volume), 0u);
  // Starts at -1 so that a call which leaves the count unwritten cannot pass for an empty card.
  int32_t count = -1;
  ASSERT_EQ(s.EdsGetChildCount(volume, &count), 0u);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace edstest
