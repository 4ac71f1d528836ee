/*
 * Writes small pictures into a temporary folder and checks that they are recognised by signature,
 * loaded as RGB bitmaps, fitted into a control and turned. Helpers build the bytes in memory, the
 * fixture writes them out and hands back a path, and metafiles can also be passed as bytes. A
 * plain struct plays the control: tests set its box size before a call and read its picture and
 * flags afterwards. A failed load has to return false and leave the control's earlier picture in
 * place.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "imaging/ImageFiles.h"
#include "imaging/JpegCodec.h"
#include "imaging/MetafileWriter.h"

namespace {

// Both flags start as the opposite of what fitting a metafile must set, so a test notices if a
// setter is not called.
struct TestImageControl : vx::ImageControl {
  QSize size{100, 100};
  vx::Picture shown;
  bool transparent = false;
  bool stretch = true;
  QSize controlSize() const override { return size; }
  vx::Picture& picture() override { return shown; }
  void setTransparent(bool on) override { transparent = on; }
  void setStretch(bool on) override { stretch = on; }
};

QImage sample() {
  // Unequal sides let a size check catch exchanged width and height.
  QImage image(30, 20, QImage::Format_RGB888);
  image.fill(QColor(20, 200, 40));
  return image;
}

QByteArray bmpBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

// A JPEG whose APP0 (FF E0, JFIF) marker is rewritten as APP1 (FF E1).
QByteArray exifStyleJpeg() {
  QByteArray jpeg = vx::encodeJpeg(sample());
  // Bytes 0 and 1 are the start-of-image marker and 2 and 3 the first segment's marker, so only
  // the segment's type changes; its length and content stay valid.
  jpeg[3] = char(0xE1);
  return jpeg;
}

class ImagingFiles : public ::testing::Test {
 protected:
  // The file closes when this returns, so the bytes are flushed before a caller opens the path.
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  QTemporaryDir dir;
};

TEST_F(ImagingFiles, SniffsTheSignatureTable) {
  // The neutral .x extension leaves only the content to go by. The TIFF rows pass a length of 8
  // because their signatures contain a zero byte, which would otherwise end the array early.
  const struct {
    const char* name;
    QByteArray bytes;
    const char* type;
  } cases[] = {
      {"a.x", bmpBytes(sample()), "bmp"},
      {"b.x", vx::encodeJpeg(sample()), "jpg"},
      {"c.x", exifStyleJpeg(), ""},
      {"d.x", QByteArray("%PDF-1.4\n"), "pdf"},
      {"e.x", QByteArray("II*\0rest", 8), "tif"},
      {"f.x", QByteArray("MM\0*rest", 8), "tif"},
      {"g.x", QByteArray("B"), ""},
      {"h.x", QByteArray(), ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vx::SniffImageType(write(c.name, c.bytes)), QString(c.type)) << c.name;
  EXPECT_EQ(vx::SniffImageType(dir.filePath("missing.bmp")), QString());
}

TEST_F(ImagingFiles, LoadsByExtensionThenBySignature) {
  const struct {
    const char* name;
    QByteArray bytes;
    bool loads;
  } cases[] = {
      {"plain.bmp", bmpBytes(sample()), true},
      {"plain.jpg", vx::encodeJpeg(sample()), true},
      {"jpeg-named.bmp", vx::encodeJpeg(sample()), true},  // sniffed as jpg
      {"bmp-named.jpg", bmpBytes(sample()), true},         // sniffed as bmp
      {"exif.jpg", exifStyleJpeg(), true},                 // by its extension
      {"exif-named.bmp", exifStyleJpeg(), false},          // not sniffed
      {"document.jpg", QByteArray("%PDF-1.4 junk"), false},
      {"broken.bmp", QByteArray("BM junk junk"), false},
      {"empty.jpg", QByteArray(), false},
  };
  for (const auto& c : cases) {
    QImage bitmap;
    const bool loaded = vx::LoadBitmapFromFile(write(c.name, c.bytes), bitmap);
    EXPECT_EQ(loaded, c.loads) << c.name;
    if (loaded) {
      EXPECT_EQ(bitmap.format(), QImage::Format_RGB888) << c.name;
      EXPECT_EQ(bitmap.size(), QSize(30, 20)) << c.name;
    }
  }
  QImage bitmap;
  EXPECT_FALSE(vx::LoadBitmapFromFile(dir.filePath("missing.jpg"), bitmap));
}

TEST_F(ImagingFiles, MetafilesLoadAsBitmapsOfTheirSize) {
  for (const auto& [name, bytes] :
       {std::pair{"a.wmf", vxtest::makeWmf(40, 30, QRect(0, 0, 20, 30), 0x0000FF)},
        std::pair{"a.emf", vxtest::makeEmf(40, 30, QRect(0, 0, 20, 30), 0x0000FF)}}) {
    QImage bitmap;
    ASSERT_TRUE(vx::LoadBitmapFromFile(write(name, bytes), bitmap)) << name;
    EXPECT_EQ(bitmap.size(), QSize(40, 30)) << name;
    // Metafile colours keep red in the low byte, so 0x0000FF is red. The rectangle covers the left
    // 20 of 40 columns: x = 5 falls inside it and x = 35 on the white ground.
    EXPECT_EQ(bitmap.pixel(5, 15), qRgb(255, 0, 0)) << name;
    EXPECT_EQ(bitmap.pixel(35, 15), qRgb(255, 255, 255)) << name;
  }
  QImage bitmap;
  EXPECT_FALSE(vx::LoadBitmapFromFile(write("junk.wmf", QByteArray(64, 'x')), bitmap));
}

TEST_F(ImagingFiles, FittedMetafileKeepsAspectRatio) {
  const QString wmf = write("wide.wmf", vxtest::makeWmf(400, 100, QRect(0, 0, 40, 40), 0x00FF00));
  TestImageControl control;
  ASSERT_TRUE(vx::LoadFittedMetafile(control, wmf, {}, false));
  // The width limits the fit: 100 / 400 gives a scale of 0.25, and 100 * 0.25 is 25 high.
  EXPECT_EQ(control.shown.bitmap.size(), QSize(100, 25));
  EXPECT_TRUE(control.transparent);
  EXPECT_FALSE(control.stretch);
  EXPECT_EQ(control.shown.transparentColor, std::optional<QRgb>(qRgb(255, 255, 255)));

  // Upright exchanges the box's sides; a tall box fits by width.
  control.size = QSize(50, 200);
  // With an empty path the picture comes from the bytes. The 50 x 200 box counts as 200 x 50,
  // which a 400 x 100 picture fills exactly at half size.
  ASSERT_TRUE(
      vx::LoadFittedMetafile(control, {}, vxtest::makeEmf(400, 100, QRect(0, 0, 4, 4), 0), true));
  EXPECT_EQ(control.shown.bitmap.size(), QSize(200, 50));
  // Exchanged to 50 x 200, this box allows a scale of 50 / 400, so the height is 100 / 8 = 12.5.
  control.size = QSize(200, 50);
  ASSERT_TRUE(vx::LoadFittedMetafile(control, wmf, {}, true));
  EXPECT_EQ(control.shown.bitmap.size(), QSize(50, 12));  // 12.5 rounds to even
}

TEST_F(ImagingFiles, FittedMetafileFailuresLeaveThePicture) {
  const QString wmf = write("a.wmf", vxtest::makeWmf(40, 40, QRect(0, 0, 4, 4), 0));
  TestImageControl control;
  // A fitted 40 x 40 picture would be square, so the 30 x 20 size at the end shows that no failure
  // replaced this one.
  control.shown.setBitmap(sample());
  control.size = QSize(100, 0);
  EXPECT_FALSE(vx::LoadFittedMetafile(control, wmf, {}, false));
  control.size = QSize(100, 100);
  EXPECT_FALSE(vx::LoadFittedMetafile(control, dir.filePath("none.wmf"), {}, false));
  EXPECT_FALSE(vx::LoadFittedMetafile(control, {}, QByteArray("garbage"), false));
  EXPECT_FALSE(vx::LoadFittedMetafile(control, {}, vxtest::makeWmf(0, 40, QRect(), 0), false));
  EXPECT_EQ(control.shown.bitmap.size(), QSize(30, 20));
}

TEST_F(ImagingFiles, TurnImagePictureTurnsBitmapsAndMetafiles) {
  TestImageControl control;
  control.shown.setMetafile(
      vx::Metafile::fromData(vxtest::makeWmf(40, 10, QRect(0, 0, 4, 10), 0xFF0000)));
  ASSERT_TRUE(control.shown.hasMetafile());
  vx::TurnImagePicture(90, control);
  EXPECT_FALSE(control.shown.hasMetafile());
  EXPECT_EQ(control.shown.bitmap.size(), QSize(10, 40));
  // Blue is the high byte of 0xFF0000. The stripe in columns 0 to 3 becomes rows 0 to 3 after a
  // clockwise quarter turn, so row 1 lies inside it.
  EXPECT_EQ(control.shown.bitmap.pixel(5, 1), qRgb(0, 0, 255));  // left edge went to the top

  // An angle of 45 must leave the bitmap's size as it is, and an empty picture must stay empty.
  vx::TurnImagePicture(45, control);
  EXPECT_EQ(control.shown.bitmap.size(), QSize(10, 40));
  TestImageControl empty;
  vx::TurnImagePicture(90, empty);
  EXPECT_TRUE(empty.shown.isEmpty());
}

TEST_F(ImagingFiles, LoadImageControlKeepsOldPictureOnFailure) {
  TestImageControl control;
  EXPECT_TRUE(vx::LoadImageControlFromFile(control, write("a.bmp", bmpBytes(sample()))));
  EXPECT_EQ(control.shown.bitmap.size(), QSize(30, 20));
  EXPECT_FALSE(vx::LoadImageControlFromFile(control, write("b.bmp", "junk")));
  EXPECT_EQ(control.shown.bitmap.size(), QSize(30, 20));
}

}  // namespace
