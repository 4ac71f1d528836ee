// DrawPackBarcode through libzint: symbology names, check digits, padding,
// angle, transparency, and decoding with zbarimg and dmtxread.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "BarcodeReaders.h"
#include "fixtures/TestPaths.h"
#include "layout/Barcodes.h"
#include "platform/Folders.h"

namespace {

// The fill matters because a new QImage has uninitialised pixels. The format matters too: QImage
// comparison takes the format into account, so a fresh Canvas can stand as the expected result
// only for other RGB888 bitmaps.
QImage Canvas(int w, int h, QColor colour = Qt::white) {
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(colour);
  return image;
}

// A null rect is swapped for the full image bounds before the call, so this helper never passes a
// null rectangle on. The painter is destroyed on return, which leaves the caller free to read or
// compare the pixels straight away.
bool Pack(const QString& text, const QString& params, QImage& image, QRect rect = QRect()) {
  QPainter p(&image);
  return vx::DrawPackBarcode(text, params, p, rect.isNull() ? image.rect() : rect);
}

// The decoded field is what the reader reports, so it includes added check digits, leading zeros
// and changed line ends, not just the input text.
struct PackCase {
  const char* text;
  const char* params;
  const char* decoded;
};

TEST(BarcodePack, ZbarReadsTheSymbologiesWithTheirCheckDigitsAndPadding) {
  VX_REQUIRE_TOOL("zbarimg");
  // Parameters are split by semicolons or tabs, and a bare name works as the type. The check
  // digits can be worked out by hand. Mod 43 for ABC: 10 + 11 + 12 = 33, which is X. For 12345
  // with 2:1, doubling from the right and adding digits gives 1 + 4 + 6 + 2 + 2 = 15, so 5; with
  // 3:1 the sum is 15 + 4 + 9 + 2 + 3 = 33, so 7. EAN-13 pads 123 to twelve digits, whose weighted
  // sum 9 + 2 + 3 = 14 gives 6.
  const PackCase cases[] = {
      {"Hello QR", "QrCode", "Hello QR"},
      {"line1\r\nline2", "Type=QRCode", "line1\rline2"},
      {"Turned", "Type=QRCode;Angle=90", "Turned"},
      {"ABC", "Type=Code 39", "ABC"},
      {"ABC", "Type=code39;Check=1", "ABCX"},  // the pack's own mod 43 check
      {"12345", "Type=Code 39\tCheck=1\tCheckType=Mod 10 2:1", "123455"},
      {"12345", "Type=Code 39;Check=1;CheckType=Mod 10 3:1", "123457"},
      {"12345", "Type=Code 39;Check=1;CheckType=other", "123456"},
      {"12A45", "Type=Code 39;Check=1;CheckType=Mod 10 2:1", "12A45"},  // no digit for a letter
      {"123", "Type=EAN-13", "0000000001236"},
      {"1234567", "Type=EAN-8", "12345670"},
      {"12345", "Type=Interleaved 2 of 5", "012345"},
      {"Code 128 text", "Type=Code 128", "Code 128 text"},
      {"0101234567890128", "Type=EAN-128", "0101234567890128"},
      {"[01]01234567890128", "Type=ean128", "0101234567890128"},
      {"01234567890", "Type=UPC-A", "0012345678905"},  // zbar reads UPC-A as EAN-13
  };
  for (const PackCase& c : cases) {
    QImage image = Canvas(600, 300);
    ASSERT_TRUE(Pack(QString::fromLatin1(c.text), QString::fromLatin1(c.params), image))
        << c.params;
    const auto decoded = vxtest::ZbarDecode(image);
    ASSERT_TRUE(decoded) << c.params;
    EXPECT_EQ(decoded->toStdString(), c.decoded) << c.params;
  }
}

// Kept apart from the zbarimg cases, so that a machine with just one of the two readers still runs
// the test it can.
TEST(BarcodePack, DmtxreadReadsThePacksDataMatrix) {
  VX_REQUIRE_TOOL("dmtxread");
  QImage image = Canvas(200, 200);
  ASSERT_TRUE(Pack(QStringLiteral("Pack matrix"), QStringLiteral("Type=DataMatrix"), image));
  const auto decoded = vxtest::DmtxDecode(image);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, QStringLiteral("Pack matrix"));
}

TEST(BarcodePack, WhiteIsTransparentAndTheCodeSitsInTheRectangle) {
  // On red, a painted white background or a blended edge pixel would show up as a third colour; on
  // a white canvas neither background nor transparency could be told apart.
  QImage image = Canvas(300, 300, Qt::red);
  ASSERT_TRUE(Pack(QStringLiteral("transparent"), QStringLiteral("QRCode"), image,
                   QRect(100, 50, 120, 120)));
  int black = 0, other = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (p == qRgb(0, 0, 0)) {
        ++black;
        EXPECT_TRUE(QRect(100, 50, 120, 120).contains(x, y)) << x << "," << y;
      } else if (p != qRgb(255, 0, 0)) {
        ++other;
      }
    }
  // Guards against a vacuous pass: with nothing drawn, the position and colour checks would hold
  // as well. The rectangle has 14400 pixels, so the bound is loose.
  EXPECT_GT(black, 1000);
  EXPECT_EQ(other, 0);
}

TEST(BarcodePack, QuarterTurnsExchangeTheBitmapsSides) {
  QImage flat = Canvas(400, 100);
  ASSERT_TRUE(Pack(QStringLiteral("ABC"), QStringLiteral("Type=Code 39"), flat));
  QImage turned = Canvas(100, 400);
  ASSERT_TRUE(Pack(QStringLiteral("ABC"), QStringLiteral("Type=Code 39;Angle=90"), turned));
  // The bars run across the width once turned: every row of the middle column
  // band is uniform.
  const vxtest::Runs column = vxtest::RunsAlong(turned, true, 50);
  // Both scans run along the 400 pixel side, through the middle of the 100 pixel one. Just the
  // number of bars and spaces is compared, so differences in margins or rounded widths do not
  // matter.
  const vxtest::Runs row = vxtest::RunsAlong(flat, false, 50);
  EXPECT_EQ(vxtest::InnerRuns(column).size(), vxtest::InnerRuns(row).size());
}

TEST(BarcodePack, UnknownTypeOrBadDataLeavesTheCanvasUnchanged) {
  for (const char* params : {"Type=Aztec", "Nothing", "Type=EAN-13"}) {
    QImage image = Canvas(100, 100, Qt::green);
    // Each case has a single cause of refusal: the unknown types get a plain digit, while the
    // valid EAN-13 gets letters it cannot encode.
    const QString text =
        QString::fromLatin1(params) == "Type=EAN-13" ? QStringLiteral("abc") : QStringLiteral("1");
    EXPECT_FALSE(Pack(text, QString::fromLatin1(params), image)) << params;
    EXPECT_EQ(image, Canvas(100, 100, Qt::green)) << params;
  }
}

// One text has to suit all the symbologies, hence digits only, and seven of them because EAN-8
// holds seven before its check digit.
TEST(BarcodePack, EverySymbologyNameDraws) {
  const char* names[] = {"Code 39",
                         "Code 128",
                         "DataMatrix",
                         "EAN-8",
                         "EAN-13",
                         "EAN-128",
                         "Interleaved 2 of 5",
                         "MSI Plessey",
                         "PDF417",
                         "QRCode",
                         "UPC",
                         "UPC-A",
                         "code39",
                         "ean128",
                         "code128",
                         "interleaved2of5",
                         "plessey",
                         "datamatrix",
                         "Code 93",
                         "Codabar",
                         "PostNet",
                         "QRCODE"};
  for (const char* name : names) {
    QImage image = Canvas(300, 120);
    EXPECT_TRUE(Pack(QStringLiteral("1234567"), QString::fromLatin1(name), image)) << name;
    // The return value alone would not show that any pixel was touched.
    EXPECT_NE(image, Canvas(300, 120)) << name;
  }
}

TEST(BarcodePack, EmptyRectangleUsesTheWholeCanvas) {
  QImage image = Canvas(150, 150);
  // The painter is made here because Pack would replace the null rectangle before DrawPackBarcode
  // saw it. It outlives the call, so it is ended by hand before the image is read.
  QPainter p(&image);
  ASSERT_TRUE(vx::DrawPackBarcode(QStringLiteral("whole"), QStringLiteral("QRCode"), p, QRect()));
  p.end();
  EXPECT_NE(image, Canvas(150, 150));
}

TEST(BarcodePack, RenderBarcodeBitmapDispatchesByCode) {
  VX_REQUIRE_TOOL("zbarimg");
  vx::ScopedModuleFolder folder(vxtest::moduleDir());
  // The hex escape ends before z because z is not a hex digit; a letter from a to f there would be
  // taken into the escape.
  const QImage qr =
      vx::RenderBarcodeBitmap(QStringLiteral("a\xffz"), vx::kBarcodeQrCode, 0, QSize(200, 200));
  EXPECT_EQ(qr.format(), QImage::Format_RGB888);
  // U+00FF becomes CR LF, which the pack turns into CR.
  EXPECT_EQ(vxtest::ZbarDecode(qr).value_or(QString()), QStringLiteral("a\rz"));
  const QImage linear =
      vx::RenderBarcodeBitmap(QStringLiteral("CODE"), vx::kBarcodeCode39, 0, QSize(400, 60));
  // A failed decode turns into an empty string, which fails the comparison instead of
  // dereferencing an empty optional.
  EXPECT_EQ(vxtest::ZbarDecode(linear).value_or(QString()), QStringLiteral("CODE"));
  const QImage file =
      vx::RenderBarcodeBitmap(QStringLiteral("CODE"), vx::kBarcodeFile, 0, QSize(40, 40));
  // The file code yields a white bitmap of the requested size, not a null image.
  EXPECT_EQ(file, Canvas(40, 40));
  QImage matrix =
      vx::RenderBarcodeBitmap(QStringLiteral("12"), vx::kBarcodeDataMatrix, 0, QSize(60, 60));
  EXPECT_NE(matrix, Canvas(60, 60));
}

TEST(BarcodePack, RenderBarcodeBitmapRefusesEmptyAndHugeBoxes) {
  // The height of 40 is valid in the first two sizes, so the zero or negative width alone causes
  // the refusal. The last would need about 30 GB at three bytes per pixel.
  for (const QSize size : {QSize(0, 40), QSize(-5, 40), QSize(100000, 100000)}) {
    EXPECT_TRUE(
        vx::RenderBarcodeBitmap(QStringLiteral("CODE"), vx::kBarcodeCode39, 0, size).isNull())
        << size.width() << "x" << size.height();
  }
}

}  // namespace
