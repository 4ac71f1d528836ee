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

// Numbers in a TIFF's byte order.
QByteArray Number(quint32 value, int bytes, bool big) {
  QByteArray out;
  for (int i = 0; i < bytes; ++i) out += char(value >> (8 * (big ? bytes - 1 - i : i)));
  return out;
}

QByteArray Entry(quint16 tag, quint16 type, quint32 value, bool big) {
  const int bytes = type == 3 ? 2 : 4;
  return Number(tag, 2, big) + Number(type, 2, big) + Number(1, 4, big) +
         Number(value, bytes, big) + QByteArray(4 - bytes, '\0');
}

// An EXIF block as a camera writes one: the orientation (6: turned a quarter)
// and the link to the EXIF directory in the first directory, the pixel size
// there, then a (here empty) thumbnail directory.
QByteArray ExifSegment(bool big, QSize pixels, quint32 thumbnailDirectory = 68) {
  QByteArray tiff = QByteArray(big ? "MM" : "II") + Number(42, 2, big) + Number(8, 4, big);
  tiff += Number(2, 2, big) + Entry(0x0112, 3, 6, big) + Entry(0x8769, 4, 38, big) +
          Number(thumbnailDirectory, 4, big);
  tiff += Number(2, 2, big) + Entry(0xA002, 4, pixels.width(), big) +
          Entry(0xA003, 3, pixels.height(), big) + Number(0, 4, big);
  tiff += Number(0, 2, big) + Number(0, 4, big);  // the thumbnail's directory at 68
  const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
  return QByteArray("\xFF\xE1", 2) + Number(quint32(body.size() + 2), 2, true) + body;
}

// A 640 x 480 picture with detail everywhere, its EXIF block after the JFIF one.
QByteArray PictureWithExif(bool big = true) {
  QImage image(640, 480, QImage::Format_RGB888);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixelColor(x, y, QColor((x * 3) % 256, (y * 5) % 256, ((x + y) * 7) % 256));
  QByteArray jpeg = encodeJpeg(image, 95);
  const int app0Length = (uchar(jpeg[4]) << 8) | uchar(jpeg[5]);
  jpeg.insert(4 + app0Length, ExifSegment(big, image.size()));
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
    // The orientation kept, the pixel size the cut's, no thumbnail of the whole.
    EXPECT_TRUE(cut->jpeg.contains(ExifSegment(true, c.cut.size(), 0)));
    // The same coefficients: the pixels differ only by the colour
    // upsampling at the cut's edges.
    const QImage pixels = decodeJpeg(cut->jpeg);
    ASSERT_EQ(pixels.size(), c.cut.size());
    EXPECT_LT(MeanDifference(pixels, whole.copy(c.cut)), 2.0);
  }
}

TEST(JpegCropTest, ExifOfEitherByteOrderFollowsTheCut) {
  for (const bool big : {true, false}) {
    const auto cut = CutJpeg(PictureWithExif(big), QRect(32, 16, 350, 450));
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->jpeg.contains(ExifSegment(big, QSize(350, 450), 0))) << big;
  }
  // A block that does not read cleanly (a directory past its end) is left alone.
  QByteArray broken = PictureWithExif();
  const qsizetype exif = broken.indexOf(QByteArray("Exif\0\0", 6));
  broken[exif + 6 + 7] = char(200);  // the first directory's offset
  const QByteArray segment = broken.mid(exif - 4, ExifSegment(true, {}).size());
  const auto cut = CutJpeg(broken, QRect(0, 0, 64, 64));
  ASSERT_TRUE(cut);
  EXPECT_TRUE(cut->jpeg.contains(segment));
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
