#pragma once

// Barcodes of layouts: the linear codes drawn pixel by pixel (Code 39,
// interleaved 2 of 5, Code 128, EAN-128, Plessey), DataMatrix through the
// run-time DataMatrix library, the other symbologies through libzint, and the
// Plessey check characters through the run-time Plessey library.

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace vx {

// Symbology codes of the barcode drawing.
enum BarcodeCode : int {
  kBarcodeCode39 = 0,  // also every unknown symbology name
  kBarcodeInterleaved2of5 = 1,
  kBarcodeEan128 = 2,
  kBarcodeCode128 = 3,
  kBarcodePlessey = 4,
  kBarcodeDataMatrix = 5,
  kBarcodeFile = 9,  // "barcodefile": nothing is drawn
  kBarcodeQrCode = 21,
};

// Symbology code of a layout's btp value (case-insensitive): "ean128" 2,
// "code128" 3, "interleaved2of5" 1, "qrcode" 21, "plessey" 4, "datamatrix" 5,
// "barcodefile" 9 when withBarcodeFile is set, anything else 0.
int BarcodeCodeFromName(const QString& btp, bool withBarcodeFile = false);

// Draws text as the linear code 0..4 onto bitmap, whose pixels are expected to
// be white already (spaces are not drawn). angle is 0, 90, 180 or 270 (other
// values draw as 0). Other codes draw nothing.
void DrawBarcode(const QString& text, int code, int angle, QImage& bitmap);

// How drawing a DataMatrix symbol ended: drawn; not drawn (no text, no
// library or entry, a box too small for the symbol); or refused because no
// symbol up to 144 x 144 holds the text.
enum class DataMatrixOutcome { Drawn, NotDrawn, NoSymbolHoldsText };

// Draws an ECC 200 symbol of text through the DataMatrix library onto dc,
// scaled to width x height from the origin: the size DataMatrixSymbolSize
// picks, or the next larger one the library can hold the text in.
DataMatrixOutcome PaintDataMatrix(const QString& text, QPainter& dc, int width, int height);

// PaintDataMatrix as a result code: 0 drawn, -1 when nothing was drawn.
int DrawDataMatrix(const QString& text, QPainter& dc, int width, int height);

// Draws text through the barcode pack (libzint). parameters is a key=value list
// (TAB or ";" separated; "Type", "Check", "CheckType", "ShowText", "Angle"), or
// the bare symbology name. An empty rect stands for the painter's clip/device
// rectangle. False, with the canvas unchanged, when nothing could be painted.
bool DrawPackBarcode(const QString& text, const QString& parameters, QPainter& canvas,
                     const QRect& rect);

// Plessey check characters of text through the Plessey library; empty when the
// library is not available (loading is tried once per process).
QString PlesseyCheck(const QString& text);

// A white 24-bit bitmap of size with text drawn as the barcode of code: 5
// through PaintDataMatrix, 21 through DrawPackBarcode with "QrCode" (U+00FF turned
// into CR LF), everything else through DrawBarcode with angle. A null image when
// size is empty or beyond the bitmap limit. refused, when given, is set when
// the text cannot be a symbol of code at all (a DataMatrix text no symbol
// holds); the bitmap then stays white.
QImage RenderBarcodeBitmap(const QString& text, int code, int angle, const QSize& size,
                           bool* refused = nullptr);

// Symbol size (modules per side) of the smallest square ECC 200 symbol that
// holds text, by the capacity table for its character kind (a Latin-1 text
// of several letter cases counts one byte a character, any other text its
// UTF-8 bytes); 0 when none does.
int DataMatrixSymbolSize(const QString& text);

}  // namespace vx
