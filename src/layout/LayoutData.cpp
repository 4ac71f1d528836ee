// Applying the layout data list to built layouts.

#include "layout/LayoutData.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QStringList>
#include <exception>

#include "imaging/ImageFiles.h"
#include "layout/Barcodes.h"
#include "layout/Garotate.h"
#include "layout/LayoutBuilder.h"
#include "layout/LayoutImage.h"
#include "layout/LayoutPanel.h"
#include "layout/LayoutPictures.h"
#include "layout/LayoutReader.h"
#include "util/lumutils.h"

namespace vx {
namespace {

const QLatin1String kSpecial("!!special:");

QString Field(const QString& key, const QString& record) { return GetRecordValue(key, record); }

// Any value but exactly "1" counts as off, so "true" or "01" does not switch a key on.
bool IsOn(const QString& key, const QString& record) {
  return Field(key, record) == QLatin1String("1");
}

// The group baseline flow of one pass over one panel.
struct GroupState {
  // Name of the group the last flowed label belonged to. It starts empty, and since FlowInGroup is
  // called only for a non-empty grp, the first grouped label of a pass starts a group.
  QString group;
  int baseline = 0;
  int nextX = 0;
};

// A barcode picture's ang that is not an integer ends the pass, and so does
// a value that no symbol of its code holds.
class BadAngle : public std::exception {
 public:
  const char* what() const noexcept override { return "barcode angle is not an integer"; }
};

class RefusedBarcodeValue : public std::exception {
 public:
  const char* what() const noexcept override { return "the barcode cannot hold its value"; }
};

// An empty ang means 0. Any other text must pass both toInt and IsInteger; a failure throws, and
// ForPanels turns that into a false result.
int BarcodeAngle(const QString& record) {
  const QString ang = Field(QStringLiteral("ang"), record);
  if (ang.isEmpty()) return 0;
  bool ok = false;
  const int angle = ang.toInt(&ok);
  if (!ok || !IsInteger(ang)) throw BadAngle();
  return angle;
}

// Draws value into the image by the btp, chk, dat and ang of its record. With always set, an empty
// value gets its check characters too. The angle is read before the picture is touched, so a bad
// angle leaves the previous picture in place.
void DrawBarcodeValue(LayoutImage& image, const QString& value, bool always, bool withFile) {
  const QString record = controlRecord(&image);
  const QString btp = Field(QStringLiteral("btp"), record);
  const QString v = BarcodeValueWithCheck(value, btp, Field(QStringLiteral("chk"), record),
                                          Field(QStringLiteral("dat"), record), always);
  const int angle = BarcodeAngle(record);
  bool refused = false;
  const QImage bitmap =
      RenderBarcodeBitmap(v, BarcodeCodeFromName(btp, withFile), angle, image.size(), &refused);
  image.picture().setBitmap(bitmap);
  // White replaces the bottom-left pixel as the key colour. The picture is written directly here,
  // so pictureChanged must follow, or the control would go on painting its cached keyed copy.
  image.picture().transparentColor = qRgb(255, 255, 255);
  image.pictureChanged();
  // Thrown only after the new bitmap is set, so a refused value does not leave the barcode of the
  // previous value on show.
  if (refused) throw RefusedBarcodeValue();
}

// One closing CR LF does not open a line of its own: "a", CR LF, "b", CR LF counts as 2. An empty
// text counts as 1.
int LineCount(const QString& text) {
  QString t = text;
  if (t.endsWith(QLatin1String("\r\n"))) t.chop(2);
  return int(t.count(QLatin1String("\r\n"))) + 1;
}

// The label sized to the extent of its text (the original's auto-size).
void SizeToText(TgaRotateLabel& label) {
  const QFontMetrics metrics(label.font());
  int width = 0;
  for (const QString& line : label.Caption().split(QLatin1String("\r\n")))
    width = std::max(width, metrics.horizontalAdvance(line));
  const int height = LineCount(label.Caption()) * metrics.height();
  // Text turned by a quarter needs the sides swapped: an extent of 120 by 15 makes a label 15 wide
  // and 120 high.
  if (label.Angle() == ang90 || label.Angle() == ang270)
    label.resize(height, width);
  else
    label.resize(width, height);
}

// Sets labels of one group side by side on a shared baseline. The first keeps its place: at x 10,
// y 20, width 50 and ascent 12 it gives baseline 32 and nextX 60. A second label with ascent 8
// then moves to 60, 24. Sizing comes first because nextX is built from the final widths.
void FlowInGroup(TgaRotateLabel& label, const QString& group, GroupState& state) {
  SizeToText(label);
  const int ascent = QFontMetrics(label.font()).ascent();
  // Only the last group is remembered, so labels of a group must follow one another in build
  // order. In the order A, B, A the third label starts a new flow at its own position.
  if (group != state.group) {
    state.group = group;
    state.baseline = label.y() + ascent;
    state.nextX = label.x() + label.width();
  } else {
    label.move(state.nextX, state.baseline - ascent);
    state.nextX += label.width();
  }
}

// Builds the caption of a special text in a fixed order: line breaks, items, mod10, then if. Since
// mod10 runs before function_if, a condition or branch can use the finished check digit.
void ApplySpecialLabel(TgaRotateLabel& label, const QString& record, GroupState& state) {
  QString t = Field(QStringLiteral("dat"), record);
  if (IsOn(QStringLiteral("wwp"), record)) t.replace(QChar(0xFF), QLatin1String("\r\n"));
  t = ExpandSpecialText(t, LookupFor::Label);
  t = EvaluateMod10(t);
  if (t.contains(QLatin1String("\r\n"))) {
    const int lines = LineCount(t);
    const int h = QFontMetrics(label.font()).height();
    // The label grows to hold its lines but is not shrunk here. For a grouped label this height is
    // provisional, as FlowInGroup sizes it again from the final caption.
    if (label.height() < lines * h) label.resize(label.width(), lines * h);
  }
  if (t.contains(QLatin1String("function_if("), Qt::CaseInsensitive)) t = EvaluateIf(t);
  label.SetCaption(t);
  const QString group = Field(QStringLiteral("grp"), record);
  if (!group.isEmpty()) FlowInGroup(label, group, state);
  label.update();
}

// Handles visibility and special texts; labels with a plain binding get their text from
// ApplyValueToLabel. A label whose dbl value is empty is hidden, keeps its old caption and takes
// no place in its group's flow.
void ApplyToLabel(TgaRotateLabel& label, GroupState& state) {
  const QString record = controlRecord(&label);
  const QString dbl = Field(QStringLiteral("dbl"), record);
  bool shown = true;
  if (!dbl.isEmpty()) {
    shown = !Lookup(BindingName(dbl)).isEmpty();
    label.setVisible(shown);
  }
  if (!shown || !Field(QStringLiteral("dat"), record).startsWith(kSpecial, Qt::CaseInsensitive))
    return;
  ApplySpecialLabel(label, record, state);
  // The font is fitted last because it depends on the caption just set. Word-wrapped labels are
  // left out even when afs is on.
  if (IsOn(QStringLiteral("afs"), record) && !IsOn(QStringLiteral("wwp"), record))
    FitFontToWidth(label);
}

// Resolves dat in one of three forms: a special text, a binding with a format, or a bare name. For
// "price[DB]0.00" the marker is at 5, so "price" is looked up and "0.00", from position 9, is
// passed as the format.
QString ImageValue(const QString& dat) {
  if (dat.startsWith(kSpecial, Qt::CaseInsensitive))
    return ExpandSpecialText(dat, LookupFor::Picture);
  const qsizetype marker = dat.indexOf(QLatin1String("[DB]"), 0, Qt::CaseInsensitive);
  if (marker >= 0) return FormatField(dat.mid(marker + 4), Lookup(dat.left(marker)));
  return Lookup(dat);
}

void PlaceFromRecord(LayoutImage& image, const QString& record) {
  image.setGeometry(LayoutToPixels(Field(QStringLiteral("lft"), record)),
                    LayoutToPixels(Field(QStringLiteral("top"), record)),
                    LayoutToPixels(Field(QStringLiteral("wid"), record)),
                    LayoutToPixels(Field(QStringLiteral("hei"), record)));
}

// The record's dsp holds the path last shown, so an unchanged path, compared without regard to
// case, skips the load and the fit. No file found gives an empty path, which clears the picture if
// dsp named one before.
void ApplyToDataBoundPicture(LayoutImage& image, const QString& value) {
  const QString path = FindLayoutImage(value);
  QString record = EnsureTrailingTab(controlRecord(&image));
  if (!EqualsNoCase(path, Field(QStringLiteral("dsp"), record))) {
    // Puts the box back to the record's own geometry, so that the fit below starts from the
    // layout's box and not from one adjusted to an earlier picture.
    PlaceFromRecord(image, record);
    if (!path.isEmpty() && QFileInfo::exists(path))
      LoadPictureFile(image, path);
    else
      image.clearPicture();
    record = SetRecordValue(QStringLiteral("dsp"), path, record);
    const QString ang = Field(QStringLiteral("ang"), record);
    // The record is stored before the fit, so code that reads it from the control already finds
    // the new dsp.
    setControlRecord(&image, record);
    FitPictureInBox(image, ang == QLatin1String("90") || ang == QLatin1String("270"));
    return;
  }
  setControlRecord(&image, record);
}

bool IsBarcode(const QString& record) {
  return EqualsNoCase(Field(QStringLiteral("typ"), record), QStringLiteral("bam"));
}

// A barcode without a binding always draws its fixed text.
bool IsUnboundBarcode(const QString& record) {
  return IsBarcode(record) && Field(QStringLiteral("dat"), record).isEmpty();
}

// The unbound barcode is tested first since it has no dat to resolve and draws its tdt instead.
// Pictures that are neither data-bound nor barcodes stay as they are.
void ApplyToImage(LayoutImage& image) {
  const QString record = controlRecord(&image);
  if (IsUnboundBarcode(record)) {
    DrawBarcodeValue(image, Field(QStringLiteral("tdt"), record), true, true);
    return;
  }
  const QString value = ImageValue(Field(QStringLiteral("dat"), record));
  if (EqualsNoCase(Field(QStringLiteral("knd"), record), QStringLiteral("DB")))
    ApplyToDataBoundPicture(image, value);
  else if (IsBarcode(record))
    DrawBarcodeValue(image, value, true, true);
}

void ApplyLayoutDataToPanel(LayoutPanel& panel) {
  // A new state for each panel keeps a group on the front from running on to the back. Controls
  // come in build order, which decides the order of labels within a group.
  GroupState state;
  for (QWidget* control : panel.ownedControls()) {
    if (auto* label = qobject_cast<TgaRotateLabel*>(control))
      ApplyToLabel(*label, state);
    else if (auto* image = qobject_cast<LayoutImage*>(control))
      ApplyToImage(*image);
  }
}

// Fills a data text, typ "dtx" in exactly this case, when the name in its binding matches. Other
// labels are left alone, so the pass can offer each value to every label.
void ApplyValueToLabel(TgaRotateLabel& label, LayoutPanel& panel, const QString& value,
                       const QString& name) {
  const QString record = controlRecord(&label);
  if (Field(QStringLiteral("typ"), record) != QLatin1String("dtx")) return;
  const QString dat = Field(QStringLiteral("dat"), record);
  if (!EqualsNoCase(BindingName(dat), name)) return;
  // With a dat of "no[DB]5" the value "42" becomes "00042" and "1234567" becomes "12345".
  QString t = ApplyLengthRule(value, BindingLength(dat));
  const bool wordWrap = IsOn(QStringLiteral("wwp"), record);
  // RefreshLayoutData passes values as they are stored, with U+00FF in place of CR LF; only
  // word-wrapped labels turn the mark back into line breaks.
  if (wordWrap) t.replace(QChar(0xFF), QLatin1String("\r\n"));
  if (t.contains(QLatin1String("\r\n"))) FitLabelToLines(label, t);
  label.SetCaption(t);
  if (!Field(QStringLiteral("grp"), record).isEmpty()) ChainGroupLabel(label, panel);
  if (IsOn(QStringLiteral("afs"), record) && !wordWrap) FitFontToWidth(label);
}

void ApplyValueToPhoto(LayoutImage& image, const QString& value, const QString& dat) {
  const QString record = controlRecord(&image);
  const QString path = FindLayoutImage(ApplyLengthRule(value, BindingLength(dat)));
  // Nothing is loaded or resized when the record's dsp already names this file.
  if (EqualsNoCase(path, Field(QStringLiteral("dsp"), record))) return;
  if (!path.isEmpty() && QFileInfo::exists(path))
    LoadImageControlFromFile(image, path);
  else
    image.clearPicture();
  const double hei = StrToLayoutFloat(Field(QStringLiteral("hei"), record));
  // The ratio is width over height, so wid 40 and hei 20 give 2. A zero height would divide by
  // zero, and the box then keeps its size.
  if (hei != 0)
    FitBoxToPicture(image, StrToLayoutFloat(Field(QStringLiteral("wid"), record)) / hei);
}

// A data-bound photo is settled in its own branch, whether or not the name matches. Otherwise only
// bound barcodes are drawn, and here an empty value gets no check characters, unlike in
// ApplyToImage.
void ApplyValueToImage(LayoutImage& image, const QString& value, const QString& name) {
  const QString record = controlRecord(&image);
  const QString dat = Field(QStringLiteral("dat"), record);
  const bool photo = controlTag(&image) == kTagPhoto &&
                     EqualsNoCase(Field(QStringLiteral("knd"), record), QStringLiteral("db"));
  if (photo) {
    if (EqualsNoCase(BindingName(dat), name)) ApplyValueToPhoto(image, value, dat);
    return;
  }
  if (IsUnboundBarcode(record) || !EqualsNoCase(BindingName(dat), name)) return;
  const QString v = ApplyLengthRule(value, BindingLength(dat));
  if (IsBarcode(record)) DrawBarcodeValue(image, v, false, false);
}

void ApplyFieldValueToPanel(LayoutPanel& panel, const QString& value, const QString& name) {
  for (QWidget* control : panel.ownedControls()) {
    if (auto* label = qobject_cast<TgaRotateLabel*>(control))
      ApplyValueToLabel(*label, panel, value, name);
    else if (auto* image = qobject_cast<LayoutImage*>(control))
      ApplyValueToImage(*image, value, name);
  }
}

// Runs a pass over each given panel; a failing object ends it.
template <class Pass>
bool ForPanels(LayoutPanel* front, LayoutPanel* back, Pass pass) {
  // The front panel goes first, and an exception there means the back is not visited. Controls
  // handled before the failure keep their changes; nothing is rolled back. A null panel is
  // skipped.
  try {
    for (LayoutPanel* panel : {front, back})
      if (panel) pass(*panel);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool ApplyLayoutData(LayoutPanel* front, LayoutPanel* back) {
  return ForPanels(front, back, [](LayoutPanel& panel) { ApplyLayoutDataToPanel(panel); });
}

bool ApplyFieldValue(const QString& value, const QString& name, LayoutPanel* front,
                     LayoutPanel* back) {
  return ForPanels(front, back,
                   [&](LayoutPanel& panel) { ApplyFieldValueToPanel(panel, value, name); });
}

bool SetLayoutDataAndRefresh(const QString& name, const QString& value, LayoutPanel* front,
                             LayoutPanel* back) {
  SetLayoutData(name, value);
  return ApplyLayoutData(front, back);
}

// Runs in two stages: ApplyLayoutData for special texts, visibility, pictures and barcodes, then
// one ApplyFieldValue pass per entry, which is what fills the data texts.
bool RefreshLayoutData(LayoutPanel* front, LayoutPanel* back) {
  const QString list = LayoutDataText();
  if (list.isEmpty()) return true;
  // A failing object ends the refresh, as it ends a pass.
  if (!ApplyLayoutData(front, back)) return false;
  // Splitting at TAB cannot cut a value in two, because SetLayoutData stores a TAB inside a value
  // as U+00FE.
  for (const QString& entry : list.split(u'\t', Qt::SkipEmptyParts)) {
    // Only the first "=" separates, so "a=b=c" gives the name "a" and the value "b=c". An entry
    // without one is a name with an empty value.
    const qsizetype eq = entry.indexOf(u'=');
    const QString name = eq < 0 ? entry : entry.left(eq);
    const QString value = eq < 0 ? QString() : entry.mid(eq + 1);
    if (!ApplyFieldValue(value, name, front, back)) return false;
  }
  return true;
}

}  // namespace vx
