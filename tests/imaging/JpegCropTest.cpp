// The lossless cut of a stored picture: the blocks inside the cut unchanged,
// the start moved onto a block boundary, the source's markers (EXIF with its
// orientation) kept, and what cannot be cut refused.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "imaging/JpegCodec.h"
#include "imaging/JpegCrop.h"
#include "util/PrintQString.h"

using namespace vx;

namespace {

// An EXIF block (big-endian TIFF) holding one tag: Orientation = 6.
QByteArray ExifSegment() {
  const QByteArray body = QByteArray("Exif\0\0", 6) + QByteArray("MM\0*\0\0\0\x08", 8) +
                          QByteArray("\0\x01", 2) +                               // one entry
                          QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12) +  // orientation 6
                          QByteArray("\0\0\0\0", 4);                              // no next IFD
  const int length = int(body.size()) + 2;
  return QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + body;
}

// A 640 x 480 picture with detail everywhere, its EXIF block after the JFIF one.
QByteArray PictureWithExif() {
  QImage image(640, 480, QImage::Format_RGB888);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixelColor(x, y, QColor((x * 3) % 256, (y * 5) % 256, ((x + y) * 7) % 256));
  QByteArray jpeg = encodeJpeg(image, 95);
  const int app0Length = (uchar(jpeg[4]) << 8) | uchar(jpeg[5]);
  jpeg.insert(4 + app0Length, ExifSegment());
  return jpeg;
}

double MeanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
             std::abs(p.blue() - q.blue());
    }
  return sum / (3.0 * a.width() * a.height());
}

TEST(JpegCropTest, CutKeepsTheBlocksAndTheExifOrientation) {
  const QByteArray source = PictureWithExif();
  ASSERT_EQ(JpegPictureSize(source), QSize(640, 480));
  struct Case {
    QRect wanted;
    QRect cut;  // 4:2:0 blocks are 16 x 16 pixels
  };
  const Case cases[] = {
      {{101, 37, 300, 200}, {96, 32, 300, 200}},  // to the nearest boundary
      {{344, 0, 296, 480}, {336, 0, 296, 480}},   // back, so the cut stays inside
      {{0, 0, 640, 480}, {0, 0, 640, 480}},       // the whole picture
      {{112, 64, 35, 45}, {112, 64, 35, 45}},     // aligned already: as wanted
  };
  const QImage whole = decodeJpeg(source);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wanted.x() << "," << c.wanted.y());
    QString error;
    const auto cut = CutJpeg(source, c.wanted, &error);
    ASSERT_TRUE(cut) << error.toStdString();
    EXPECT_EQ(cut->rect, c.cut);
    EXPECT_EQ(JpegPictureSize(cut->jpeg), c.cut.size());
    EXPECT_TRUE(cut->jpeg.contains(ExifSegment()));
    // The same coefficients: the pixels differ only by the colour
    // upsampling at the cut's edges.
    const QImage pixels = decodeJpeg(cut->jpeg);
    ASSERT_EQ(pixels.size(), c.cut.size());
    EXPECT_LT(MeanDifference(pixels, whole.copy(c.cut)), 2.0);
  }
}

TEST(JpegCropTest, WhatCannotBeCutIsRefusedWithItsReason) {
  const QByteArray source = PictureWithExif();
  const QRect refused[] = {{600, 0, 100, 100}, {-16, 0, 100, 100}, {0, 0, 0, 10}};
  for (const QRect& wanted : refused) {
    QString error;
    EXPECT_FALSE(CutJpeg(source, wanted, &error));
    EXPECT_EQ(error, QStringLiteral("the cut does not lie inside the picture"));
  }
  QString error;
  EXPECT_FALSE(CutJpeg(QByteArray("not a picture"), {0, 0, 8, 8}, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(JpegPictureSize(source.left(20)));
}

}  // namespace
