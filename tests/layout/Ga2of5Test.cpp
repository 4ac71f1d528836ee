// Tga2of5: bar width rules, padding and check digit, length, drawing.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <limits>

#include "BarcodeReaders.h"
#include "layout/Ga2of5.h"

namespace {

using vx::Tga2of5;

// The image is as large as the control times mult, with fractions cut off, so bars, text and
// orientation have to be set before the call. The white fill matters because a new QImage has
// undefined pixels and the tests read the quiet zone as light.
QImage Paint(Tga2of5& code, double mult = 1) {
  const int w = int(code.width() * mult), h = int(code.height() * mult);
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(Qt::white);
  QPainter p(&image);
  code.Draw2of5(0, 0, p, mult);
  return image;
}

TEST(Ga2of5, InitialValuesAndLength) {
  Tga2of5 code;
  EXPECT_EQ(code.height(), 20);
  EXPECT_EQ(code.ThinBar(), 2);
  EXPECT_EQ(code.ThickBar(), 6);
  EXPECT_EQ(code.MaxSiffror(), 8);
  EXPECT_TRUE(code.NollUtfyll());
  EXPECT_TRUE(code.Check());
  EXPECT_TRUE(code.QuietZone());
  // 20 thin of quiet zone + (3 thin + 2 thick) per digit + 6 thin + thick.
  EXPECT_EQ(code.width(), 40 + 18 * 8 + 12 + 6);
  // Only the 40 pixels of quiet zone go: 202 becomes 162.
  code.setQuietZone(false);
  EXPECT_EQ(code.width(), 18 * 8 + 12 + 6);
}

TEST(Ga2of5, PaddingAndCheckDigitOfTheExample) {
  Tga2of5 code;
  code.setText(QStringLiteral("123"));
  // One of the eight places is kept for the check digit, so the padding stops at seven.
  EXPECT_EQ(code.Text(), QStringLiteral("0000123"));
  // Every second digit is doubled, beginning with the first: 1, 2, 3 give 2 + 2 + 6 = 10, so the
  // check digit is 0.
  EXPECT_EQ(code.DrawnDigits(), QStringLiteral("00001230"));
  code.setCheck(false);
  // Seven digits are an odd count, and the code draws digits in pairs, so a zero goes in front.
  EXPECT_EQ(code.DrawnDigits(), QStringLiteral("0000123").prepend(u'0'));
  code.setNollUtfyll(false);
  code.setText(QStringLiteral("12"));
  EXPECT_EQ(code.Text(), QStringLiteral("12"));
  code.setCheck(true);
  EXPECT_EQ(code.DrawnDigits(), QStringLiteral("0126"));  // 1 doubled + 2 = 4: check 6
}

TEST(Ga2of5, TooLongTextRaisesTheSwedishError) {
  Tga2of5 code;
  try {
    code.setText(QStringLiteral("123456789"));
    FAIL() << "no error";
  } catch (const vx::Ga2of5Error& e) {
    EXPECT_EQ(QString::fromStdString(e.what()),
              QStringLiteral("123456789 innehåller mer än 8 siffror!"));
  }
}

TEST(Ga2of5, MaxSiffrorRoundsUpToEvenAndCutsTheText) {
  Tga2of5 code;
  code.setNollUtfyll(false);
  code.setText(QStringLiteral("12345678"));
  // The count becomes 6 and the text loses its last two digits. The width follows the count: 40 +
  // 108 + 18 = 166.
  code.setMaxSiffror(5);
  EXPECT_EQ(code.MaxSiffror(), 6);
  EXPECT_EQ(code.Text(), QStringLiteral("123456"));
  EXPECT_EQ(code.width(), 40 + 18 * 6 + 18);
  code.setMaxSiffror(-3);
  EXPECT_EQ(code.MaxSiffror(), 0);
}

// A layout's dig, tic and tin may be any integers: a count beyond what a code
// can hold is refused before the padding makes a text of that length, and bar
// widths beyond the limit are ignored like widths below 1.
TEST(Ga2of5, HugeDigitCountsAndBarWidthsAreRefused) {
  Tga2of5 code;
  code.setMaxSiffror(Tga2of5::kMaxDigits);
  EXPECT_EQ(code.Text(), QString(Tga2of5::kMaxDigits - 1, u'0'));  // padded below the check digit
  for (int huge : {Tga2of5::kMaxDigits + 1, 1000000000, std::numeric_limits<int>::max()}) {
    // A refused count must leave both the old count and the padded text as they were.
    EXPECT_THROW(code.setMaxSiffror(huge), vx::Ga2of5Error) << huge;
    EXPECT_EQ(code.MaxSiffror(), Tga2of5::kMaxDigits) << huge;
    EXPECT_EQ(code.Text().size(), Tga2of5::kMaxDigits - 1) << huge;
  }
  code.setThickBar(Tga2of5::kMaxBarPixels);
  EXPECT_EQ(code.ThickBar(), Tga2of5::kMaxBarPixels);
  // Read only now, because setting the thick bar can raise the thin one to keep the ratio.
  const int thin = code.ThinBar();
  const int length = code.CodeLength();
  // Each digit has two thick bars, so even at both limits the length must exceed one thick bar per
  // digit.
  EXPECT_GT(length, Tga2of5::kMaxDigits * Tga2of5::kMaxBarPixels);
  for (int huge : {Tga2of5::kMaxBarPixels + 1, std::numeric_limits<int>::max()}) {
    code.setThinBar(huge);
    code.setThickBar(huge);
    EXPECT_EQ(code.ThinBar(), thin) << huge;
    EXPECT_EQ(code.ThickBar(), Tga2of5::kMaxBarPixels) << huge;
  }
  EXPECT_EQ(code.CodeLength(), length);
}

TEST(Ga2of5, BarWidthRulesKeepTheRatio) {
  // Each row starts from a new code with thin 2 and thick 6. Thick is held between about 2.2 and 3
  // times thin, though whole pixels can leave it slightly lower, as with 4 against 2.
  struct Case {
    bool thin;  // set ThinBar, else ThickBar
    int value;
    int thinAfter, thickAfter;
  } cases[] = {
      {true, 1, 1, 3},     // thick 6 > 3: cut to 3
      {true, 4, 4, 9},     // thick 6 < round(8.8) = 9: raised to 8 + 1
      {true, 0, 2, 6},     // ignored
      {false, 2, 2, 6},    // below 3: ignored
      {false, 12, 4, 12},  // 3 * 2 < 12: thin = 4
      {false, 4, 2, 4},    // 4 < 4.4: thin = ceil(40 / 22) = 2
  };
  for (const Case& c : cases) {
    Tga2of5 code;
    if (c.thin)
      code.setThinBar(c.value);
    else
      code.setThickBar(c.value);
    EXPECT_EQ(code.ThinBar(), c.thinAfter) << c.value;
    EXPECT_EQ(code.ThickBar(), c.thickAfter) << c.value;
    // The control has to follow each change of the bars with its own width.
    EXPECT_EQ(code.width(), code.CodeLength());
  }
}

TEST(Ga2of5, DrawsTheStandardPatternAfterTheQuietZone) {
  Tga2of5 code;
  code.setText(QStringLiteral("123"));
  const QImage image = Paint(code);
  const vxtest::Runs runs = vxtest::RunsAlong(image, false, 10);
  EXPECT_EQ(runs.front(), std::make_pair(false, 20));  // 10 thin bars
  const auto expected = vxtest::ZintRuns(BARCODE_C25INTER, "00001230");
  ASSERT_TRUE(expected);
  vxtest::Runs scaled;
  // The reference counts in modules, so a run of 1 is a thin bar of 2 pixels and a longer one a
  // thick bar of 6.
  for (const auto& r : *expected) scaled.push_back({r.first, r.second == 1 ? 2 : 6});
  EXPECT_EQ(vxtest::InnerRuns(runs), scaled);
}

TEST(Ga2of5, ZbarReadsTheDrawing) {
  VX_REQUIRE_TOOL("zbarimg");
  Tga2of5 code;
  code.setThinBar(3);
  code.setThickBar(9);
  // Resized after the bar widths, which set the width themselves; only the height is new here.
  code.resize(code.width(), 60);
  code.setText(QStringLiteral("123"));
  const QImage image = Paint(code, 2);
  EXPECT_EQ(code.drawWidth(), code.width() * 2);
  const auto decoded = vxtest::ZbarDecode(image);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, QStringLiteral("00001230"));
}

TEST(Ga2of5, VerticalCodesRunFromTheBottomUp) {
  Tga2of5 flat;
  flat.setText(QStringLiteral("42"));
  Tga2of5 upright;
  upright.setOrientation(vx::BarcodeOrientation::bcVertical);
  EXPECT_EQ(upright.size(), flat.size().transposed());
  upright.setText(QStringLiteral("42"));
  // In Qt's downward y axis, -90 degrees turns counterclockwise, which brings the left end of the
  // flat code to the bottom.
  EXPECT_EQ(Paint(upright), Paint(flat).transformed(QTransform().rotate(-90)));
}

TEST(Ga2of5, DrawEventFiresAlsoForAnEmptyText) {
  Tga2of5 code;
  // Without this the empty text would be padded with zeros and bars would be drawn.
  code.setNollUtfyll(false);
  int fired = 0;
  code.FOnBarCodeDraw = [&fired](Tga2of5&) { ++fired; };
  const QImage image = Paint(code);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(vxtest::InnerRuns(vxtest::RunsAlong(image, false, 5)).empty());
}

}  // namespace
