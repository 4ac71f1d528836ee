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
      if (size < header) EXPECT_EQ(metafile, nullptr) << size;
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

}  // namespace
