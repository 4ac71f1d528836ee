// DrawPackBarcode: the barcode pack's symbologies through libzint.

#include <QPainter>
#include <cmath>
#include <memory>

#include <zint.h>

#include "imaging/Bitmaps.h"
#include "layout/Barcodes.h"
#include "util/lumutils.h"

namespace vx {
namespace {

// Names are compared without regard to case, but spaces count, hence both "Code 39" and "code39".
struct PackSymbology {
  const char* name;
  int zint;
};

// Code 93 and Codabar go to the pack's EAN-128, as they always did.
constexpr PackSymbology kPackSymbologies[] = {{"Code 39", BARCODE_CODE39},
                                              {"Code 128", BARCODE_CODE128},
                                              {"DataMatrix", BARCODE_DATAMATRIX},
                                              {"EAN-8", BARCODE_EANX},
                                              {"EAN-13", BARCODE_EANX},
                                              {"EAN-128", BARCODE_GS1_128},
                                              {"Interleaved 2 of 5", BARCODE_C25INTER},
                                              {"MSI Plessey", BARCODE_MSI_PLESSEY},
                                              {"PDF417", BARCODE_PDF417},
                                              {"QRCode", BARCODE_QRCODE},
                                              {"UPC", BARCODE_UPCA},
                                              {"UPC-A", BARCODE_UPCA},
                                              {"code39", BARCODE_CODE39},
                                              {"ean128", BARCODE_GS1_128},
                                              {"code128", BARCODE_CODE128},
                                              {"interleaved2of5", BARCODE_C25INTER},
                                              {"plessey", BARCODE_PLESSEY},
                                              {"datamatrix", BARCODE_DATAMATRIX},
                                              {"Code 93", BARCODE_GS1_128},
                                              {"Codabar", BARCODE_GS1_128},
                                              {"PostNet", BARCODE_POSTNET}};

using SymbolPtr = std::unique_ptr<zint_symbol, void (*)(zint_symbol*)>;

// Symbology 0 means that no name matched. packCheck asks the library for a check digit; one
// computed here is already part of text.
struct PackRequest {
  int symbology = 0;
  QString text;
  bool packCheck = false;
  bool showText = false;
  int angle = 0;
};

// The check digit asked for by "CheckType": weights from the rightmost digit.
QString PackCheckDigit(const QString& digits, const QString& checkType) {
  if (checkType.compare(QLatin1String("Mod 10 2:1"), Qt::CaseInsensitive) == 0)
    return CheckDigitMod10(digits, 1);
  if (checkType.compare(QLatin1String("Mod 10 3:1"), Qt::CaseInsensitive) == 0)
    return CheckDigitMod10(digits, 2);
  // Any other CheckType is not refused but gets mode 3.
  return CheckDigitMod10(digits, 3);
}

// "Angle" as an integer, 0 when absent or unreadable.
int AngleOf(const QString& params) {
  bool ok = false;
  const int angle = GetValue(QStringLiteral("Angle"), params).toInt(&ok);
  return ok ? angle : 0;
}

bool BuildRequest(const QString& text, const QString& parameters, PackRequest& request) {
  const QString params = SemicolonsToTabs(parameters);
  // Without a Type key the whole parameter string is the name, so a plain "QRCode" works as well.
  const QString type = HasKey(QStringLiteral("Type"), params)
                           ? GetValue(QStringLiteral("Type"), params)
                           : parameters;
  for (const PackSymbology& s : kPackSymbologies)
    if (type.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) request.symbology = s.zint;
  if (request.symbology == 0) return false;

  request.text = text;
  // A CR LF pair goes into the symbol as a single CR.
  request.text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
  // EAN-8 and EAN-13 share one library symbology that goes by the number of digits, so the type
  // name decides here. 12345 becomes 000000012345, which leaves room for the check digit.
  if (type.compare(QLatin1String("EAN-13"), Qt::CaseInsensitive) == 0 && request.text.size() < 12)
    request.text = request.text.rightJustified(12, u'0');
  // Digits are encoded in pairs: 123 becomes 0123.
  if (request.symbology == BARCODE_C25INTER && request.text.size() % 2) request.text.prepend(u'0');
  // Without a CheckType the library adds its digit; with one the digit is appended here and
  // packCheck stays false, so the two never add up. Padding comes first, as the digit is computed
  // from the padded text.
  if (GetBoolValue(QStringLiteral("Check"), params)) {
    const QString checkType = GetValue(QStringLiteral("CheckType"), params);
    if (checkType.isEmpty())
      request.packCheck = true;
    else
      request.text += PackCheckDigit(request.text, checkType);
  }
  request.showText = GetBoolValue(QStringLiteral("ShowText"), params);
  request.angle = AngleOf(params);
  return true;
}

// The pack's own check digit, where the symbology has an optional one.
void SwitchOnPackCheck(zint_symbol& s) {
  if (s.symbology == BARCODE_CODE39 || s.symbology == BARCODE_C25INTER ||
      s.symbology == BARCODE_MSI_PLESSEY)
    s.option_2 = 1;
}

// Returns null when the library fails; results below ZINT_ERROR are warnings and still give a
// symbol. All settings have to be made before the encoding call.
SymbolPtr Encode(const PackRequest& request) {
  SymbolPtr symbol(ZBarcode_Create(), ZBarcode_Delete);
  if (!symbol) return symbol;
  symbol->symbology = request.symbology;
  symbol->input_mode = request.symbology == BARCODE_GS1_128 ? GS1_MODE : UNICODE_MODE;
  // The quiet zones become part of the vector's size, so PaintVector adds no margin of its own.
  symbol->output_options |= BARCODE_QUIET_ZONES;
  symbol->show_hrt = request.showText ? 1 : 0;
  symbol->scale = 0.5f;  // one vector unit per module
  if (request.packCheck) SwitchOnPackCheck(*symbol);
  const QByteArray data = request.text.toUtf8();
  const int rc = ZBarcode_Encode_and_Buffer_Vector(
      symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()), 0);
  // PaintVector divides by both sizes, so neither may be zero.
  if (rc >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 ||
      symbol->vector->height <= 0)
    symbol.reset();
  return symbol;
}

// Whole pixels per module where the bitmap allows it.
double ModuleScale(double available, double units) {
  // 300 pixels for 95 units give 3 pixels each. With 50 pixels the scale stays at about 0.53,
  // because rounding down would give zero.
  const double s = available / units;
  return s >= 1 ? std::floor(s) : s;
}

void PaintVector(const zint_symbol& symbol, QImage& bitmap) {
  const zint_vector& v = *symbol.vector;
  double sx = ModuleScale(bitmap.width(), v.width);
  double sy = float(bitmap.height()) / v.height;
  // A single row is stretched to the full height. Several rows get the same scale both ways, the
  // smaller one, so that modules keep their proportions and the symbol fits.
  if (symbol.rows > 1) sx = sy = std::min(sx, ModuleScale(bitmap.height(), v.height));
  // Centres what whole-pixel scaling leaves over: 300 pixels less 285 give a left margin of 7.
  const double left = std::floor((bitmap.width() - v.width * sx) / 2);
  QPainter p(&bitmap);
  for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
    p.fillRect(QRectF(left + r->x * sx, r->y * sy, r->width * sx, r->height * sy), Qt::black);
  for (const zint_vector_string* s = v.strings; s; s = s->next) {
    QFont font = p.font();
    // QFont refuses a pixel size of zero or less.
    font.setPixelSize(std::max(1, int(s->fsize * sy)));
    p.setFont(font);
    const QString label = QString::fromUtf8(reinterpret_cast<const char*>(s->text));
    const double width = p.fontMetrics().horizontalAdvance(label);
    // The label's x is taken as its middle and its y as the baseline.
    p.drawText(QPointF(left + s->x * sx - width / 2, s->y * sy), label);
  }
}

// EAN-128 texts without bracketed application identifiers are drawn by our
// own Code 128 drawing with FNC1.
bool PaintEan128Plain(const PackRequest& request, QImage& bitmap) {
  // False sends the request on to the library. "Code 93" and "Codabar" also come through here, as
  // they share the symbology.
  if (request.symbology != BARCODE_GS1_128 || request.text.startsWith(u'[')) return false;
  DrawBarcode(request.text, kBarcodeEan128, 0, bitmap);
  return true;
}

// A copy in which white is transparent.
QImage WhiteTransparent(const QImage& bitmap) {
  // ARGB32 gives every pixel an alpha value. Only exact white is cleared; nearly white pixels stay
  // opaque.
  QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = 0;
  }
  return image;
}

}  // namespace

// Nothing reaches the canvas before the last step, so a false result leaves it untouched.
bool DrawPackBarcode(const QString& text, const QString& parameters, QPainter& canvas,
                     const QRect& rect) {
  PackRequest request;
  if (!canvas.isActive() || !BuildRequest(text, parameters, request)) return false;
  QRect target = rect;
  // An empty rectangle stands for the clip area, or the whole device when there is no clipping.
  if (target.isEmpty())
    target = canvas.hasClipping()
                 ? canvas.clipBoundingRect().toAlignedRect()
                 : QRect(0, 0, canvas.device()->width(), canvas.device()->height());
  // A quarter turn swaps the sides, so the bitmap is made swapped: a target of 200 x 80 gets one
  // of 80 x 200.
  const bool quarter = request.angle == 90 || request.angle == 270;
  QImage bitmap(quarter ? target.height() : target.width(),
                quarter ? target.width() : target.height(), QImage::Format_RGB888);
  if (bitmap.isNull()) return false;
  // A new QImage holds undefined pixels, and WhiteTransparent relies on a white background.
  bitmap.fill(Qt::white);
  if (!PaintEan128Plain(request, bitmap)) {
    const SymbolPtr symbol = Encode(request);
    if (!symbol) return false;
    PaintVector(*symbol, bitmap);
  }
  RotateBitmap(request.angle, bitmap);
  // Drawn unscaled from the top left corner, which is why the bitmap was sized from the target.
  canvas.drawImage(target.topLeft(), WhiteTransparent(bitmap));
  return true;
}

}  // namespace vx
