// Bitmap records of EMF and WMF pictures: DIBs of every bit depth, their
// source rectangles and mirroring, and the raster operations of logos.
#include <gtest/gtest.h>

#include "imaging/MetafileDrawing.h"
#include "imaging/MetafileWriter.h"

namespace {

using vxtest::emfRecord;
using vxtest::LittleEndianWriter;

constexpr quint32 kSrcCopy = 0xCC0020, kSrcAnd = 0x8800C6, kSrcPaint = 0xEE0086,
                  kSrcInvert = 0x660046;
constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
               kBlack = 0xFF000000, kYellow = 0xFFFFFF00;

struct Bitmap {
  QByteArray info;  // BITMAPINFO with its colour table or masks
  QByteArray bits;
};

Bitmap split(const QByteArray& packed, qsizetype infoSize) {
  return {packed.first(infoSize), packed.sliced(infoSize)};
}

// 2 x 2 pixels, top row red and green, bottom row blue and white, in each
// depth a DIB can have.
std::vector<std::pair<int, Bitmap>> quadrantBitmaps() {
  const std::vector<quint32> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  std::vector<std::pair<int, Bitmap>> result;
  result.push_back({1, split(vxtest::packedDib(2, 1, {QByteArray("\x40", 1), QByteArray("\x80", 1)},
                                               {0xFF0000, 0x00FF00}),
                             48)});
  result.push_back(
      {4, split(vxtest::packedDib(2, 4, {QByteArray("\x01", 1), QByteArray("\x23", 1)}, palette),
                56)});
  result.push_back(
      {8, split(vxtest::packedDib(2, 8, {QByteArray("\0\1", 2), QByteArray("\2\3", 2)}, palette),
                56)});
  // 16 bits: x1555, blue in the low bits.
  result.push_back(
      {16, split(vxtest::packedDib(
                     2, 16, {QByteArray("\x00\x7C\xE0\x03", 4), QByteArray("\x1F\x00\xFF\x7F", 4)}),
                 40)});
  result.push_back({24, split(vxtest::packedDib(2, 24,
                                                {QByteArray("\0\0\xFF\0\xFF\0", 6),
                                                 QByteArray("\xFF\0\0\xFF\xFF\xFF", 6)}),
                              40)});
  // 32 bits: the fourth byte is not alpha.
  result.push_back({32, split(vxtest::packedDib(2, 32,
                                                {QByteArray("\0\0\xFF\0\0\xFF\0\0", 8),
                                                 QByteArray("\xFF\0\0\0\xFF\xFF\xFF\0", 8)}),
                              40)});
  return result;
}

// STRETCHDIBITS: destination origin, source rectangle, the bitmap's offsets
// and sizes, colour usage, raster operation, destination size.
QByteArray stretchDiBits(QRect target, QRect source, const Bitmap& bitmap, quint32 rop = kSrcCopy) {
  const quint32 infoAt = 80, bitsAt = infoAt + quint32(bitmap.info.size());
  LittleEndianWriter w;
  w.i32(0).i32(0).i32(-1).i32(-1);
  w.i32(target.left()).i32(target.top()).i32(source.left()).i32(source.top());
  w.i32(source.width()).i32(source.height());
  w.u32(infoAt).u32(quint32(bitmap.info.size())).u32(bitsAt).u32(quint32(bitmap.bits.size()));
  w.u32(0).u32(rop).i32(target.width()).i32(target.height());
  return emfRecord(81, w.bytes + bitmap.info + bitmap.bits);
}

// BITBLT (or STRETCHBLT with the source size): destination, operation,
// source origin, source transform, background, usage, then the bitmap; none
// when `bitmap` is null.
QByteArray bitBlt(QRect target, const Bitmap* bitmap, quint32 rop, QSize stretchedFrom = {}) {
  const bool stretch = stretchedFrom.isValid();
  const quint32 infoAt = stretch ? 108 : 100;
  const quint32 infoSize = bitmap ? quint32(bitmap->info.size()) : 0;
  const quint32 bitsSize = bitmap ? quint32(bitmap->bits.size()) : 0;
  LittleEndianWriter w;
  w.i32(0).i32(0).i32(-1).i32(-1);
  w.i32(target.left()).i32(target.top()).i32(target.width()).i32(target.height()).u32(rop);
  w.i32(0).i32(0);
  for (float value : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) w.u32(std::bit_cast<quint32>(value));
  w.u32(0).u32(0);
  w.u32(bitmap ? infoAt : 0).u32(infoSize).u32(bitmap ? infoAt + infoSize : 0).u32(bitsSize);
  if (stretch) w.i32(stretchedFrom.width()).i32(stretchedFrom.height());
  if (bitmap) w.bytes += bitmap->info + bitmap->bits;
  return emfRecord(stretch ? 77 : 76, w.bytes);
}

QImage drawn(const QByteArray& records) {
  return vxtest::drawMetafile(vxtest::makeEmfOf(100, 100, records));
}

void expectQuadrants(const QImage& image, QRect target, const std::vector<QRgb>& colours,
                     const std::string& what) {
  ASSERT_FALSE(image.isNull()) << what;
  const int qw = target.width() / 4, qh = target.height() / 4;
  const QPoint centres[] = {{target.left() + qw, target.top() + qh},
                            {target.right() - qw, target.top() + qh},
                            {target.left() + qw, target.bottom() - qh},
                            {target.right() - qw, target.bottom() - qh}};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(image.pixel(centres[i]), colours[i]) << what << " quadrant " << i;
}

TEST(ImagingMetafileBitmap, EveryDepthDrawsThroughEveryBlitRecord) {
  const QRect target(10, 20, 40, 40);
  for (const auto& [depth, bitmap] : quadrantBitmaps()) {
    // Five bits a channel widen as GDI widens them, to 0xF8 at most.
    const std::vector<QRgb> colours =
        depth == 1    ? std::vector<QRgb>{kRed, kGreen, kGreen, kRed}
        : depth == 16 ? std::vector<QRgb>{0xFFF80000, 0xFF00F800, 0xFF0000F8, 0xFFF8F8F8}
                      : std::vector<QRgb>{kRed, kGreen, kBlue, kWhite};
    const std::string name = std::to_string(depth) + " bits";
    expectQuadrants(drawn(stretchDiBits(target, QRect(0, 0, 2, 2), bitmap)), target, colours,
                    name + ", STRETCHDIBITS");
    expectQuadrants(drawn(bitBlt(target, &bitmap, kSrcCopy, QSize(2, 2))), target, colours,
                    name + ", STRETCHBLT");
    // WMF STRETCHDIB of the same packed bitmap.
    expectQuadrants(
        vxtest::drawMetafile(vxtest::makeWmfOf(
            100, 100, vxtest::wmfStretchedDib(0x0F43, target, {2, 2}, bitmap.info + bitmap.bits))),
        target, colours, name + ", WMF STRETCHDIB");
  }
  // BITBLT copies at the bitmap's size; around it the picture stays white.
  const Bitmap eightBit = quadrantBitmaps()[2].second;
  const QImage copied = drawn(bitBlt(QRect(30, 30, 2, 2), &eightBit, kSrcCopy));
  EXPECT_EQ(copied.pixel(30, 30), kRed);
  EXPECT_EQ(copied.pixel(31, 31), kWhite);
  EXPECT_EQ(copied.pixel(30, 31), kBlue);
  EXPECT_EQ(copied.pixel(32, 30), kWhite);
}

TEST(ImagingMetafileBitmap, SourceRectanglesMirroringAndTopDownRows) {
  const Bitmap bitmap = quadrantBitmaps()[4].second;  // 24 bits
  // STRETCHDIBITS counts a bottom-up bitmap's source rows from the bottom:
  // row 0 of the source rectangle is the blue and white row.
  const QImage bottomRow = drawn(stretchDiBits(QRect(0, 0, 40, 20), QRect(0, 0, 2, 1), bitmap));
  EXPECT_EQ(bottomRow.pixel(5, 5), kBlue);
  EXPECT_EQ(bottomRow.pixel(35, 5), kWhite);
  EXPECT_EQ(bottomRow.pixel(5, 25), kWhite);  // below the target
  // A top-down bitmap counts from the top.
  const QByteArray topDown = vxtest::packedDib(
      2, 24, {QByteArray("\0\0\xFF\0\xFF\0", 6), QByteArray("\xFF\0\0\xFF\xFF\xFF", 6)}, {}, true);
  const QImage topRow =
      drawn(stretchDiBits(QRect(0, 0, 40, 20), QRect(0, 0, 2, 1), split(topDown, 40)));
  EXPECT_EQ(topRow.pixel(5, 5), kRed);
  // A negative destination width mirrors left to right.
  const QRect mirrored(50, 10, -40, 40);
  expectQuadrants(drawn(stretchDiBits(mirrored, QRect(0, 0, 2, 2), bitmap)), QRect(10, 10, 40, 40),
                  {kGreen, kRed, kWhite, kBlue}, "mirrored");
}

TEST(ImagingMetafileBitmap, RasterOperationsCombineWithThePicture) {
  const Bitmap bitmap = quadrantBitmaps()[4].second;  // red, green / blue, white
  // Under the bitmap: a yellow rectangle.
  const QByteArray yellow = vxtest::emfBrush(0x00FFFF) +
                            emfRecord(43, QByteArray::fromHex("00000000000000006400000064000000"));
  struct Case {
    quint32 rop;
    std::vector<QRgb> colours;
  };
  for (const Case& c : {Case{kSrcCopy, {kRed, kGreen, kBlue, kWhite}},
                        Case{kSrcAnd, {kRed, kGreen, kBlack, kYellow}},
                        Case{kSrcPaint, {kYellow, kYellow, kWhite, kWhite}},
                        Case{kSrcInvert, {kGreen, kRed, kWhite, kBlue}}}) {
    const QRect target(10, 10, 40, 40);
    expectQuadrants(drawn(yellow + stretchDiBits(target, QRect(0, 0, 2, 2), bitmap, c.rop)), target,
                    c.colours, "rop " + std::to_string(c.rop));
  }
  // Blits without a bitmap: the brush, black, white, the inverted picture.
  const QRect box(20, 20, 20, 20);
  EXPECT_EQ(drawn(vxtest::emfBrush(0xFF0000) + bitBlt(box, nullptr, 0xF00021)).pixel(30, 30),
            kBlue);
  EXPECT_EQ(drawn(bitBlt(box, nullptr, 0x000042)).pixel(30, 30), kBlack);
  EXPECT_EQ(drawn(yellow + bitBlt(box, nullptr, 0xFF0062)).pixel(30, 30), kWhite);
  EXPECT_EQ(drawn(yellow + bitBlt(box, nullptr, 0x550009)).pixel(30, 30), kBlue);
  EXPECT_EQ(drawn(yellow + bitBlt(box, nullptr, 0x550009)).pixel(10, 10), kYellow);
}

TEST(ImagingMetafileBitmap, BrokenBitmapsDrawNothingAndHugeOnesAreRefused) {
  const Bitmap bitmap = quadrantBitmaps()[4].second;
  struct Case {
    const char* what;
    Bitmap broken;
  };
  Bitmap noBits{bitmap.info, {}};
  Bitmap depth7 = bitmap;
  depth7.info[14] = 7;
  Bitmap huge = bitmap;
  qToLittleEndian<qint32>(100000, huge.info.data() + 4);
  qToLittleEndian<qint32>(100000, huge.info.data() + 8);
  Bitmap shortHeader{bitmap.info.first(20), bitmap.bits};
  for (const Case& c : {Case{"no pixels", noBits}, Case{"7 bits", depth7},
                        Case{"100000 x 100000", huge}, Case{"short header", shortHeader}}) {
    const QImage image = drawn(stretchDiBits(QRect(10, 10, 40, 40), QRect(0, 0, 2, 2), c.broken));
    ASSERT_FALSE(image.isNull()) << c.what;
    EXPECT_EQ(vxtest::inkCount(image, [](QRgb p) { return p != 0xFFFFFFFF; }), 0) << c.what;
  }
  // Offsets past the record fail the picture.
  QByteArray past = stretchDiBits(QRect(10, 10, 40, 40), QRect(0, 0, 2, 2), bitmap);
  qToLittleEndian<quint32>(5000, past.data() + 56);
  EXPECT_TRUE(drawn(past).isNull());
}

}  // namespace
