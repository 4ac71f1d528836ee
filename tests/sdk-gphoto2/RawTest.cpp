// RAW development through EdsImage.dll (LibRaw, libtiff, libjpeg-turbo).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "FakeLibrary.h"
#include "RawSample.h"

namespace gp2test {
namespace {

// Develops a small RAW file, written afresh for each test, through the SDK's image functions and
// checks what comes out. The path runs from a file stream to an image reference, then to
// properties set on that reference, and last to EdsSaveImage with a second stream. SetUp
// initialises the SDK before a stream is opened, and the helpers hand out references that the test
// itself releases. The output stream is released before the file is read back, by libtiff for the
// TIFF and by QImage for the JPEG.
class RawTest : public FakeBodyTest {
 protected:
  void SetUp() override {
    FakeBodyTest::SetUp();
    ASSERT_EQ(s.EdsInitializeSDK(), 0u);
    rawPath = dir.filePath(QStringLiteral("IMG_0009.DNG")).toStdString();
    ASSERT_TRUE(writeRawSample(rawPath, 64, 48));
  }
  // A gtest ASSERT cannot stand in a function that returns a value, so a failed open is noted as a
  // failure and the stream is returned as it is.
  EdsBaseRef fileStream(const std::string& path, uint32_t disposition, uint32_t access) {
    EdsBaseRef stream = nullptr;
    EXPECT_EQ(s.EdsCreateFileStream(path.c_str(), disposition, access, &stream), 0u) << path;
    return stream;
  }
  // The input stream is released once the image exists, so the caller owns only the image
  // reference.
  EdsBaseRef rawImage() {
    EdsBaseRef in = fileStream(rawPath, 2, 0);
    EdsBaseRef image = nullptr;
    EXPECT_EQ(s.EdsCreateImageRef(in, &image), 0u);
    s.EdsRelease(in);
    return image;
  }
  std::string rawPath;
};

// 16-bit RGB TIFF of the developed picture: its size, samples and profile.
struct TiffFacts {
  uint32_t width = 0, height = 0;
  uint16_t bits = 0, samples = 0;
  uint32_t profileSize = 0;
};

// A file that does not open gives all zeros, which the test's checks then report.
TiffFacts readTiff(const std::string& path) {
  TiffFacts f;
  TIFF* t = TIFFOpen(path.c_str(), "r");
  if (!t) return f;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &f.width);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &f.height);
  TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &f.bits);
  TIFFGetField(t, TIFFTAG_SAMPLESPERPIXEL, &f.samples);
  void* profile = nullptr;
  // The profile's bytes belong to the TIFF handle and end with TIFFClose, so only their length is
  // kept.
  TIFFGetField(t, TIFFTAG_ICCPROFILE, &f.profileSize, &profile);
  TIFFClose(t);
  return f;
}

TEST_F(RawTest, RawPictureDevelopsToSixteenBitTiffWithItsProfile) {
  EdsBaseRef image = rawImage();
  ASSERT_NE(image, nullptr);
  EdsImageInfo info{};
  ASSERT_EQ(s.EdsGetImageInfo(image, 0, &info), 0u);
  EXPECT_EQ(info.width, 64u);
  EXPECT_EQ(info.height, 48u);
  EXPECT_EQ(info.bitsPerComponent, 16u);
  const uint32_t asShot = 0;
  ASSERT_EQ(s.EdsSetPropertyData(image, 0x106, 0, 4, &asShot), 0u);

  const std::string profilePath = dir.filePath(QStringLiteral("profile.icc")).toStdString();
  {
    QFile icc(QString::fromStdString(profilePath));
    ASSERT_TRUE(icc.open(QIODevice::WriteOnly));
    // Filler instead of a real profile: the test looks only for its length, 132, in the TIFF.
    icc.write(QByteArray(132, 'p'));
  }
  EdsBaseRef profile = fileStream(profilePath, 2, 0);
  const std::string tiffPath = dir.filePath(QStringLiteral("out.tif")).toStdString();
  EdsBaseRef out = fileStream(tiffPath, 1, 1);
  ASSERT_EQ(s.EdsSaveImage(image, 8, EdsSaveImageSetting{0, profile, 0}, out), 0u);
  s.EdsRelease(out);
  s.EdsRelease(profile);
  const TiffFacts tiff = readTiff(tiffPath);
  EXPECT_EQ(tiff.width, 64u);
  EXPECT_EQ(tiff.height, 48u);
  EXPECT_EQ(tiff.bits, 16);
  EXPECT_EQ(tiff.samples, 3);
  EXPECT_EQ(tiff.profileSize, 132u);
  s.EdsRelease(image);
}

TEST_F(RawTest, ColourTemperatureChangesTheDevelopedColours) {
  EdsBaseRef image = rawImage();
  const auto developed = [&](uint32_t kelvin) {
    const int32_t byTemperature = 9;
    EXPECT_EQ(s.EdsSetPropertyData(image, 0x106, 0, 4, &byTemperature), 0u);
    EXPECT_EQ(s.EdsSetPropertyData(image, 0x107, 0, 4, &kelvin), 0u);
    const std::string path = dir.filePath(QStringLiteral("k%1.jpg").arg(kelvin)).toStdString();
    EdsBaseRef out = fileStream(path, 1, 1);
    EXPECT_EQ(s.EdsSaveImage(image, 1, EdsSaveImageSetting{90, nullptr, 0}, out), 0u);
    s.EdsRelease(out);
    return QImage(QString::fromStdString(path));
  };
  const QImage warm = developed(3000);
  const QImage cold = developed(9000);
  ASSERT_EQ(warm.size(), QSize(64, 48));
  const QRgb w = warm.pixel(32, 24), c = cold.pixel(32, 24);
  // A picture developed for warm light is made bluer than one for cold light.
  EXPECT_GT(qBlue(w) - qRed(w), qBlue(c) - qRed(c));
  s.EdsRelease(image);
}

}  // namespace
}  // namespace gp2test
