/*
 * Encodes generated images to JPEG and decodes them again, comparing size, format and colours
 * within a tolerance because the compression is lossy. Damaged data made from valid output checks
 * that failures give a null image and a message.
 */
#include <gtest/gtest.h>

#include "imaging/JpegCodec.h"

namespace {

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
  // The gradient gives 40 * 4 = 160 red and 20 * 4 = 80 green here.
  const QColor got = decoded.pixelColor(40, 20);
  EXPECT_NEAR(got.red(), 160, 8);
  EXPECT_NEAR(got.green(), 80, 8);
  EXPECT_NEAR(got.blue(), 128, 8);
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
  // These stop before any picture data: nothing at all, no signature, a bare start marker, and a
  // segment marker without its length.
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
  // After the two marker bytes come a two-byte length and one precision byte, so height starts at
  // offset 5 and width at 7. Both are big-endian, and 0xEA60 is 60000.
  for (int i : {5, 7}) {
    jpeg[sof + i] = char(0xEA);
    jpeg[sof + i + 1] = char(0x60);
  }
  QString error;
  EXPECT_TRUE(vx::decodeJpeg(jpeg, &error).isNull());
  EXPECT_EQ(error, "picture size out of range");
}

}  // namespace
