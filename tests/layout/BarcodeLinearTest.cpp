// The linear codes drawn pixel by pixel: element patterns against the
// standards (through zint's module patterns), units, quiet zones, angles, and
// decoding with zbarimg.

#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>
#include <algorithm>
#include <climits>
#include <numeric>

#include "BarcodeReaders.h"
#include "layout/Barcodes.h"
#include "layout/LinearBarcodes.h"

namespace {

using vx::BarElement;
using vx::LinearCode;
using vxtest::Runs;

QImage White(int w, int h) {
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(Qt::white);
  return image;
}

QImage Drawn(const QString& text, int code, int angle, int w, int h) {
  QImage image = White(w, h);
  vx::DrawBarcode(text, code, angle, image);
  return image;
}

// The layout's bars and spaces as runs, widths divided by unit (white quiet
// elements merged with the neighbouring spaces).
Runs LayoutRuns(const LinearCode& code, double unit) {
  Runs runs;
  for (const BarElement& e : code.elements) {
    const int w = int(e.width / unit + 0.5);
    if (!runs.empty() && runs.back().first == e.bar)
      runs.back().second += w;
    else
      runs.push_back({e.bar, w});
  }
  return vxtest::InnerRuns(runs);
}

// Narrow/wide classes of runs: 1 for the narrowest width, 2 for anything wider.
Runs Classes(const Runs& runs) {
  int narrow = INT_MAX;
  for (const auto& r : runs) narrow = std::min(narrow, r.second);
  Runs out;
  for (const auto& r : runs) out.push_back({r.first, r.second > narrow ? 2 : 1});
  return out;
}

TEST(BarcodeLinear, Code39PatternsMatchTheStandardForEveryCharacter) {
  const QString all = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
  for (QChar c : all) {
    const LinearCode code = vx::Code39Layout(QString(c));
    const auto expected = vxtest::ZintRuns(BARCODE_CODE39, QString(c).toLatin1());
    ASSERT_TRUE(expected) << c.toLatin1();
    EXPECT_EQ(Classes(LayoutRuns(code, 1)), Classes(*expected)) << "character " << c.toLatin1();
  }
}

TEST(BarcodeLinear, Code39OfAbcIsUpperCaseBetweenStarsWithOneCharacterQuietZones) {
  const LinearCode lower = vx::Code39Layout(QStringLiteral("abc"));
  const LinearCode upper = vx::Code39Layout(QStringLiteral("ABC"));
  EXPECT_EQ(LayoutRuns(lower, 1), LayoutRuns(upper, 1));
  EXPECT_EQ(lower.totalUnits, 29 * 3 + 116);
  // u = 4 pixels: narrow 8, wide 20, one character (29u) of quiet zone each side.
  const QImage image = Drawn(QStringLiteral("abc"), vx::kBarcodeCode39, 0, 812, 60);
  const Runs runs = vxtest::RunsAlong(image, false, 30);
  ASSERT_FALSE(runs.front().first);
  EXPECT_EQ(runs.front().second, 116);
  // The last character's gap (8 pixels) is followed by the right quiet zone.
  EXPECT_EQ(runs.back().second, 116 + 8);
  EXPECT_EQ(Classes(vxtest::InnerRuns(runs)), Classes(*vxtest::ZintRuns(BARCODE_CODE39, "ABC")));
}

TEST(BarcodeLinear, Code39UnknownCharacterIsNineNarrowElements) {
  const LinearCode code = vx::Code39Layout(QStringLiteral("a_"));
  // Start, A, the unknown "_", stop: ten elements each.
  ASSERT_EQ(code.elements.size(), 40u);
  for (int i = 20; i < 29; ++i) EXPECT_EQ(code.elements[i].width, 2) << i;
}

TEST(BarcodeLinear, Interleaved2of5OddTextGetsLeadingZero) {
  const LinearCode odd = vx::Interleaved2of5Layout(QStringLiteral("123"));
  const LinearCode even = vx::Interleaved2of5Layout(QStringLiteral("0123"));
  EXPECT_EQ(LayoutRuns(odd, 1), LayoutRuns(even, 1));
  EXPECT_EQ(odd.totalUnits, 20 * 4 + 40);
  EXPECT_EQ(odd.startUnits, 8);
  const auto expected = vxtest::ZintRuns(BARCODE_C25INTER, "0123");
  ASSERT_TRUE(expected);
  EXPECT_EQ(Classes(LayoutRuns(odd, 1)), Classes(*expected));
}

TEST(BarcodeLinear, Code128SymbolsFollowTheCodeSetRules) {
  struct Case {
    const char* text;
    bool ean;
    std::vector<int> symbols;  // without the check character
  } cases[] = {
      {"1234", false, {105, 12, 34}},
      {"AB", false, {104, 33, 34}},
      {"ab", false, {104, 65, 66}},
      {"A\tb", false, {103, 33, 73, 98, 66}},        // control before lower case: A, shift
      {"a\tb", false, {104, 65, 98, 73, 66}},        // lower case first: B, shift
      {"X12345", false, {104, 56, 17, 99, 23, 45}},  // odd run: one digit in B first
      {"123456X", false, {105, 12, 34, 56, 100, 56}},
      {"1234", true, {105, 102, 12, 34}},
      {"AB", true, {104, 102, 33, 34}},
      {"\xe9", false, {104, 100, 73}},  // Latin-1 through FNC4
      // Leaving C again looks ahead anew: A for the control, later B for "a".
      {"1234\tx1234ab", false, {105, 12, 34, 101, 73, 98, 88, 99, 12, 34, 100, 65, 66}},
      {"1234A1234B\t", false, {105, 12, 34, 101, 33, 99, 12, 34, 101, 34, 73}},
  };
  for (const Case& c : cases) {
    std::vector<int> got = vx::Code128Symbols(QString::fromLatin1(c.text), c.ean);
    ASSERT_FALSE(got.empty());
    int sum = got[0];
    for (size_t i = 1; i + 1 < got.size(); ++i) sum += int(i) * got[i];
    EXPECT_EQ(got.back(), sum % 103) << c.text;
    got.pop_back();
    EXPECT_EQ(got, c.symbols) << c.text;
  }
}

// Values padded to the layout bound: a digit run and a text that changes code
// sets at every fifth character, each 100000 characters long.
TEST(BarcodeLinear, Code128EncodesLongRunsAndManySetChangesWhole) {
  const std::vector<int> digits = vx::Code128Symbols(QString(100000, u'7'), false);
  ASSERT_EQ(digits.size(), 1 + 50000 + 1u);
  EXPECT_EQ(digits[0], 105);
  EXPECT_EQ(digits[50000], 77);
  const std::vector<int> changes =
      vx::Code128Symbols(QStringLiteral("1234A").repeated(20000), false);
  ASSERT_EQ(changes.size(), 5 * 20000 + 1u);
  const std::vector<int> lastRound(changes.end() - 6, changes.end() - 1);
  EXPECT_EQ(lastRound, (std::vector<int>{99, 12, 34, 100, 33}));
}

TEST(BarcodeLinear, Code128PatternsHaveElevenModulesAndMatchZint) {
  for (int v = 0; v < 106; ++v) {
    int sum = 0;
    for (const char* p = vx::Code128Pattern(v); *p; ++p) sum += *p - '0';
    EXPECT_EQ(sum, 11) << v;
  }
  int compared = 0;
  for (const char* text : {"Hello World", "1234567890", "Ab12345cd"}) {
    const auto expected = vxtest::ZintRuns(BARCODE_CODE128, text);
    ASSERT_TRUE(expected);
    const LinearCode code = vx::Code128Layout(QString::fromLatin1(text), false);
    // zint may choose other code sets; the stop pattern and the length in
    // modules of equally encoded texts must agree.
    if (vx::Code128Symbols(QString::fromLatin1(text), false).size() * 11 + 13 ==
        size_t(std::accumulate(expected->begin(), expected->end(), 0,
                               [](int a, const auto& r) { return a + r.second; }))) {
      EXPECT_EQ(LayoutRuns(code, 1), *expected) << text;
      ++compared;
    }
  }
  EXPECT_GE(compared, 2);
}

TEST(BarcodeLinear, Code128FitsTheBoxWithBothQuietZones) {
  // The symbol of 11 characters in code set B: 14 symbol characters and the
  // stop, 11n + 22 modules would cut the check and stop characters off.
  const QString text = QStringLiteral("Hello World");
  const LinearCode code = vx::Code128Layout(text, false);
  const double modules = 11.0 * 13 + 13;  // start, 11 data, check; stop
  EXPECT_EQ(code.totalUnits, modules + 22);
  const QImage image = Drawn(text, vx::kBarcodeCode128, 0, int(code.totalUnits) * 3, 40);
  const Runs runs = vxtest::RunsAlong(image, false, 20);
  EXPECT_EQ(runs.front().second, 33);
  EXPECT_EQ(runs.back().second, 33);
}

TEST(BarcodeLinear, PlesseyBitsStartCharacterAndTermination) {
  const LinearCode code = vx::PlesseyLayout(QStringLiteral("1a"));
  // Start digit B (1101, least significant bit first), then 1 (1000), A (0101).
  const int bits[] = {1, 1, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1};
  ASSERT_EQ(code.elements.size(), 12 * 3 + 16u);
  for (int i = 0; i < 12; ++i) {
    const BarElement* e = &code.elements[3 * i];
    EXPECT_TRUE(e[0].bar);
    EXPECT_EQ(e[0].width, bits[i] ? 7 : 2) << i;
    EXPECT_EQ(e[1].width, bits[i] ? 2 : 7) << i;
    EXPECT_FALSE(e[1].bar || e[2].bar);
    EXPECT_EQ(e[2].width, 2);
  }
  double termination = 0;
  for (size_t i = 36; i < code.elements.size(); ++i) termination += code.elements[i].width;
  EXPECT_EQ(termination, 67);
  EXPECT_EQ(code.totalUnits, 36 * 2 + 252);
}

TEST(BarcodeLinear, PlesseyLongTextStillFitsTheBox) {
  const QString text(30, u'F');
  const LinearCode code = vx::PlesseyLayout(text);
  double drawn = code.startUnits;
  for (const BarElement& e : code.elements) drawn += e.width;
  EXPECT_LT(drawn, code.totalUnits);
  const QImage image = Drawn(text, vx::kBarcodePlessey, 0, 2000, 10);
  EXPECT_FALSE(vxtest::RunsAlong(image, false, 5).back().first);
}

TEST(BarcodeLinear, ElementsAreRoundedLinesAtRoundedPositions) {
  // u = 1.5: a narrow element is round(3) = 3 lines, a wide one round(7.5) = 8
  // (ties to even), the first bar at round(8 * 1.5) = 12.
  const LinearCode code = vx::Interleaved2of5Layout(QStringLiteral("00"));
  const int width = int(code.totalUnits * 1.5);
  const QImage image = Drawn(QStringLiteral("00"), vx::kBarcodeInterleaved2of5, 0, width, 4);
  const Runs runs = vxtest::RunsAlong(image, false, 0);
  EXPECT_EQ(runs[0], std::make_pair(false, 12));
  EXPECT_EQ(runs[1], std::make_pair(true, 3));
  // "00": NNWWN bars and spaces; the third bar is wide: 10.5 + ... rounded.
  int wideBars = 0;
  for (const auto& r : runs)
    if (r.first && r.second == 10) ++wideBars;  // wide = 7 * 1.5 = 10.5 -> 10
  EXPECT_EQ(wideBars, 3);                       // two in the digit, one in the stop
}

TEST(BarcodeLinear, AnglesTurnTheDrawing) {
  const QString text = QStringLiteral("CODE39");
  const QImage flat = Drawn(text, vx::kBarcodeCode39, 0, 400, 50);
  EXPECT_EQ(Drawn(text, vx::kBarcodeCode39, 180, 400, 50), flat.mirrored(true, false));
  const QImage down = Drawn(text, vx::kBarcodeCode39, 90, 50, 400);
  EXPECT_EQ(down, flat.transformed(QTransform().rotate(90)).mirrored(true, false));
  const QImage up = Drawn(text, vx::kBarcodeCode39, 270, 50, 400);
  EXPECT_EQ(up, down.mirrored(false, true));
}

TEST(BarcodeLinear, OtherCodesDrawNothing) {
  for (int code : {5, 9, 21, -1}) {
    const QImage image = Drawn(QStringLiteral("123"), code, 0, 100, 20);
    EXPECT_EQ(image, White(100, 20)) << code;
  }
  QImage empty;
  vx::DrawBarcode(QStringLiteral("1"), 0, 0, empty);  // no crash on a null bitmap
}

TEST(BarcodeLinear, SymbologyNamesMapToCodes) {
  EXPECT_EQ(vx::BarcodeCodeFromName(QStringLiteral("EAN128")), 2);
  EXPECT_EQ(vx::BarcodeCodeFromName(QStringLiteral("code128")), 3);
  EXPECT_EQ(vx::BarcodeCodeFromName(QStringLiteral("Interleaved2of5")), 1);
  EXPECT_EQ(vx::BarcodeCodeFromName(QStringLiteral("qrcode")), 21);
  EXPECT_EQ(vx::BarcodeCodeFromName(QStringLiteral("plessey")), 4);
  EXPECT_EQ(vx::BarcodeCodeFromName(QStringLiteral("DataMatrix")), 5);
  EXPECT_EQ(vx::BarcodeCodeFromName(QStringLiteral("barcodefile")), 0);
  EXPECT_EQ(vx::BarcodeCodeFromName(QStringLiteral("barcodefile"), true), 9);
  EXPECT_EQ(vx::BarcodeCodeFromName(QStringLiteral("code39")), 0);
  EXPECT_EQ(vx::BarcodeCodeFromName(QString()), 0);
}

struct DecodeCase {
  const char* text;
  int code;
  int angle;
  const char* expected;
};

TEST(BarcodeLinear, ZbarReadsEveryLinearCodeBack) {
  VX_REQUIRE_TOOL("zbarimg");
  const DecodeCase cases[] = {
      {"abc", vx::kBarcodeCode39, 0, "ABC"},
      {"VX-2.04", vx::kBarcodeCode39, 90, "VX-2.04"},
      {"123", vx::kBarcodeInterleaved2of5, 0, "0123"},
      {"9876543210", vx::kBarcodeInterleaved2of5, 270, "9876543210"},
      {"Hello World", vx::kBarcodeCode128, 0, "Hello World"},
      {"12345678", vx::kBarcodeCode128, 180, "12345678"},
      {"Ab1234567cd", vx::kBarcodeCode128, 0, "Ab1234567cd"},
      {"0101234567890128", vx::kBarcodeEan128, 0, "0101234567890128"},
  };
  for (const DecodeCase& c : cases) {
    const bool vertical = c.angle == 90 || c.angle == 270;
    const QImage image = Drawn(QString::fromLatin1(c.text), c.code, c.angle, vertical ? 80 : 900,
                               vertical ? 900 : 80);
    const auto decoded = vxtest::ZbarDecode(image);
    ASSERT_TRUE(decoded) << c.text;
    EXPECT_EQ(decoded->toStdString(), c.expected) << c.text;
  }
}

}  // namespace
