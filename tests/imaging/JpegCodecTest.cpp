/*
 * Checks the JPEG encoder and decoder by feeding one's output to the other. Synthetic pictures are
 * encoded in memory, then decoded and compared with known colours, or pixel for pixel with a plain
 * libjpeg decode. The failure cases cut or patch encoded bytes and expect a null image with an
 * error text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "imaging/JpegCodec.h"

namespace {

// Red follows x and green follows y in steps of 4, so pixel (40, 20) is (160, 80, 128). qRgb keeps
// the low 8 bits, so beyond 64 pixels the ramps start again.
QImage gradient(int w, int h) {
  QImage image(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 4, y * 4, 128));
  return image;
}

TEST(ImagingJpeg, RoundTripKeepsSizeAndColours) {
  const QImage source = gradient(64, 48);
  const QByteArray jpeg = vx::encodeJpeg(source, 95);
  ASSERT_GT(jpeg.size(), 4);
  EXPECT_EQ(uchar(jpeg[0]), 0xFF);
  EXPECT_EQ(uchar(jpeg[1]), 0xD8);
  const QImage decoded = vx::decodeJpeg(jpeg);
  ASSERT_FALSE(decoded.isNull());
  EXPECT_EQ(decoded.format(), QImage::Format_RGB888);
  EXPECT_EQ(decoded.size(), source.size());
  const QColor got = decoded.pixelColor(40, 20);
  EXPECT_NEAR(got.red(), 160, 8);
  EXPECT_NEAR(got.green(), 80, 8);
  EXPECT_NEAR(got.blue(), 128, 8);
}

// libjpeg's own decode with its default (accurate) settings, to RGB.
QImage libraryDefaultDecode(const QByteArray& jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  // The standard handler exits the process on a fatal error, so pass only well-formed JPEGs here.
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
               static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  // Must come between reading the header, which sets a default output colour space, and starting
  // the decode, which fixes it.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  QImage image(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.scanLine(int(info.output_scanline));
    // Each call advances output_scanline, which ends the loop.
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return image;
}

// Picture files are decoded accurately: the live view's fast settings (a
// different DCT and upsampling) are never theirs.
TEST(ImagingJpeg, PicturesAreDecodedWithTheAccurateDefaults) {
  // Squares of 8 pixels in two strong colours give many colour edges, where different upsampling
  // shows.
  QImage scene(96, 64, QImage::Format_RGB888);
  for (int y = 0; y < scene.height(); ++y)
    for (int x = 0; x < scene.width(); ++x)
      scene.setPixel(x, y, (x / 8 + y / 8) % 2 ? qRgb(220, 30, 40) : qRgb(20, 90, 230));
  const QByteArray jpeg = vx::encodeJpeg(scene, 90);
  EXPECT_EQ(vx::decodeJpeg(jpeg), libraryDefaultDecode(jpeg));
}

TEST(ImagingJpeg, GreyAndAlphaSourcesBecomeRgb) {
  QImage grey(8, 8, QImage::Format_Grayscale8);
  grey.fill(200);
  const QImage decoded = vx::decodeJpeg(vx::encodeJpeg(grey));
  ASSERT_EQ(decoded.format(), QImage::Format_RGB888);
  EXPECT_NEAR(decoded.pixelColor(3, 3).red(), 200, 3);
}

TEST(ImagingJpeg, BrokenInputFailsWithMessage) {
  const QByteArray good = vx::encodeJpeg(gradient(256, 256));
  const QList<QByteArray> broken = {QByteArray(), QByteArray("not a jpeg"), good.left(2),
                                    QByteArray("\xFF\xD8\xFF\xE0", 4)};
  for (const QByteArray& data : broken) {
    QString error;
    EXPECT_TRUE(vx::decodeJpeg(data, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
  }
  // A truncated body still decodes what is there (libjpeg pads the rest).
  EXPECT_FALSE(vx::decodeJpeg(good.left(good.size() / 2)).isNull());
  EXPECT_TRUE(vx::encodeJpeg(QImage()).isEmpty());
}

TEST(ImagingJpeg, HugeHeaderIsRefused) {
  QByteArray jpeg = vx::encodeJpeg(gradient(16, 16));
  // Patch the frame header (FF C0) to claim 60000 x 60000 pixels.
  const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
  ASSERT_GT(sof, 0);
  // After the marker (2 bytes), length (2) and precision (1), height sits at offset 5 and width at
  // 7, high byte first: 0xEA60 is 60000.
  for (int i : {5, 7}) {
    jpeg[sof + i] = char(0xEA);
    jpeg[sof + i + 1] = char(0x60);
  }
  QString error;
  EXPECT_TRUE(vx::decodeJpeg(jpeg, &error).isNull());
  EXPECT_EQ(error, "picture size out of range");
}

}  // namespace
