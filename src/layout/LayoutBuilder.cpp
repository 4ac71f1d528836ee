/*
 * Turns the records of a layout file into controls on a front and a back panel. ShowLayout reads
 * the files into the shared layout store when their cache key has changed, and buildRecords then
 * empties the panel and passes each record to CreateLayoutObject, which picks a creator by the
 * record's "typ". The creators read the values they need, give the control its box, record and
 * tag, and throw when a required value is unusable, which costs that record but not the build. The
 * header record sets the shared layout size, which is applied to the panel after its last record.
 */
#include "layout/LayoutBuilder.h"

#include <QFileInfo>
#include <algorithm>
#include <exception>

#include "imaging/Bitmaps.h"
#include "imaging/ImageFiles.h"
#include "layout/Barcodes.h"
#include "layout/ExShape.h"
#include "layout/Ga2of5.h"
#include "layout/Garotate.h"
#include "layout/LayoutImage.h"
#include "layout/LayoutPanel.h"
#include "layout/LayoutPictures.h"
#include "layout/LayoutReader.h"
#include "layout/TransparentRichEdit.h"

namespace vx {
namespace {

// Written by header records and shared by both sides: a list without a header leaves the size of
// the one built before it.
QSize gLayoutSize;

// Font heights beyond this are drawn at this height (a broken layout must not
// ask the font engine for glyphs of any size).
constexpr int kMaxFontPixels = 4096;

QString value(const char* key, const QString& record) {
  return GetRecordValue(QString::fromLatin1(key), record);
}

bool present(const char* key, const QString& record) {
  return HasRecordKey(QString::fromLatin1(key), record);
}

// For values a control cannot do without. The exception leaves the creator at once, so the steps
// after it are not done for this record.
int requiredInt(const char* key, const QString& record) {
  int result = 0;
  if (!TryLayoutInt(value(key, record), result))
    throw LayoutError(std::string("record key ") + key + " is not an integer");
  return result;
}

int intOr(const char* key, const QString& record, int fallback) {
  int result = fallback;
  // Returns fallback itself on failure, so whatever the parser left in result does not matter.
  return TryLayoutInt(value(key, record), result) ? result : fallback;
}

// A 0x00BBGGRR colour value.
QColor layoutColour(int bgr) { return QColor(bgr & 0xFF, bgr >> 8 & 0xFF, bgr >> 16 & 0xFF); }

QRect box(const QString& record) {
  return QRect(LayoutToPixels(value("lft", record)), LayoutToPixels(value("top", record)),
               LayoutToPixels(value("wid", record)), LayoutToPixels(value("hei", record)));
}

// Starts with prefix, letters A to Z compared without regard to case.
bool startsWithAscii(const QString& text, const QString& prefix) {
  if (text.size() < prefix.size()) return false;
  for (qsizetype i = 0; i < prefix.size(); ++i) {
    QChar a = text[i], b = prefix[i];
    // Code units from 128 up are compared exactly: "DATAFält1" starts with "datafält", but
    // "DATAFÄLT1" does not.
    if (a.unicode() < 128) a = a.toLower();
    if (b.unicode() < 128) b = b.toLower();
    if (a != b) return false;
  }
  return true;
}

// The integer after prefix when the text is prefix + integer.
bool numberedName(const QString& text, const QString& prefix, int& number) {
  return startsWithAscii(text, prefix) && TryLayoutInt(text.mid(prefix.size()), number);
}

// Compares the text exactly, so an empty or unexpected angle gives level text.
TgaAngle angleOf(const QString& text) {
  if (text == QLatin1String("90")) return ang90;
  if (text == QLatin1String("180")) return ang180;
  if (text == QLatin1String("270")) return ang270;
  return ang0;
}

QFont labelFont(const TgaRotateLabel& label, const QString& record) {
  QFont font = label.font();
  const QString face = value("fnm", record);
  if (!face.isEmpty()) font.setFamily(face);
  const int pixels = LayoutToPixels(value("fsz", record));
  // A size of zero or less leaves the label's own font size.
  if (pixels > 0) font.setPixelSize(std::min(pixels, kMaxFontPixels));
  const int style = requiredInt("fst", record);
  // Style 1 is bold, 2 italic and 3 both; other integers give the plain face.
  font.setBold(style == 1 || style == 3);
  font.setItalic(style == 2 || style == 3);
  return font;
}

// The settings texts share, up to and including the caption.
TgaRotateLabel& buildLabel(const QString& record, LayoutPanel& panel, bool withLayout) {
  auto* label = new TgaRotateLabel(&panel);
  label->hide();  // placed on the panel only once fully configured
  panel.own(label);
  label->SetOpacity(100);
  label->SetExtraSpace(0);
  // Must come before setGeometry: turning to 90 or 270 swaps the sides, which would upset a box
  // already taken from the record.
  label->SetAngle(angleOf(value("ang", record)));
  label->setGeometry(box(record));
  setControlRecord(label, record);
  const QString align = value("ali", record).toLower();
  label->SetAlignment(align == QLatin1String("center")  ? LabelAlignment::Center
                      : align == QLatin1String("right") ? LabelAlignment::Right
                                                        : LabelAlignment::Left);
  if (withLayout) {
    const QString layout = value("val", record).toLower();
    label->SetLayout(layout == QLatin1String("bottom")   ? LabelLayout::Bottom
                     : layout == QLatin1String("center") ? LabelLayout::Center
                                                         : LabelLayout::Top);
  }
  const QString colour = value("col", record);
  label->SetFontColor(colour.isEmpty() ? QColor(Qt::black)
                                       : layoutColour(requiredInt("col", record)));
  // Throws when the font style is not an integer; the label is still hidden then, so a
  // half-configured text does not show.
  label->SetLabelFont(labelFont(*label, record));
  label->SetExtraSpace(intOr("fxs", record, 0));
  label->SetOpacity(intOr("opa", record, 100));
  label->SetWordWrap(value("wwp", record) == QLatin1String("1"));
  QString text = value("dat", record);
  // In wrapped texts the character 0xFF marks a line break. It becomes the CR LF pair at which
  // TgaRotateLabel splits its caption.
  if (label->WordWrap()) text.replace(QChar(0xFF), QStringLiteral("\r\n"));
  label->SetCaption(text);
  return *label;
}

void finishLabel(TgaRotateLabel& label) {
  label.show();
  label.SetTransparent(true);
}

// A fixed text may be a placeholder named after a data field: "datafält3" gets tag 3, and
// "databak3" or "baksida3" gets 1003. A name without a valid number stays an ordinary fixed text
// and is drawn as written.
void createFixedText(const QString& record, LayoutPanel& panel) {
  TgaRotateLabel& label = buildLabel(record, panel, true);
  const QString text = label.Caption();
  int number = 0;
  int tag = kTagFixedText;
  if (startsWithAscii(text, QStringLiteral("magkortfält"))) {
    tag = kTagSerialNumber;
  } else if (numberedName(text, QStringLiteral("datafält"), number)) {
    tag = number;
  } else if (numberedName(text, QStringLiteral("databak"), number) ||
             numberedName(text, QStringLiteral("baksida"), number)) {
    tag = number + 1000;
  }
  // The placeholder's name must not be drawn, so the caption starts empty.
  if (tag != kTagFixedText) label.SetCaption(QString());
  setControlTag(&label, tag);
  finishLabel(label);
}

// The caption serves only to find the tag and is then cleared. The vertical layout in "val" is not
// read for these texts.
void createDataText(const QString& record, LayoutPanel& panel) {
  TgaRotateLabel& label = buildLabel(record, panel, false);
  QString text = label.Caption();
  const qsizetype marker = text.indexOf(QStringLiteral("[DB]"), 0, Qt::CaseInsensitive);
  // Drops the marker and what follows it, so "fält5[DB]x" is read as "fält5" and gets tag 5.
  if (marker >= 0) text = text.left(marker);
  label.SetCaption(QString());
  int number = 0;
  if (startsWithAscii(text, QStringLiteral("löpnummer"))) {
    setControlTag(&label, kTagSerialNumber);
  } else if (startsWithAscii(text, QStringLiteral("fält"))) {
    // Unlike a fixed text, a field name without a number fails the record, and the label stays
    // hidden.
    if (!numberedName(text, QStringLiteral("fält"), number))
      throw LayoutError("data text field number is not an integer");
    setControlTag(&label, number);
  } else {
    setControlTag(&label, -1);  // no data field index list in this system
  }
  finishLabel(label);
}

// A null record means that the caller attaches it later, once the image has its box; a record that
// is merely empty is still attached.
LayoutImage& newImage(const QString& record, LayoutPanel& panel, bool shownAtOnce) {
  auto* image = new LayoutImage(&panel);
  image->setVisible(shownAtOnce);
  panel.own(image);
  setControlTag(image, 0);
  if (!record.isNull()) setControlRecord(image, record);
  return *image;
}

void createRichText(const QString& record, LayoutPanel& panel) {
  LayoutImage& image = newImage(record, panel, false);
  image.setGeometry(box(record));
  // Receives just the image, so its box and record must be in place before this call.
  RenderRichTextObject(image);
  image.show();
  image.setStretch(true);
}

void createFixedPicture(const QString& record, LayoutPanel& panel) {
  LayoutImage& image = newImage(record, panel, false);
  const QRect bounds = box(record);
  image.setGeometry(bounds);
  const QString name = value("dat", record);
  // An embedded file takes precedence; otherwise the name is used as a picture file.
  if (layoutStore().FindEmbeddedFile(name)) {
    LoadEmbeddedPicture(image, name);
  } else {
    LoadPictureFile(image, name);
  }
  const QString angle = value("ang", record);
  if (present("ang", record) && angle != QLatin1String("0")) {
    const QString extension = QFileInfo(name).suffix().toLower();
    // Metafiles are loaded again in turned form, while other pictures are turned as loaded. The
    // angle must be an integer only in the second case.
    if (extension == QLatin1String("wmf") || extension == QLatin1String("emf")) {
      ReloadRotatedMetafile(image);
    } else {
      TurnImagePicture(requiredInt("ang", record), image);
    }
  }
  if (present("trp", record) && value("trp", record) != QLatin1String("0"))
    image.setTransparent(true);
  image.show();
  image.setStretch(true);
  // Set once more at the end, so that the recorded box holds whatever loading and turning did to
  // the size.
  image.setGeometry(bounds);
}

ShapeType shapeKind(int kind) {
  switch (kind) {
    case 1:
      return ShapeType::stEllipse;
    case 2:
      return ShapeType::stSquare;
    case 3:
      return ShapeType::stCircle;
    case 4:
      return ShapeType::stRoundSquare;
    case 5:
      return ShapeType::stRoundRect;
    // Kind 0, used when "knd" is empty, and unknown kinds give a rectangle.
    default:
      return ShapeType::stRectangle;
  }
}

void createShape(const QString& record, LayoutPanel& panel) {
  auto* shape = new TExShape(&panel);
  shape->show();
  panel.own(shape);
  const int kind = value("knd", record).isEmpty() ? 0 : requiredInt("knd", record);
  const int fill = requiredInt("bcl", record);
  // -1 stands for no fill, and likewise for no outline below; other values are colours with red in
  // the lowest byte, so 255 is red.
  shape->SetBrushColor(fill == -1 ? std::nullopt : std::optional(layoutColour(fill)));
  const int line = requiredInt("pcl", record);
  shape->SetPenColor(line == -1 ? std::nullopt : std::optional(layoutColour(line)));
  shape->SetPenWidth(present("psz", record) ? LayoutToPixels(value("psz", record)) : 1);
  shape->SetShape(shapeKind(kind));
  shape->SetOpacity(intOr("opa", record, 100));
  shape->setGeometry(box(record));
  setControlRecord(shape, record);
  setControlTag(shape, kTagShape);
}

void createPhoto(const QString& record, LayoutPanel& panel) {
  LayoutImage& image = newImage(QString(), panel, true);
  image.setStretch(true);
  image.setGeometry(box(record));
  setControlRecord(&image, record);
  setControlTag(&image, kTagPhoto);
  if (present("trp", record) && value("trp", record) != QLatin1String("0"))
    image.setTransparent(true);
}

void createBarcode2of5(const QString& record, LayoutPanel& panel) {
  auto* code = new Tga2of5(&panel);
  code->hide();
  panel.own(code);
  // The digit limit must be set before the text: setText refuses a text that is too long, and the
  // limit starts at 8. A refusal leaves the code hidden.
  code->setMaxSiffror(requiredInt("dig", record));
  code->setThickBar(LayoutToPixels(value("tic", record)));
  code->setThinBar(LayoutToPixels(value("tin", record)));
  code->setCheck(value("chk", record) == QLatin1String("1"));
  // An angle other than exactly "0", including a missing one, draws the code vertically.
  code->setOrientation(value("ang", record) == QLatin1String("0") ? BarcodeOrientation::bcHorizontal
                                                                  : BarcodeOrientation::bcVertical);
  code->setText(value("dat", record));
  code->setGeometry(box(record));
  setControlRecord(code, record);
  code->show();
  setControlTag(code, kTagBarcode2of5);
}

void createBarcodePicture(const QString& record, LayoutPanel& panel) {
  LayoutImage& image = newImage(QString(), panel, true);
  image.setGeometry(box(record));
  // The bitmap is made at the image's size, so the geometry comes first. The record is passed
  // along because the image gets its own only afterwards.
  RenderBarcodeObject(image, value("tdt", record), record);
  setControlRecord(&image, record);
  setControlTag(&image, kTagBarcodePicture);
}

void createHeader(const QString& record, LayoutPanel& panel) {
  gLayoutSize = QSize(LayoutToPixels(value("wid", record)), LayoutToPixels(value("hei", record)));
  panel.setHeaderRecord(record);
}

void buildRecords(const QStringList& records, LayoutPanel& panel) {
  // The controls are rebuilt on each call, even when the records came from the cache.
  panel.freeOwnedControls();
  for (const QString& record : records) {
    try {
      CreateLayoutObject(record, panel);
    } catch (const std::exception&) {
      // One bad record does not stop the build.
    }
  }
  // Negative sides become 0; without any header so far the size is QSize's default of -1 x -1,
  // which gives 0 x 0.
  panel.resize(gLayoutSize.expandedTo(QSize(0, 0)));
}

// Reads path into list unless its cache key is unchanged; true when read.
bool readCached(const QString& path, QStringList& list, QString& key, bool force, bool front) {
  const QString current = LayoutCacheKey(path);
  // With an unchanged key, both the records and the embedded files already in the store are kept.
  if (!force && current == key) return false;
  LayoutStore& store = layoutStore();
  list.clear();
  // A back side read again replaces its own embedded files, so that a
  // changed back never shows the pictures of its former version.
  if (front) {
    store.clearEmbeddedFiles();
  } else {
    store.truncateEmbeddedFiles(store.frontEmbeddedCount);
  }
  key.clear();  // a failed read is tried again next time
  store.ReadLayoutFile(path, list);
  // Back files are added after the front's, so this count marks where they start: with 3 from the
  // front and 2 from the back, reading the back again cuts the list to 3 first.
  if (front) store.frontEmbeddedCount = store.embeddedIndex().size();
  key = current;
  return true;
}

}  // namespace

QSize LayoutSize() { return gLayoutSize; }

// The kind is compared in lower case, and a record of unknown kind is ignored. Exceptions from the
// creators pass through to the caller; buildRecords catches them for each record.
void CreateLayoutObject(const QString& record, LayoutPanel& panel) {
  const QString kind = value("typ", record).toLower();
  if (kind == QLatin1String("csz"))
    createHeader(record, panel);
  else if (kind == QLatin1String("ftx"))
    createFixedText(record, panel);
  else if (kind == QLatin1String("dtx"))
    createDataText(record, panel);
  else if (kind == QLatin1String("rtf"))
    createRichText(record, panel);
  else if (kind == QLatin1String("fim"))
    createFixedPicture(record, panel);
  else if (kind == QLatin1String("shp"))
    createShape(record, panel);
  else if (kind == QLatin1String("pho"))
    createPhoto(record, panel);
  else if (kind == QLatin1String("bar"))
    createBarcode2of5(record, panel);
  else if (kind == QLatin1String("bam"))
    createBarcodePicture(record, panel);
}

// Draws the barcode at the image's current size and makes white transparent, so the background
// shows between the bars. Data Matrix and QR codes ignore "ang" and are drawn at 0, as is a linear
// code with an empty angle.
void RenderBarcodeObject(LayoutImage& image, const QString& text, const QString& record) {
  const int code = BarcodeCodeFromName(value("btp", record));
  int angle = 0;
  // The linear codes are drawn at the angle; a non-integer one fails the
  // record once the white bitmap is in place.
  const bool angled = code != kBarcodeDataMatrix && code != kBarcodeQrCode;
  if (angled && !value("ang", record).isEmpty() && !TryLayoutInt(value("ang", record), angle)) {
    image.setPictureBitmap(RenderBarcodeBitmap(QString(), kBarcodeFile, 0, image.size()));
    throw LayoutError("barcode angle is not an integer");
  }
  bool refused = false;
  const QImage bitmap = RenderBarcodeBitmap(text, code, angle, image.size(), &refused);
  image.setPictureBitmap(bitmap);
  if (!bitmap.isNull()) {
    image.picture().transparentColor = qRgb(255, 255, 255);
    image.setTransparent(true);
  }
  // Thrown after the picture is set, so the image already holds what the renderer returned in
  // place of its former code.
  if (refused) throw LayoutError("the barcode cannot hold its text");
}

// For an image that already carries its record, such as when its text changes after the build.
void RenderBarcodeObject(LayoutImage& image, const QString& text) {
  RenderBarcodeObject(image, text, controlRecord(&image));
}

void ShowLayout(const QString& path, LayoutPanel* front, LayoutPanel* back, int zoom) {
  SetLayoutZoom(zoom);
  // Without a file both panels stay as they are, though the new zoom is already set.
  if (!QFileInfo(path).isFile()) return;
  LayoutStore& store = layoutStore();
  const bool frontRead = readCached(path, store.front, store.frontKey, false, true);
  // The first record is taken as the header, and its "bak" names the back side. An empty list
  // yields an empty string and so no back.
  const QString header = store.front.value(0);
  const QString backName = value("bak", header);
  if (front) buildRecords(store.front, *front);
  if (backName.isEmpty() || !back) return;
  // The back side lies in the same folder as the front, under its name with .vxc added.
  const QString backPath = QFileInfo(path).path() + QLatin1Char('/') + backName + ".vxc";
  if (!QFileInfo(backPath).isFile()) {
    back->hide();
    return;
  }
  // Reading the front again clears all embedded files, the back's included, so the back must then
  // be read again even when its key is unchanged.
  readCached(backPath, store.back, store.backKey, frontRead, false);
  buildRecords(store.back, *back);
  back->show();
}

}  // namespace vx
