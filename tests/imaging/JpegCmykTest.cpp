// Four-colour JPEGs: CMYK and YCCK pictures, with the Adobe marker that says
// their values are stored inverted (as Adobe's writers store them) and
// without it, decode to the RGB their inks make.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <iterator>
#include <vector>

#include <jpeglib.h>

#include "imaging/ImageFiles.h"
#include "imaging/JpegCodec.h"

namespace {

struct Ink {
  int c, m, y, k;
};

// Patches of 16 x 16 pixels side by side, so that each fills whole blocks.
constexpr int kPatch = 16;
constexpr Ink kInks[] = {
    {0, 0, 0, 0},   {255, 0, 0, 0},    {0, 255, 0, 0},    {0, 0, 255, 0},
    {0, 0, 0, 255}, {0, 128, 255, 64}, {200, 30, 90, 10},
};
constexpr int kPatches = int(std::size(kInks));

// The colour of an ink on white paper, each ink and black taking away its share.
QRgb RgbOf(const Ink& ink) {
  auto channel = [&ink](int colourInk) { return (255 - colourInk) * (255 - ink.k) / 255; };
  return qRgb(channel(ink.c), channel(ink.m), channel(ink.y));
}

enum class Stored { CmykPlain, CmykAdobeInverted, YcckAdobeInverted };

// The patches as a four-component JPEG written by libjpeg.
QByteArray FourColourJpeg(Stored stored) {
  const bool inverted = stored != Stored::CmykPlain;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* output = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &output, &size);
  info.image_width = kPatch * kPatches;
  info.image_height = kPatch;
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, stored == Stored::YcckAdobeInverted ? JCS_YCCK : JCS_CMYK);
  info.write_Adobe_marker = inverted ? TRUE : FALSE;
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(info.image_width * 4);
  for (int x = 0; x < int(info.image_width); ++x) {
    const Ink& ink = kInks[x / kPatch];
    const int values[] = {ink.c, ink.m, ink.y, ink.k};
    for (int i = 0; i < 4; ++i) row[x * 4 + i] = JSAMPLE(inverted ? 255 - values[i] : values[i]);
  }
  JSAMPROW line = row.data();
  while (info.next_scanline < info.image_height) jpeg_write_scanlines(&info, &line, 1);
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  QByteArray bytes(reinterpret_cast<const char*>(output), qsizetype(size));
  std::free(output);
  return bytes;
}

void ExpectPatches(const QImage& image, const char* what) {
  ASSERT_EQ(image.size(), QSize(kPatch * kPatches, kPatch)) << what;
  for (int i = 0; i < kPatches; ++i) {
    const QRgb got = image.pixel(i * kPatch + kPatch / 2, kPatch / 2);
    const QRgb want = RgbOf(kInks[i]);
    EXPECT_NEAR(qRed(got), qRed(want), 3) << what << " patch " << i;
    EXPECT_NEAR(qGreen(got), qGreen(want), 3) << what << " patch " << i;
    EXPECT_NEAR(qBlue(got), qBlue(want), 3) << what << " patch " << i;
  }
}

TEST(ImagingJpegCmyk, FourColourPicturesDecodeToTheirRgb) {
  const struct {
    Stored stored;
    const char* what;
  } cases[] = {
      {Stored::CmykPlain, "CMYK"},
      {Stored::CmykAdobeInverted, "inverted CMYK with the Adobe marker"},
      {Stored::YcckAdobeInverted, "YCCK with the Adobe marker"},
  };
  for (const auto& c : cases) {
    QString error;
    const QImage image = vx::decodeJpeg(FourColourJpeg(c.stored), &error);
    ASSERT_FALSE(image.isNull()) << c.what << ": " << error.toStdString();
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    ExpectPatches(image, c.what);
  }
}

TEST(ImagingJpegCmyk, PictureFilesLoad) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("photo.jpg"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(FourColourJpeg(Stored::CmykAdobeInverted));
  file.close();
  QImage bitmap;
  ASSERT_TRUE(vx::LoadBitmapFromFile(path, bitmap));
  ExpectPatches(bitmap, "photo.jpg");
}

}  // namespace
