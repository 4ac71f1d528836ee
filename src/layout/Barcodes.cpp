/*
 * Turns text into a barcode image. RenderBarcodeBitmap makes the white bitmap, then hands the text
 * to the DataMatrix painter, the QR painter or DrawBarcode, which picks the layout routine of a
 * linear code. A layout gives bars and spaces in abstract units; DrawLinear scales them to the
 * bitmap's length and CodePainter maps each bar to the rotated axis. Spaces are not painted, so
 * the white fill must come first.
 */
#include "layout/Barcodes.h"

#include <QPainter>
#include <cmath>

#include "imaging/Bitmaps.h"
#include "layout/LinearBarcodes.h"

namespace vx {
namespace {

// In the default rounding mode ties go to the even number: 2.5 gives 2, 3.5 gives 4.
int RoundHalfEven(double v) { return int(std::nearbyint(v)); }

// Paints the span [from, to) along the code across the whole bar length.
class CodePainter {
 public:
  CodePainter(QImage& bitmap, int angle) : bitmap_(bitmap), angle_(angle) {}

  int length() const { return Vertical() ? bitmap_.height() : bitmap_.width(); }

  void Span(QPainter& p, int from, int to) const {
    if (to <= from) return;
    const int w = bitmap_.width(), h = bitmap_.height();
    // The code starts at the top for 90, the right for 180, the bottom for 270 and the left
    // otherwise. In a bitmap 100 wide, the span 10 to 14 at 180 fills x from 86 to 90.
    switch (angle_) {
      case 90:
        p.fillRect(0, from, w, to - from, Qt::black);
        break;
      case 180:
        p.fillRect(w - to, 0, to - from, h, Qt::black);
        break;
      case 270:
        p.fillRect(0, h - to, w, to - from, Qt::black);
        break;
      default:
        p.fillRect(from, 0, to - from, h, Qt::black);
        break;
    }
  }

 private:
  bool Vertical() const { return angle_ == 90 || angle_ == 270; }
  QImage& bitmap_;
  int angle_;
};

void DrawLinear(const LinearCode& code, int angle, QImage& bitmap) {
  if (bitmap.isNull()) return;
  const CodePainter spans(bitmap, angle);
  const double u = spans.length() / code.totalUnits;
  QPainter p(&bitmap);
  double pos = code.startUnits * u;
  for (const BarElement& e : code.elements) {
    const double w = e.width * u;
    if (e.bar) {
      // pos stays unrounded, so rounding errors do not add up along the code. With pos and w both
      // 2.5, filledRectangles rounds both edges and fills 2 to 5; otherwise the width is rounded
      // by itself and the bar fills 2 to 4, which keeps equal bars equally wide.
      const int from = RoundHalfEven(pos);
      spans.Span(p, from, code.filledRectangles ? RoundHalfEven(pos + w) : from + RoundHalfEven(w));
    }
    pos += w;
  }
}

}  // namespace

int BarcodeCodeFromName(const QString& btp, bool withBarcodeFile) {
  static const struct {
    const char* name;
    int code;
  } kNames[] = {{"ean128", kBarcodeEan128},
                {"code128", kBarcodeCode128},
                {"interleaved2of5", kBarcodeInterleaved2of5},
                {"qrcode", kBarcodeQrCode},
                {"plessey", kBarcodePlessey},
                {"datamatrix", kBarcodeDataMatrix}};
  for (const auto& entry : kNames)
    if (btp.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) return entry.code;
  // Without the flag this name falls through to Code 39, like an unknown one.
  if (withBarcodeFile && btp.compare(QLatin1String("barcodefile"), Qt::CaseInsensitive) == 0)
    return kBarcodeFile;
  return kBarcodeCode39;
}

void DrawBarcode(const QString& text, int code, int angle, QImage& bitmap) {
  switch (code) {
    case kBarcodeCode39:
      DrawLinear(Code39Layout(text), angle, bitmap);
      break;
    case kBarcodeInterleaved2of5:
      DrawLinear(Interleaved2of5Layout(text), angle, bitmap);
      break;
    case kBarcodeEan128:
      DrawLinear(Code128Layout(text, true), angle, bitmap);
      break;
    case kBarcodeCode128:
      DrawLinear(Code128Layout(text, false), angle, bitmap);
      break;
    case kBarcodePlessey:
      DrawLinear(PlesseyLayout(text), angle, bitmap);
      break;
    default:
      break;
  }
}

QImage RenderBarcodeBitmap(const QString& text, int code, int angle, const QSize& size,
                           bool* refused) {
  // Cleared before the early returns, so the caller's flag is set on every path.
  if (refused) *refused = false;
  // A box beyond the bitmap limit gets no bitmap, as a failed drawing does.
  if (!FitsBitmapLimit(size)) return QImage();
  QImage bitmap(size, QImage::Format_RGB888);
  if (bitmap.isNull()) return bitmap;
  bitmap.fill(Qt::white);
  // The angle is passed on for linear codes only; the two matrix codes are drawn upright.
  if (code == kBarcodeDataMatrix) {
    QPainter dc(&bitmap);
    const DataMatrixOutcome outcome = PaintDataMatrix(text, dc, bitmap.width(), bitmap.height());
    if (refused) *refused = outcome == DataMatrixOutcome::NoSymbolHoldsText;
  } else if (code == kBarcodeQrCode) {
    QString qrText = text;
    qrText.replace(QChar(0xFF), QLatin1String("\r\n"));
    QPainter canvas(&bitmap);
    DrawPackBarcode(qrText, QStringLiteral("QrCode"), canvas, bitmap.rect());
  } else {
    DrawBarcode(text, code, angle, bitmap);
  }
  return bitmap;
}

}  // namespace vx
