#include <gtest/gtest.h>

#include <QPainter>
#include <QtEndian>

#include "imaging/Bitmaps.h"
#include "imaging/ImageFiles.h"
#include "imaging/Metafile.h"
#include "imaging/MetafileWriter.h"

namespace {

void putU16(QByteArray& bytes, qsizetype at, quint16 value) {
  qToLittleEndian(value, bytes.data() + at);
}
void putU32(QByteArray& bytes, qsizetype at, quint32 value) {
  qToLittleEndian(value, bytes.data() + at);
}

TEST(ImagingMetafile, EveryTruncationFailsOrDrawsWhatIsLeft) {
  // Both headers must be whole: 22 + 18 bytes of a placeable WMF, 88 of the EMF.
  const std::pair<QByteArray, qsizetype> files[] = {
      {vxtest::makeWmf(40, 30, QRect(0, 0, 20, 30), 0x0000FF), 40},
      {vxtest::makeEmf(40, 30, QRect(0, 0, 20, 30), 0x0000FF), 88}};
  for (const auto& [whole, header] : files) {
    ASSERT_NE(vx::Metafile::fromData(whole), nullptr);
    for (qsizetype size = 0; size < whole.size(); ++size) {
      QString error;
      const auto metafile = vx::Metafile::fromData(whole.first(size), &error);
      if (size < header) {
        EXPECT_EQ(metafile, nullptr) << size;
      }
      if (!metafile) {
        EXPECT_FALSE(error.isEmpty()) << size;
        continue;
      }
      QImage bitmap;
      ASSERT_TRUE(vx::MetafileToBitmap(metafile.get(), bitmap)) << size;
      EXPECT_EQ(bitmap.size(), QSize(40, 30)) << size;
    }
  }
}

TEST(ImagingMetafile, BrokenRecordsAndSizesFailCleanly) {
  const QByteArray wmf = vxtest::makeWmf(40, 30, QRect(0, 0, 20, 30), 0x0000FF);
  const QByteArray emf = vxtest::makeEmf(40, 30, QRect(0, 0, 20, 30), 0x0000FF);
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  std::vector<Case> cases;
  QByteArray bytes = wmf;
  putU16(bytes, 14, 0);  // no resolution
  cases.push_back({"wmf without resolution", bytes});
  bytes = wmf;
  putU16(bytes, 10, 32767);
  putU16(bytes, 14, 1);  // 32767 inches wide
  cases.push_back({"huge wmf", bytes});
  bytes = wmf;
  putU32(bytes, 22 + 18, 2);  // first record shorter than its header
  cases.push_back({"wmf record of two words", bytes});
  bytes = wmf;
  putU32(bytes, 22 + 18, 0x7FFFFFFF);  // first record runs past the end
  cases.push_back({"wmf record past the end", bytes});
  bytes = emf;
  putU32(bytes, 32, 0x7FFFFFFF);  // frame right edge
  cases.push_back({"huge emf", bytes});
  bytes = emf;
  putU32(bytes, 88 + 4, 6);  // record length not a multiple of 4
  cases.push_back({"emf record length", bytes});
  bytes = emf;
  putU32(bytes, 88 + 4, 0xFFFFFFF0);
  cases.push_back({"emf record past the end", bytes});
  cases.push_back({"not a metafile", QByteArray(200, 'x')});
  for (const Case& c : cases) {
    QString error;
    EXPECT_EQ(vx::Metafile::fromData(c.bytes, &error), nullptr) << c.what;
    EXPECT_FALSE(error.isEmpty()) << c.what;
  }
  // A polyline whose count runs past its record.
  vxtest::LittleEndianWriter body;
  body.u32(5 + 2).u16(0x0325).u16(1000).i16(0).i16(0).u16(0);
  body.u32(3).u16(0);
  QByteArray polyline = wmf.first(22 + 18) + body.bytes;
  putU32(polyline, 22 + 6, quint32(9 + body.bytes.size() / 2));
  EXPECT_EQ(vx::Metafile::fromData(polyline), nullptr);
}

TEST(ImagingMetafile, HugePictureHeadersAreRefused) {
  // A bitmap header of 100000 x 100000 pixels with no pixel data.
  QByteArray bmp(54, '\0');
  bmp[0] = 'B';
  bmp[1] = 'M';
  putU32(bmp, 2, 54);
  putU32(bmp, 10, 54);
  putU32(bmp, 14, 40);
  putU32(bmp, 18, 100000);
  putU32(bmp, 22, 100000);
  putU16(bmp, 26, 1);
  putU16(bmp, 28, 24);
  EXPECT_TRUE(vx::DecodePicture(bmp, "bmp").isNull());
  EXPECT_FALSE(vx::FitsBitmapLimit(QSize(100000, 100000)));
  EXPECT_FALSE(vx::FitsBitmapLimit(QSize(0, 10)));
  EXPECT_TRUE(vx::FitsBitmapLimit(QSize(4000, 3000)));

  // A turn that would need a square beyond the limit leaves the bitmap alone.
  QImage long_(40000, 1, QImage::Format_RGB888);
  long_.fill(Qt::black);
  vx::RotateBitmapAnyAngle(30, long_);
  EXPECT_EQ(long_.size(), QSize(40000, 1));
}

QImage drawn(const QByteArray& bytes) {
  QImage bitmap;
  const auto metafile = vx::Metafile::fromData(bytes);
  if (!metafile || !vx::MetafileToBitmap(metafile.get(), bitmap)) return {};
  return bitmap;
}

TEST(ImagingMetafile, PathsBeziersAndPolyPolygons) {
  const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255);
  // A filled path: a square from lines, its top edge a Bezier bulging up.
  vxtest::LittleEndianWriter path;
  path.u32(59).u32(8);                                      // BEGINPATH
  path.u32(27).u32(16).i32(10).i32(20);                     // MOVETOEX
  path.u32(88).u32(40).i32(0).i32(0).i32(0).i32(0).u32(3);  // POLYBEZIERTO16
  path.i16(10).i16(0).i16(30).i16(0).i16(30).i16(20);
  path.u32(54).u32(16).i32(30).i32(36);  // LINETO
  path.u32(54).u32(16).i32(10).i32(36);
  path.u32(61).u32(8);                               // CLOSEFIGURE
  path.u32(60).u32(8);                               // ENDPATH
  path.u32(62).u32(24).i32(0).i32(0).i32(0).i32(0);  // FILLPATH
  const QImage filled = drawn(vxtest::makeEmfOf(40, 40, vxtest::emfBrush(0x0000FF) + path.bytes));
  ASSERT_EQ(filled.size(), QSize(40, 40));
  EXPECT_EQ(filled.pixel(20, 30), red);
  EXPECT_EQ(filled.pixel(20, 12), red);   // under the curve's bulge
  EXPECT_EQ(filled.pixel(12, 8), white);  // outside the curve near its corner
  EXPECT_EQ(filled.pixel(5, 30), white);

  // A path that is only stroked leaves its inside unfilled.
  QByteArray stroked = path.bytes;
  stroked[stroked.size() - 24] = char(64);  // STROKEPATH
  const QImage outline = drawn(vxtest::makeEmfOf(40, 40, vxtest::emfBrush(0x0000FF) + stroked));
  EXPECT_EQ(outline.pixel(20, 30), white);
  EXPECT_EQ(qGray(outline.pixel(30, 28)), 0);  // the black default pen

  // A poly-polygon with a hole (alternate filling), 16-bit EMF and WMF.
  vxtest::LittleEndianWriter emf;
  emf.u32(91).u32(8 + 16 + 4 + 4 + 8 + 8 * 4).i32(0).i32(0).i32(0).i32(0).u32(2).u32(8);
  emf.u32(4).u32(4);
  for (auto [x, y] :
       {std::pair{2, 2}, {38, 2}, {38, 38}, {2, 38}, {12, 12}, {28, 12}, {28, 28}, {12, 28}})
    emf.i16(x).i16(y);
  vxtest::LittleEndianWriter wmf;
  wmf.u32(3 + 1 + 2 + 16).u16(0x0538).u16(2).u16(4).u16(4);
  for (auto [x, y] :
       {std::pair{2, 2}, {38, 2}, {38, 38}, {2, 38}, {12, 12}, {28, 12}, {28, 28}, {12, 28}})
    wmf.i16(x).i16(y);
  vxtest::LittleEndianWriter wmfBrush;
  wmfBrush.u32(7).u16(0x02FC).u16(0).u32(0x0000FF).u16(0);
  wmfBrush.u32(4).u16(0x012D).u16(0);
  for (const QImage& image :
       {drawn(vxtest::makeEmfOf(40, 40, vxtest::emfBrush(0x0000FF) + emf.bytes)),
        drawn(vxtest::makeWmfOf(40, 40, wmfBrush.bytes + wmf.bytes))}) {
    ASSERT_EQ(image.size(), QSize(40, 40));
    EXPECT_EQ(image.pixel(6, 20), red);
    EXPECT_EQ(image.pixel(20, 20), white);  // the hole
    EXPECT_EQ(image.pixel(0, 0), white);
  }
  // Counts beyond the points of the record fail the read.
  QByteArray broken = emf.bytes;
  broken[8 + 16 + 4 + 4] = char(7);  // first list 7 + 4 > 8 points
  EXPECT_EQ(vx::Metafile::fromData(vxtest::makeEmfOf(40, 40, broken)), nullptr);
}

}  // namespace
