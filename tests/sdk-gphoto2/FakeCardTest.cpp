// The card of the fake body: its storage as the driver reports it, thumbnails,
// files the camera will not delete.
#include <gtest/gtest.h>

#include "FakeLibrary.h"

namespace gp2test {
namespace {

// Looks at the fake body's card through its first volume, which SetUp fetches after opening the
// camera. TearDown releases the volume before the session closes and the library ends. The tests
// compare the library's answers with the storage and files of the script, including the operations
// it must refuse.
class CardTest : public FakeBodyTest {
 protected:
  EdsBaseRef camera = nullptr;
  EdsBaseRef volume = nullptr;
  void SetUp() override {
    FakeBodyTest::SetUp();
    camera = openCamera();
    ASSERT_EQ(s.EdsGetChildAtIndex(camera, 0, &volume), 0u);
  }
  void TearDown() override {
    s.EdsRelease(volume);
    s.EdsCloseSession(camera);
    s.EdsRelease(camera);
    FakeBodyTest::TearDown();
  }
  // DCIM/100CANON/<index>
  EdsBaseRef file(int32_t index) {
    EdsBaseRef dcim = nullptr, folder = nullptr, item = nullptr;
    EXPECT_EQ(s.EdsGetChildAtIndex(volume, 0, &dcim), 0u);
    EXPECT_EQ(s.EdsGetChildAtIndex(dcim, 0, &folder), 0u);
    EXPECT_EQ(s.EdsGetChildAtIndex(folder, index, &item), 0u);
    // Folder and DCIM are released here; the item outlives them and belongs to the caller.
    s.EdsRelease(folder);
    s.EdsRelease(dcim);
    return item;
  }
};

TEST_F(CardTest, VolumeIsTheStorageTheDriverReports) {
  EdsVolumeInfo info{};
  ASSERT_EQ(s.EdsGetVolumeInfo(volume, &info), 0u);
  EXPECT_STREQ(info.label, "EOS_DIGITAL");
  // The expected sizes are kilobytes times 1024: 7812500 gives 8,000,000,000 bytes, and the free
  // half 4,000,000,000. The ull suffix keeps the product out of 32-bit arithmetic.
  EXPECT_EQ(info.totalBytes, 7812500ull * 1024);
  EXPECT_EQ(info.freeBytes, 3906250ull * 1024);
  EXPECT_EQ(info.access, 2u);
  EXPECT_EQ(s.EdsFormatVolume(volume), 0x07u) << "libgphoto2 cannot format a card";
}

TEST_F(CardTest, ThumbnailsOfPicturesAndRefusalsOfTheRest) {
  EdsBaseRef jpeg = file(0);
  EdsBaseRef stream = memoryStream();
  ASSERT_EQ(s.EdsDownloadThumbnail(jpeg, stream), 0u);
  const auto thumb = streamBytes(stream);
  ASSERT_GT(thumb.size(), 100u);
  EXPECT_EQ(thumb[0], 0xFF);
  EXPECT_EQ(thumb[1], 0xD8);
  s.EdsRelease(stream);
  uint32_t attribute = 0;
  ASSERT_EQ(s.EdsGetAttribute(jpeg, &attribute), 0u);
  EXPECT_EQ(attribute, 0x20u);
  s.EdsRelease(jpeg);

  EdsBaseRef raw = file(1);
  ASSERT_EQ(s.EdsGetAttribute(raw, &attribute), 0u);
  EXPECT_EQ(attribute, 0x01u) << "the camera will not delete it";
  EXPECT_EQ(s.EdsDeleteDirectoryItem(raw), 0x29u);
  // The refused delete must leave both files on the fake.
  EXPECT_EQ(s.fileCount(port.c_str()), 2);
  s.EdsRelease(raw);
}

}  // namespace
}  // namespace gp2test
