// Fitting labels and pictures to their boxes after a new value.

#include <QFontInfo>
#include <QFontMetrics>
#include <cmath>

#include "layout/Garotate.h"
#include "layout/LayoutData.h"
#include "layout/LayoutImage.h"
#include "layout/LayoutPanel.h"
#include "layout/LayoutPictures.h"
#include "layout/LayoutReader.h"
#include "util/lumutils.h"

namespace vx {
namespace {

const QString kRealFontHeight = QStringLiteral("RealFontHeight");
const QString kLastTextLen = QStringLiteral("LastTextLen");

int RoundHalfEven(double v) { return int(std::nearbyint(v)); }

bool Upright(const TgaRotateLabel& label) {
  return label.Angle() == ang90 || label.Angle() == ang270;
}

// Font heights as the original kept them: negative character heights.
int FontHeight(const TgaRotateLabel& label) { return -QFontInfo(label.font()).pixelSize(); }

void SetFontHeight(TgaRotateLabel& label, int height) {
  QFont font = label.font();
  // Heights are negative, so -13 sets 13 pixels; zero or a positive height ends up as 1 pixel.
  font.setPixelSize(std::max(1, -height));
  label.SetLabelFont(font);
}

int TextWidth(const TgaRotateLabel& label) {
  return QFontMetrics(label.font()).horizontalAdvance(label.Caption());
}

// A closing line break does not start another line: "a\r\nb\r\n" counts 2, and an empty text
// counts 1.
int LineCount(const QString& text) {
  QString t = text;
  if (t.endsWith(QLatin1String("\r\n"))) t.chop(2);
  return int(t.count(QLatin1String("\r\n"))) + 1;
}

}  // namespace

// Shrinks the font until the caption fits along its reading direction. The label's record keeps
// the height from before the first shrinking and the length of the caption it was shrunk for, so
// that a later, shorter caption is measured at the full height again.
void FitFontToWidth(TgaRotateLabel& label) {
  QString record = controlRecord(&label);
  if (HasKey(kRealFontHeight, record)) {
    // With -1 as the last length no caption counts as shorter, and the font stays as it is.
    const int lastLength = GetIntValue(kLastTextLen, record, -1);
    if (label.Caption().size() < lastLength) {
      SetFontHeight(label, GetIntValue(kRealFontHeight, record, FontHeight(label)));
      record = SetValue(kRealFontHeight, QString(), record);
    }
  }
  const int avail = Upright(label) ? label.height() : label.width();
  const int w = TextWidth(label);
  if (w <= avail || avail <= 0) {
    setControlRecord(&label, record);
    return;
  }
  label.SetLayout(LabelLayout::Center);
  // Stored before the font changes, as FontHeight reads the current font. A height already
  // recorded is kept, so repeated shrinking does not replace it with a smaller one.
  if (!HasKey(kRealFontHeight, record))
    record = SetIntValue(kRealFontHeight, FontHeight(label), record);
  record = SetIntValue(kLastTextLen, label.Caption().size(), record);
  setControlRecord(&label, record);
  const double ratio = double(w) / avail;
  // A text of 150 in a space of 100 gives 1.5, and -20 / 1.5 = -13.3 rounds up to -13, the smaller
  // font. Adding 1 below shrinks it further, by at most three pixels, because text width does not
  // follow the font size exactly.
  SetFontHeight(label, int(std::ceil(FontHeight(label) / ratio)));
  for (int i = 0; i < 3 && TextWidth(label) > avail; ++i)
    SetFontHeight(label, FontHeight(label) + 1);
}

// Resizes the label across its lines so that the first line stays in place while others are added
// on the side where the painting stacks them.
void FitLabelToLines(TgaRotateLabel& label, const QString& text) {
  const int h = label.GetTxHeight();
  const int s = LineCount(text) * h;
  const QString record = controlRecord(&label);
  switch (label.Angle()) {
    case ang0:
      if (s != label.height()) label.resize(label.width(), s);
      break;
    case ang180:
      // Lines stack upwards, so the bottom edge is held: a recorded top of 50, a line height of 10
      // and 3 lines give 50 + 10 - 30 = 30, with the bottom still at 60. Starting from the record
      // keeps repeated calls from drifting.
      if (s != label.height())
        label.setGeometry(label.x(),
                          LayoutToPixels(GetRecordValue(QStringLiteral("top"), record)) + h - s,
                          label.width(), s);
      break;
    case ang90:
      if (s != label.width()) label.resize(s, label.height());
      break;
    case ang270:
      // The same with the right edge held, as lines stack to the left.
      if (s != label.width())
        label.setGeometry(LayoutToPixels(GetRecordValue(QStringLiteral("lft"), record)) + h - s,
                          label.y(), s, label.height());
      break;
  }
}

// Places the label next to the text of the nearest earlier text label in its group. It uses that
// label's current position and caption, so the predecessor must be filled and placed first.
void ChainGroupLabel(TgaRotateLabel& label, LayoutPanel& panel) {
  const QString record = controlRecord(&label);
  const bool right =
      EqualsNoCase(GetRecordValue(QStringLiteral("ali"), record), QStringLiteral("right"));
  if (right) label.SetAlignment(LabelAlignment::Right);
  const QString group = GetRecordValue(QStringLiteral("grp"), record);
  TgaRotateLabel* predecessor = nullptr;
  for (QWidget* control : panel.ownedControls()) {
    // Later controls do not count, and the last match before the label wins.
    if (control == &label) break;
    auto* other = qobject_cast<TgaRotateLabel*>(control);
    if (!other) continue;
    const QString otherRecord = controlRecord(other);
    const QString typ = GetRecordValue(QStringLiteral("typ"), otherRecord);
    if ((EqualsNoCase(typ, QStringLiteral("dtx")) || EqualsNoCase(typ, QStringLiteral("ftx"))) &&
        GetRecordValue(QStringLiteral("grp"), otherRecord) == group)
      predecessor = other;
  }
  if (!predecessor) return;
  // With the predecessor at x 200, 100 wide and its text 40 wide, a left-aligned label moves to
  // 240. A right-aligned one 80 wide moves to 200 + 100 - 40 - 80 = 180 and ends where that text
  // begins.
  const int w = TextWidth(*predecessor);
  const int left =
      right ? predecessor->x() + predecessor->width() - w - label.width() : predecessor->x() + w;
  label.move(left, label.y());
}

// Computes the box from the record rather than the current geometry, so it can be repeated for
// each new picture. With rotated set, only the measured size is transposed; the picture itself is
// not turned here.
void FitPictureInBox(LayoutImage& image, bool rotated) {
  const QString record = controlRecord(&image);
  const int left = LayoutToPixels(GetRecordValue(QStringLiteral("lft"), record));
  const int top = LayoutToPixels(GetRecordValue(QStringLiteral("top"), record));
  const int W = LayoutToPixels(GetRecordValue(QStringLiteral("wid"), record));
  const int H = LayoutToPixels(GetRecordValue(QStringLiteral("hei"), record));
  QSize picture = image.picture().size();
  if (rotated) picture.transpose();
  const double pw = picture.width(), ph = picture.height();
  if (W <= 0 || H <= 0 || pw <= 0 || ph <= 0) return;  // nothing to fit against
  const QString pos = GetRecordValue(QStringLiteral("pos"), record);
  auto is = [&pos](const char* name) { return EqualsNoCase(pos, QLatin1String(name)); };
  QRect box(left, top, W, H);
  // Relatively wider than the box: a 400 x 200 picture in 100 x 100 keeps the width and becomes 50
  // high, starting 50 lower for the Lower positions and 25 lower for Center.
  if (pw / W > ph / H) {
    const int height = RoundHalfEven(ph / pw * W);
    if (is("LowerLeft") || is("LowerRight"))
      box.setTop(top + H - height);
    else if (is("Center"))
      box.setTop(top + RoundHalfEven((H - height) / 2.0));
    // Must follow setTop, which moves the top edge and leaves the bottom, changing the height.
    box.setHeight(height);
  } else if (pw / W < ph / H) {
    const int width = RoundHalfEven(pw / ph * H);
    if (is("UpperRight") || is("LowerRight"))
      box.setLeft(left + W - width);
    else if (is("Center"))
      box.setLeft(left + RoundHalfEven((W - width) / 2.0));
    box.setWidth(width);
  }
  image.setGeometry(box);
}

// Keeps one side of the image and derives the other from the picture. For a 300 x 200 picture a is
// 1.5: an image of 200 x 100 with ratio 2 becomes 150 x 100, and one of 100 x 100 with ratio 1
// becomes 100 x 67.
void FitBoxToPicture(LayoutImage& image, double ratio) {
  const QSize picture = image.picture().size();
  if (picture.width() <= 0 || picture.height() <= 0 || !std::isfinite(ratio)) return;
  const double a = double(picture.width()) / picture.height();
  if (ratio >= a)
    image.resize(RoundHalfEven(a * image.height()), image.height());
  else
    image.resize(image.width(), RoundHalfEven(image.width() / a));
}

}  // namespace vx
