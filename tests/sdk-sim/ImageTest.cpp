// Image references: RAW and JPEG pictures opened from streams, their white balance, and saving
// them as JPEG or as TIFF with 8 or 16 bits per channel, with or without an ICC profile.
#include <gmock/gmock.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <cstring>
#include <map>

#include "SdkLib.h"

namespace sdktest {
namespace {

// The parts of a baseline little-endian TIFF the stand-in writes.
struct Tiff {
  std::map<uint16_t, std::pair<uint32_t, uint32_t>> tags;  // tag -> (count, value or offset)
  std::vector<uint8_t> bytes;
  bool valid = false;

  // Checks the little-endian TIFF signature, then reads the first directory, whose offset is at
  // byte 4. On a mismatch it returns with no tags and valid still false, so value() gives 0 for
  // everything.
  explicit Tiff(std::vector<uint8_t> b) : bytes(std::move(b)) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), "II*\0", 4) != 0) return;
    const uint32_t ifd = u32(4);
    const uint16_t n = u16(ifd);
    for (uint16_t i = 0; i < n; ++i) {
      // A directory is a two-byte entry count followed by entries of 12 bytes. With the directory
      // at 8, entry 1 starts at 8 + 2 + 12 = 22.
      const uint32_t e = ifd + 2 + i * 12;
      const uint16_t type = u16(e + 2);
      // Type 3 is a 16-bit number. A single one sits in the first two bytes of the value field;
      // anything else is read as 32 bits, which is an offset when the data does not fit into four
      // bytes.
      tags[u16(e)] = {u32(e + 4), type == 3 && u32(e + 4) == 1 ? u16(e + 8) : u32(e + 8)};
    }
    valid = true;
  }
  // The low byte comes first: 80 02 gives 0x0280, which is 640.
  uint16_t u16(size_t at) const { return uint16_t(bytes[at] | bytes[at + 1] << 8); }
  uint32_t u32(size_t at) const { return u16(at) | uint32_t(u16(at + 2)) << 16; }
  uint32_t value(uint16_t tag) const { return tags.count(tag) ? tags.at(tag).second : 0; }
  // Tag 258 holds one number per channel. Three of them take six bytes and do not fit into the
  // entry, so the value is an offset that has to be followed.
  uint16_t bitsPerSample() const { return u16(value(258)); }
  // Mean of one channel over all pixels, scaled to 0..255.
  double mean(int channel) const {
    // Tags 273 and 279 are the strip's offset and byte count. Reading them as plain values works
    // because the picture is a single strip.
    const uint32_t at = value(273), size = value(279);
    const int bytesPerSample = bitsPerSample() / 8;
    double sum = 0;
    size_t count = 0;
    // Starts at the channel and steps over whole pixels. With 16 bits, channel 2 starts at byte 4
    // and moves on by 6.
    for (uint32_t i = channel * bytesPerSample; i + bytesPerSample <= size;
         i += 3 * bytesPerSample) {
      // 65535 / 257 is exactly 255, so means from 8-bit and 16-bit files can be compared directly.
      sum += bytesPerSample == 1 ? bytes[at + i] : u16(at + i) / 257.0;
      ++count;
    }
    return count ? sum / count : 0;
  }
};

// Helpers for getting an image reference and saving it again. They return values, where gtest's
// ASSERT macros cannot be used, so they check with EXPECT and the tests assert on the returned
// reference.
class ImageTest : public SdkTest {
 protected:
  // The card's RAW file, downloaded into a memory stream, as an image reference.
  EdsBaseRef rawImage() {
    // Walks down the card by index, taking the first child at each level and then the third entry
    // in the folder.
    EdsBaseRef camera = openCamera();
    EdsBaseRef v = nullptr, dcim = nullptr, folder = nullptr, file = nullptr;
    EXPECT_EQ(s.EdsGetChildAtIndex(camera, 0, &v), 0u);
    EXPECT_EQ(s.EdsGetChildAtIndex(v, 0, &dcim), 0u);
    EXPECT_EQ(s.EdsGetChildAtIndex(dcim, 0, &folder), 0u);
    EXPECT_EQ(s.EdsGetChildAtIndex(folder, 2, &file), 0u);
    return imageOf(download(file));
  }
  EdsBaseRef imageOf(const std::vector<uint8_t>& bytes) {
    EdsBaseRef stream = memoryStream();
    uint64_t n = 0;
    EXPECT_EQ(s.EdsWrite(stream, bytes.size(), bytes.data(), &n), 0u);
    EdsBaseRef image = nullptr;
    // The stream is released right after this, so the image has to work without the caller's
    // reference. A failure comes back as nullptr.
    const EdsError r = s.EdsCreateImageRef(stream, &image);
    EXPECT_EQ(s.EdsRelease(stream), 0u);
    return r ? nullptr : image;
  }
  std::vector<uint8_t> save(EdsBaseRef image, uint32_t type, uint32_t quality = 90,
                            EdsBaseRef icc = nullptr, EdsError expected = 0) {
    EdsBaseRef out = memoryStream();
    // An expected error can be passed in, so the same helper covers refused types and qualities;
    // those callers ignore the returned bytes.
    EXPECT_EQ(s.EdsSaveImage(image, type, EdsSaveImageSetting{quality, icc, 0}, out), expected);
    auto bytes = streamBytes(out);
    EXPECT_EQ(s.EdsRelease(out), 0u);
    return bytes;
  }
  uint32_t setImage(EdsBaseRef image, uint32_t id, int32_t v) {
    return s.EdsSetPropertyData(image, id, 0, 4, &v);
  }
};

TEST_F(ImageTest, RawFileOpensWithItsSizeDepthAndWhiteBalance) {
  EdsBaseRef image = rawImage();
  ASSERT_NE(image, nullptr);
  EdsImageInfo full{}, thumb{};
  ASSERT_EQ(s.EdsGetImageInfo(image, 0, &full), 0u);
  EXPECT_EQ(full.width, 640u);
  EXPECT_EQ(full.height, 426u);
  EXPECT_EQ(full.bitsPerComponent, 16u);
  EXPECT_EQ(full.components, 3u);
  ASSERT_EQ(s.EdsGetImageInfo(image, 1, &thumb), 0u);
  EXPECT_EQ(thumb.width, 160u);
  EXPECT_EQ(thumb.bitsPerComponent, 8u);
  uint32_t type = 0, size = 0;
  ASSERT_EQ(s.EdsGetPropertySize(image, 0x106, 0, &type, &size), 0u);
  EXPECT_EQ(type, 8u);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(getU32(image, 0x106), 0u) << "shot with auto white balance";
  EXPECT_EQ(getU32(image, 0x107), 5200u);
  EdsPropertyDesc desc{};
  ASSERT_EQ(s.EdsGetPropertyDesc(image, 0x106, &desc), 0u);
  EXPECT_EQ(desc.numElements, 9);
}

// A property write and its expected result. Accepted values are read back. 0x201C marks a value
// that is not allowed, while 0x50 in the 0x402 row is the error for a property the image does not
// take.
struct ImageWriteCase {
  uint32_t id;
  int32_t value;
  EdsError result;
};

class ImagePropertyTest : public ImageTest, public ::testing::WithParamInterface<ImageWriteCase> {};

TEST_P(ImagePropertyTest, RawImageTakesOnlyKnownWhiteBalances) {
  EdsBaseRef image = rawImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(setImage(image, GetParam().id, GetParam().value), GetParam().result);
  if (GetParam().result == 0) {
    EXPECT_EQ(getU32(image, GetParam().id), uint32_t(GetParam().value));
  }
}

// For 0x107, 5600 is accepted but 5650 and 12000 are refused;
// DevelopmentFollowsTheImagesWhiteBalance also writes 2500 and 10000 successfully.
INSTANTIATE_TEST_SUITE_P(
    Raw, ImagePropertyTest,
    ::testing::Values(ImageWriteCase{0x106, 3, 0}, ImageWriteCase{0x106, 9, 0},
                      ImageWriteCase{0x106, 7, 0x201C}, ImageWriteCase{0x106, 16, 0x201C},
                      ImageWriteCase{0x107, 5600, 0}, ImageWriteCase{0x107, 5650, 0x201C},
                      ImageWriteCase{0x107, 12000, 0x201C}, ImageWriteCase{0x402, 0x48, 0x50}));

TEST_F(ImageTest, SavesJpegAndTiffOfEightAndSixteenBits) {
  EdsBaseRef image = rawImage();
  ASSERT_NE(image, nullptr);
  const auto jpeg = save(image, 1);
  EXPECT_EQ(QImage::fromData(jpeg.data(), int(jpeg.size()), "JPG").size(), QSize(640, 426));
  const Tiff t8(save(image, 7)), t16(save(image, 8));
  ASSERT_TRUE(t8.valid);
  ASSERT_TRUE(t16.valid);
  for (const Tiff* t : {&t8, &t16}) {
    EXPECT_EQ(t->value(256), 640u);
    EXPECT_EQ(t->value(257), 426u);
    EXPECT_EQ(t->value(277), 3u);
    // The pixel strip must be the last thing in the file and end exactly at its end.
    EXPECT_EQ(t->value(273) + t->value(279), t->bytes.size());
  }
  EXPECT_EQ(t8.bitsPerSample(), 8);
  EXPECT_EQ(t16.bitsPerSample(), 16);
  // Three bytes per pixel make 817920 bytes; the 16-bit file has twice that, 1635840.
  EXPECT_EQ(t8.value(279), 640u * 426 * 3);
  EXPECT_EQ(t16.value(279), 640u * 426 * 6);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(t8.mean(c), t16.mean(c), 1.0) << "the same picture";
  // Type 2 is not a format that can be saved, and a quality of 101 is out of range; both give
  // 0x60.
  save(image, 2, 90, nullptr, 0x60);
  save(image, 1, 101, nullptr, 0x60);
}

TEST_F(ImageTest, DevelopmentFollowsTheImagesWhiteBalance) {
  EdsBaseRef image = rawImage();
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(setImage(image, 0x106, 1), 0u);
  const Tiff daylight(save(image, 7));
  ASSERT_EQ(setImage(image, 0x106, 3), 0u);
  const Tiff tungsten(save(image, 7));
  // The margin of 5 on the 0 to 255 scale keeps small rounding differences from passing as a
  // change of white balance.
  EXPECT_LT(tungsten.mean(0), daylight.mean(0) - 5) << "less red";
  EXPECT_GT(tungsten.mean(2), daylight.mean(2) + 5) << "more blue";
  // White balance 9 goes with the colour temperature in 0x107. The higher temperature must give
  // the redder picture, since development compensates for the light it is told of.
  ASSERT_EQ(setImage(image, 0x106, 9), 0u);
  ASSERT_EQ(setImage(image, 0x107, 2500), 0u);
  const Tiff warm(save(image, 8));
  ASSERT_EQ(setImage(image, 0x107, 10000), 0u);
  const Tiff cold(save(image, 8));
  EXPECT_GT(cold.mean(0), warm.mean(0) + 5);
}

TEST_F(ImageTest, ProfileStreamIsEmbedded) {
  const std::string path = (vxtest::testBinaryDir() + "/sdk-image-profile.icc").toStdString();
  // 22 characters and 101 letters make 123 bytes, a length that is easy to tell from padded data.
  const QByteArray profile = QByteArray("SIMULATED-ICC-PROFILE-") + QByteArray(101, 'p');
  {
    // The block ends the QFile's life, which flushes and closes it before the library opens the
    // same path.
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(profile);
  }
  EdsBaseRef image = rawImage();
  ASSERT_NE(image, nullptr);
  EdsBaseRef icc = nullptr;
  ASSERT_EQ(s.EdsCreateFileStream(path.c_str(), 2, 0, &icc), 0u);
  const Tiff tiff(save(image, 7, 0, icc));
  ASSERT_TRUE(tiff.valid);
  // Tag 34675 holds the ICC profile. It is asserted first because at() below throws when the tag
  // is missing.
  ASSERT_TRUE(tiff.tags.count(34675));
  EXPECT_EQ(tiff.tags.at(34675).first, uint32_t(profile.size()));
  const auto at = tiff.value(34675);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(tiff.bytes.data() + at), profile.size()),
            profile);
  // The same profile stream is used a second time, so this save must embed the whole profile
  // although the first one has already read it.
  const auto jpeg = save(image, 1, 80, icc);
  const QByteArray j(reinterpret_cast<const char*>(jpeg.data()), int(jpeg.size()));
  // The explicit length of 12 keeps the closing zero byte, which is part of the marker; without it
  // the text would end after 11 characters.
  EXPECT_TRUE(j.contains(QByteArray("ICC_PROFILE\0", 12)));
  EXPECT_TRUE(j.contains(profile));
  EXPECT_EQ(s.EdsRelease(icc), 0u);
  QFile::remove(QString::fromStdString(path));
}

TEST_F(ImageTest, JpegQualityChangesTheFileSize) {
  EdsBaseRef image = rawImage();
  ASSERT_NE(image, nullptr);
  // Comparing against twice the size demands a clear effect, not just a few bytes of difference.
  EXPECT_LT(save(image, 1, 10).size() * 2, save(image, 1, 95).size());
}

TEST_F(ImageTest, JpegPictureOpensButHasNoDevelopmentSettings) {
  EdsBaseRef image = rawImage();
  ASSERT_NE(image, nullptr);
  // Saves the RAW picture as JPEG and opens the result, so the library reads back its own output.
  EdsBaseRef picture = imageOf(save(image, 1));
  ASSERT_NE(picture, nullptr);
  EdsImageInfo info{};
  ASSERT_EQ(s.EdsGetImageInfo(picture, 0, &info), 0u);
  EXPECT_EQ(info.bitsPerComponent, 8u);
  uint32_t v = 0;
  EXPECT_EQ(s.EdsGetPropertyData(picture, 0x106, 0, 4, &v), 0x50u);
  // The source has only 8 bits per channel, but type 8 still writes a 16-bit TIFF.
  const Tiff tiff(save(picture, 8));
  EXPECT_EQ(tiff.bitsPerSample(), 16);
  EXPECT_EQ(s.EdsCacheImage(picture, 1), 0u);
  EXPECT_EQ(s.EdsReflectImageProperty(picture), 0u);
}

TEST_F(ImageTest, GetImageScalesAPartToRgb) {
  EdsBaseRef image = rawImage();
  ASSERT_NE(image, nullptr);
  EdsBaseRef out = memoryStream();
  ASSERT_EQ(s.EdsGetImage(image, 0, 0, EdsRect{0, 0, 640, 426}, EdsSize{64, 42}, out), 0u);
  // 64 by 42 pixels at three bytes each are 8064 bytes, so the rows carry no padding.
  EXPECT_EQ(streamBytes(out).size(), 64u * 42 * 3);
  // The part starts at 600 and is 64 wide, so it would end at 664 in a picture of 640.
  EXPECT_EQ(s.EdsGetImage(image, 0, 0, EdsRect{600, 0, 64, 10}, EdsSize{8, 8}, out), 0x60u)
      << "outside the picture";
}

TEST_F(ImageTest, RawFileOpensFromAFileStreamAsTheLayerDoesIt) {
  EdsBaseRef image = rawImage();
  ASSERT_NE(image, nullptr);
  // Write the RAW file to disk by copying what the camera gave.
  EdsBaseRef v = nullptr, dcim = nullptr, folder = nullptr, file = nullptr;
  // rawImage() has already opened the camera but keeps its reference to itself, so the file is
  // looked up again from a new list.
  EdsBaseRef camera = nullptr, list = nullptr;
  ASSERT_EQ(s.EdsGetCameraList(&list), 0u);
  ASSERT_EQ(s.EdsGetChildAtIndex(list, 0, &camera), 0u);
  ASSERT_EQ(s.EdsGetChildAtIndex(camera, 0, &v), 0u);
  ASSERT_EQ(s.EdsGetChildAtIndex(v, 0, &dcim), 0u);
  ASSERT_EQ(s.EdsGetChildAtIndex(dcim, 0, &folder), 0u);
  ASSERT_EQ(s.EdsGetChildAtIndex(folder, 2, &file), 0u);
  const std::string path = (vxtest::testBinaryDir() + "/sdk-image-raw.CR2").toStdString();
  EdsBaseRef out = nullptr;
  ASSERT_EQ(s.EdsCreateFileStream(path.c_str(), 1, 1, &out), 0u);
  EdsDirectoryItemInfo info{};
  ASSERT_EQ(s.EdsGetDirectoryItemInfo(file, &info), 0u);
  ASSERT_EQ(s.EdsDownload(file, info.size, out), 0u);
  // The writing stream is released before the same path is opened for reading.
  ASSERT_EQ(s.EdsRelease(out), 0u);
  EdsBaseRef in = nullptr, fromFile = nullptr;
  ASSERT_EQ(s.EdsCreateFileStream(path.c_str(), 2, 0, &in), 0u);
  ASSERT_EQ(s.EdsCreateImageRef(in, &fromFile), 0u);
  // Compares the complete files, so development must give the same bytes whether the RAW data came
  // from memory or from disk.
  EXPECT_EQ(Tiff(save(fromFile, 7)).bytes, Tiff(save(image, 7)).bytes);
  EXPECT_EQ(s.EdsRelease(fromFile), 0u);
  EXPECT_EQ(s.EdsRelease(in), 0u);
  EXPECT_EQ(s.EdsRelease(list), 0u);
  QFile::remove(QString::fromStdString(path));
}

}  // namespace
}  // namespace sdktest
