#pragma once

// Building a layout's records as controls on panels.

#include <QSize>
#include <QString>

namespace vx {

class LayoutImage;
class LayoutPanel;

// Kind tags of built controls.
inline constexpr int kTagFixedText = 101;
inline constexpr int kTagBarcode2of5 = 103;
inline constexpr int kTagPhoto = 105;
inline constexpr int kTagShape = 106;
inline constexpr int kTagBarcodePicture = 113;
inline constexpr int kTagSerialNumber = 9991;

// Surface size of the last header record built.
QSize LayoutSize();

// Loads the layout at path (and its back side onto back, when given and the
// header names one) and builds it. A file read failure throws LayoutError;
// a record that fails to build is skipped.
void ShowLayout(const QString& path, LayoutPanel* front, LayoutPanel* back, int zoom);

// Builds the control of one record on panel. Throws (LayoutError and others)
// when a key the kind needs is missing or not a number; the control made so
// far stays on the panel.
void CreateLayoutObject(const QString& record, LayoutPanel& panel);

// Draws text as the barcode the record's btp and ang describe into the
// image's picture (white made transparent when something was drawn).
void RenderBarcodeObject(LayoutImage& image, const QString& text, const QString& record);
void RenderBarcodeObject(LayoutImage& image, const QString& text);

}  // namespace vx
