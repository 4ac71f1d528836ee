/*
 * Draws digits as an interleaved 2 of 5 barcode in a widget whose length follows the bar widths,
 * the quiet zone and the digit limit. Setters that change one of these go through UpdateLength;
 * setText only pads and repaints. Draw2of5 first fixes the scaled sizes with ScaleDrawSizes, then
 * takes the digits in pairs, the first of a pair in the bars and the second in the spaces between
 * them.
 */
#include "layout/Ga2of5.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vx {
namespace {

// Indexed by digit. Each pattern has two wide and three narrow elements, which CodeLength relies
// on.
constexpr const char* kPatterns[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                     "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};

int RoundHalfEven(double v) { return int(std::nearbyint(v)); }

const char* PatternOf(QChar c) {
  return c >= u'0' && c <= u'9' ? kPatterns[c.unicode() - '0'] : "nnnnn";
}

// Luhn from the left: the first digit and every other one after it doubled.
QString CheckDigitFromLeft(const QString& digits) {
  int sum = 0;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    int d = digits[i].isDigit() ? digits[i].digitValue() : 0;
    // Subtracting 9 adds the two digits of the doubled value: 7 gives 14, then 5. For "1234" the
    // sum is 2 + 2 + 6 + 4 = 14, so the check digit is 6.
    if (i % 2 == 0) d = d * 2 >= 10 ? d * 2 - 9 : d * 2;
    sum += d;
  }
  return QString::number((10 - sum % 10) % 10);
}

}  // namespace

Tga2of5::Tga2of5(QWidget* owner) : QWidget(owner) {
  resize(width(), 20);
  UpdateLength();
}

Tga2of5::~Tga2of5() = default;

void Tga2of5::Assign(const Tga2of5& source) {
  FOrientation = source.FOrientation;
  FThinBar = source.FThinBar;
  FThickBar = source.FThickBar;
  FMaxSiffror = source.FMaxSiffror;
  FNollUtfyll = source.FNollUtfyll;
  FCheck = source.FCheck;
  FQuietZone = source.FQuietZone;
  FText = source.FText;
  FOnBarCodeDraw = source.FOnBarCodeDraw;
  // The fields were set without their setters, so the length is worked out once, after the
  // geometry is copied. Design mode is not copied.
  setGeometry(source.geometry());
  UpdateLength();
}

void Tga2of5::setOrientation(BarcodeOrientation value) {
  if (value == FOrientation) return;
  FOrientation = value;
  // Swapping the sides keeps the code's length along its new direction.
  resize(height(), width());
  update();
}

void Tga2of5::setThinBar(int value) {
  if (value <= 0 || value > kMaxBarPixels || value == FThinBar) return;
  FThinBar = value;
  // The thick bar follows the thin one: thin 2 cuts a thick bar of 9 to 6, and thin 3 raises one
  // of 5 to 7.
  if (FThickBar > 3 * value) FThickBar = 3 * value;
  if (FThickBar < RoundHalfEven(2.2 * value)) FThickBar = int(2.2 * value) + 1;
  UpdateLength();
}

void Tga2of5::setThickBar(int value) {
  if (value < 3 || value > kMaxBarPixels || value == FThickBar) return;
  FThickBar = value;
  // Here the thin bar gives way instead. The division rounds up: thick 10 with thin 3 makes thin
  // 4, since three times 3 is too little.
  if (3 * FThinBar < value) FThinBar = (value + 2) / 3;
  if (value < 2.2 * FThinBar) FThinBar = (value * 10 + 21) / 22;
  UpdateLength();
}

void Tga2of5::setMaxSiffror(int value) {
  if (value > kMaxDigits)
    throw Ga2of5Error(QStringLiteral("a 2 of 5 code holds at most %1 digits, not %2")
                          .arg(kMaxDigits)
                          .arg(value)
                          .toStdString());
  value = std::max(value, 0);
  // Digits are coded in pairs, so an odd limit goes up by one: 7 becomes 8. Text beyond the limit
  // is then cut from the right.
  FMaxSiffror = value + value % 2;
  FText = FText.left(FMaxSiffror);
  PadText();
  UpdateLength();
}

void Tga2of5::setText(const QString& value) {
  // Thrown before anything is stored, so the old text stays. Only the length is tested, not
  // whether the characters are digits.
  if (value.size() > FMaxSiffror)
    throw Ga2of5Error(QStringLiteral("%1 innehåller mer än %2 siffror!")
                          .arg(value)
                          .arg(FMaxSiffror)
                          .toStdString());
  FText = value;
  PadText();
  update();
}

void Tga2of5::setNollUtfyll(bool value) {
  if (value == FNollUtfyll) return;
  FNollUtfyll = value;
  PadText();
  update();
}

void Tga2of5::setCheck(bool value) {
  if (value == FCheck) return;
  FCheck = value;
  update();
}

void Tga2of5::setQuietZone(bool value) {
  if (value == FQuietZone) return;
  FQuietZone = value;
  UpdateLength();
}

void Tga2of5::setDesignMode(bool value) {
  FDesignMode = value;
  update();
}

void Tga2of5::PadText() {
  if (!FNollUtfyll) return;
  // One place is left for the check digit: with a limit of 8, "123" becomes "0000123".
  const int target = FCheck ? FMaxSiffror - 1 : FMaxSiffror;
  if (FText.size() < target) FText = FText.rightJustified(target, u'0');
}

int Tga2of5::CodeLength() const {
  // Quiet zones of 10 thin bars at both ends, the digits, then the start and stop marks. Thin 1,
  // thick 3, 8 digits and quiet zones give 20 + 72 + 6 + 3 = 101. The limit counts, not the
  // current text.
  return (FQuietZone ? 20 * FThinBar : 0) + (3 * FThinBar + 2 * FThickBar) * FMaxSiffror +
         6 * FThinBar + FThickBar;
}

void Tga2of5::UpdateLength() {
  if (FOrientation == BarcodeOrientation::bcHorizontal)
    resize(CodeLength(), height());
  else
    resize(width(), CodeLength());
  update();
}

QString Tga2of5::DrawnDigits() const {
  QString digits = FText;
  // The check digit is worked out before the leading zero is added, because its doubling counts
  // from the left. Without a check digit "123" is drawn as "0123".
  if (FCheck) digits += CheckDigitFromLeft(digits);
  if (digits.size() % 2) digits.prepend(u'0');
  return digits;
}

void Tga2of5::ScaleDrawSizes(double mult) {
  FdrawThinBar = FThinBar;
  FdrawThickBar = FThickBar;
  FdrawWidth = width();
  FdrawHeight = height();
  if (mult == 1) return;
  // The factor is rounded to tenths. The clamp keeps the bars distinguishable when small: thin 2
  // and thick 5 at 0.5 give 1 and 2, and the thick bar is raised to 3.
  const double f = std::nearbyint(mult * 10) / 10;
  FdrawThinBar = std::max(1, RoundHalfEven(FThinBar * f));
  FdrawThickBar = std::clamp(RoundHalfEven(FThickBar * f), int(std::ceil(2.2 * FdrawThinBar)),
                             3 * FdrawThinBar);
  FdrawWidth = RoundHalfEven(width() * f);
  FdrawHeight = RoundHalfEven(height() * f);
}

void Tga2of5::Draw2of5(int atLeft, int atTop, QPainter& yta, double mult) {
  // Runs before the text and sizes are read, so what it sets still counts for this drawing.
  if (FOnBarCodeDraw) FOnBarCodeDraw(*this);
  if (FText.isEmpty()) return;
  ScaleDrawSizes(mult);
  const bool horizontal = FOrientation == BarcodeOrientation::bcHorizontal;
  int pos = FQuietZone ? 10 * FdrawThinBar : 0;
  yta.save();
  yta.setPen(QPen(Qt::black, 1));
  yta.setBrush(Qt::black);
  // Spaces only move pos on. A vertical code runs from the bottom up: with height 100, a bar 3
  // wide at pos 10 starts at y 87.
  auto element = [&](bool bar, bool wide) {
    const int w = wide ? FdrawThickBar : FdrawThinBar;
    if (bar) {
      if (horizontal)
        yta.fillRect(atLeft + pos, atTop, w, FdrawHeight, Qt::black);
      else
        yta.fillRect(atLeft, atTop + FdrawHeight - pos - w, FdrawWidth, w, Qt::black);
    }
    pos += w;
  };
  // Start mark: narrow bar, space, bar, space.
  for (int i = 0; i < 4; ++i) element(i % 2 == 0, false);
  const QString digits = DrawnDigits();
  for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
    const char* bars = PatternOf(digits[i]);
    const char* spaces = PatternOf(digits[i + 1]);
    for (int k = 0; k < 5; ++k) {
      element(true, bars[k] == 'w');
      element(false, spaces[k] == 'w');
    }
  }
  // Stop mark: wide bar, narrow space, narrow bar.
  element(true, true);
  element(false, false);
  element(true, false);
  yta.restore();
}

void Tga2of5::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Draw2of5(0, 0, painter, 1);
  if (FDesignMode) {
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    // One less in width and height, as the pen would otherwise draw the right and bottom edges
    // outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

}  // namespace vx
