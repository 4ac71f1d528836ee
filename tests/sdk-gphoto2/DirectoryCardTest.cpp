// Card browsing through the real libgphoto2 and its "Directory Browse" driver
// on a folder of pictures ("disk:PATH"), named to the library by EDSDK_GP2_CAMERA.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "FakeLibrary.h"

namespace gp2test {
namespace {

// Browses, downloads and deletes pictures in a temporary folder that the real libgphoto2 presents
// as a camera. SetUp writes two files, names the folder in the environment, and only then
// initialises the SDK and opens a session. The tests walk from camera to volume to folders to
// files and compare what the library says with the disk. Handles got on the way are released by
// whoever asked for them, while TearDown closes the camera if it is still set. The library itself
// is loaded once, on first use, and shared by the tests.
edstest::EdsLibrary& realLibrary() {
  static edstest::EdsLibrary instance(VX_CAMERA_MODULE_DIR "/Canon_EOS_SDK_redist/EDSDK.DLL");
  return instance;
}

class DirectoryCardTest : public ::testing::Test {
 protected:
  edstest::EdsLibrary& s = realLibrary();
  QTemporaryDir card;
  // Keeps the variable set until the fixture is destroyed, which is after TearDown has terminated
  // the SDK.
  std::unique_ptr<vxtest::ScopedEnv> named;
  EdsBaseRef camera = nullptr;

  void SetUp() override {
    ASSERT_TRUE(s.missing.empty()) << s.missing;
    ASSERT_TRUE(QDir(card.path()).mkpath(QStringLiteral("DCIM/100CANON")));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(file("IMG_0001.JPG"), "JPG"));
    QFile other(file("IMG_0002.CR2"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // Not a real raw picture, just 3000 equal bytes: enough for listing, size and format, since
    // the format expected for this file cannot come from its content.
    other.write(QByteArray(3000, 'r'));
    // Closing flushes the bytes, so the library finds the full size on disk.
    other.close();
    named = std::make_unique<vxtest::ScopedEnv>(
        "EDSDK_GP2_CAMERA", (QStringLiteral("Directory Browse@disk:") + card.path()).toUtf8());
    ASSERT_EQ(s.EdsInitializeSDK(), 0u);
    EdsBaseRef list = nullptr;
    ASSERT_EQ(s.EdsGetCameraList(&list), 0u);
    int32_t count = 0;
    ASSERT_EQ(s.EdsGetChildCount(list, &count), 0u);
    ASSERT_EQ(count, 1) << "no body on the bus, the named folder only";
    ASSERT_EQ(s.EdsGetChildAtIndex(list, 0, &camera), 0u);
    // The camera handle has a reference of its own and stays valid without the list.
    s.EdsRelease(list);
    ASSERT_EQ(s.EdsOpenSession(camera), 0u);
  }
  void TearDown() override {
    // GoogleTest runs TearDown even when SetUp stopped at a failed ASSERT, so the camera may never
    // have been obtained. A test that has released the camera itself sets it to null for the same
    // reason.
    if (camera) {
      s.EdsCloseSession(camera);
      s.EdsRelease(camera);
    }
    s.EdsTerminateSDK();
  }
  QString file(const char* name) const {
    return card.filePath(QStringLiteral("DCIM/100CANON/") + QString::fromLatin1(name));
  }
  // The caller owns the handle returned and releases it. On a failed call the test is marked as
  // failed and the handle stays null.
  EdsBaseRef child(EdsBaseRef parent, int32_t index) {
    EdsBaseRef out = nullptr;
    EXPECT_EQ(s.EdsGetChildAtIndex(parent, index, &out), 0u);
    return out;
  }
  EdsDirectoryItemInfo info(EdsBaseRef item) {
    EdsDirectoryItemInfo i{};
    EXPECT_EQ(s.EdsGetDirectoryItemInfo(item, &i), 0u);
    return i;
  }
  // The picture folder: volume 0, DCIM, 100CANON.
  EdsBaseRef pictureFolder() {
    EdsBaseRef volume = child(camera, 0);
    EdsBaseRef dcim = child(volume, 0);
    EdsBaseRef folder = child(dcim, 0);
    // The parents can go at once; the folder's own reference keeps it usable for the caller.
    s.EdsRelease(dcim);
    s.EdsRelease(volume);
    return folder;
  }
};

TEST_F(DirectoryCardTest, VolumeFoldersAndFilesAreTheFoldersOnDisk) {
  EdsDeviceInfo device{};
  ASSERT_EQ(s.EdsGetDeviceInfo(camera, &device), 0u);
  EXPECT_STREQ(device.description, "Directory Browse");
  int32_t volumes = 0;
  ASSERT_EQ(s.EdsGetChildCount(camera, &volumes), 0u);
  ASSERT_EQ(volumes, 1);
  EdsBaseRef volume = child(camera, 0);
  EdsVolumeInfo v{};
  ASSERT_EQ(s.EdsGetVolumeInfo(volume, &v), 0u);
  EXPECT_GT(v.totalBytes, 0u);
  EXPECT_LE(v.freeBytes, v.totalBytes);
  EdsBaseRef dcim = child(volume, 0);
  EXPECT_STREQ(info(dcim).fileName, "DCIM");
  EXPECT_EQ(info(dcim).isFolder, 1u);
  EdsBaseRef folder = child(dcim, 0);
  EXPECT_STREQ(info(folder).fileName, "100CANON");
  int32_t files = 0;
  ASSERT_EQ(s.EdsGetChildCount(folder, &files), 0u);
  ASSERT_EQ(files, 2);
  // Collected and sorted before comparing, because the order in which the driver lists the files
  // is not part of what is checked.
  std::vector<std::pair<std::string, uint32_t>> seen;
  for (int32_t i = 0; i < files; ++i) {
    EdsBaseRef item = child(folder, i);
    const EdsDirectoryItemInfo f = info(item);
    seen.emplace_back(f.fileName, f.format);
    // The name reported by the library is used to find the file on disk, so a wrong name shows up
    // here as a wrong size too.
    EXPECT_EQ(f.size, static_cast<uint32_t>(QFile(file(f.fileName)).size())) << f.fileName;
    EdsBaseRef parent = nullptr;
    ASSERT_EQ(s.EdsGetParent(item, &parent), 0u);
    EXPECT_STREQ(info(parent).fileName, "100CANON");
    s.EdsRelease(parent);
    s.EdsRelease(item);
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, uint32_t>>{{"IMG_0001.JPG", 0x3801},
                                                                 {"IMG_0002.CR2", 0xB103}}));
  s.EdsRelease(folder);
  s.EdsRelease(dcim);
  s.EdsRelease(volume);
  // Here the test gives the camera back itself. Setting the member to null keeps TearDown from
  // closing and releasing it a second time.
  s.EdsCloseSession(camera);
  s.EdsRelease(camera);
  camera = nullptr;
}

TEST_F(DirectoryCardTest, DownloadGivesTheFileAndDeleteRemovesIt) {
  EdsBaseRef folder = pictureFolder();
  EdsBaseRef jpeg = nullptr;
  // Looks for the picture by name, as the listing order is not relied on. The matching handle is
  // kept for the rest of the test and the other is released at once.
  for (int32_t i = 0; i < 2; ++i) {
    EdsBaseRef item = child(folder, i);
    if (std::string(info(item).fileName) == "IMG_0001.JPG") {
      jpeg = item;
    } else {
      s.EdsRelease(item);
    }
  }
  ASSERT_NE(jpeg, nullptr);
  EdsBaseRef stream = nullptr;
  // Created with size 0: the stream grows as the download writes into it.
  ASSERT_EQ(s.EdsCreateMemoryStream(0, &stream), 0u);
  ASSERT_EQ(s.EdsDownload(jpeg, info(jpeg).size, stream), 0u);
  QFile original(file("IMG_0001.JPG"));
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray expected = original.readAll();
  const auto got = s.bytesOf(stream);
  // Comparing all the bytes, not just the length, shows that the file is passed on unchanged
  // rather than encoded again.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(got.data()), got.size()), expected);
  s.EdsRelease(stream);

  // The driver makes thumbnails from a picture's EXIF data; this one has none,
  // which is "not supported", as for any file without a thumbnail.
  ASSERT_EQ(s.EdsCreateMemoryStream(0, &stream), 0u);
  EXPECT_EQ(s.EdsDownloadThumbnail(jpeg, stream), 0x07u);
  s.EdsRelease(stream);

  ASSERT_EQ(s.EdsDeleteDirectoryItem(jpeg), 0u);
  // Looks at the disk itself, while the count below asks through the folder handle opened before
  // the deletion. That handle must not go on answering with the old count of 2.
  EXPECT_FALSE(QFile::exists(file("IMG_0001.JPG")));
  int32_t files = 0;
  ASSERT_EQ(s.EdsGetChildCount(folder, &files), 0u);
  EXPECT_EQ(files, 1);
  // Deleting the file does not use up the handle; its reference still has to be given back.
  s.EdsRelease(jpeg);
  s.EdsRelease(folder);
}

}  // namespace
}  // namespace gp2test
