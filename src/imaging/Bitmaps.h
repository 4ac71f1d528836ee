#pragma once

#include <QColor>
#include <QImage>

class QPainter;

namespace vx {

// Bitmaps here are 24-bit QImages (QImage::Format_RGB888). Angles are degrees,
// clockwise on screen.

// Largest bitmap (in pixels) the picture and layout routines make: a bigger
// request, as a layout with huge sizes or a broken picture header asks for,
// fails instead of allocating without bound.
inline constexpr qint64 kMaxBitmapPixels = qint64(1) << 25;
// Whether a bitmap of that size is not empty and within kMaxBitmapPixels.
bool FitsBitmapLimit(QSize size);

// Returns the image as 24 bits per pixel (a copy only when it is not already).
QImage to24Bit(const QImage& image);

// Quarter and half turns in place: (x, y) goes to (H-1-y, x), (W-1-x, H-1-y)
// and (y, W-1-x) respectively.
void TurnBitmap90(QImage& bitmap);
void TurnBitmap180(QImage& bitmap);
void TurnBitmap270(QImage& bitmap);

// 90, 180 and 270 turn by quarters; 0 does nothing; any other angle rotates
// about the middle onto a white square of the larger side.
void RotateBitmap(int angle, QImage& bitmap);

// Rotates onto a square of the larger side, the source centred in it. A centre
// value of -1 means the middle of the source; uncovered pixels get
// `background`. A square beyond kMaxBitmapPixels leaves the bitmap as it is.
void RotateBitmapAnyAngle(double angle, QImage& bitmap, int centreX = -1,
                          QColor background = Qt::white, int centreY = -1);

// A new 24-bit copy mirrored left to right, or top to bottom when `vertical`.
QImage MirroredBitmap(const QImage& jpeg, bool vertical);

// Draws the image mirrored into the canvas at (0, 0), at its own size.
// False when nothing could be drawn (null image or inactive painter).
bool DrawMirrored(const QImage& jpeg, QPainter& canvas, bool vertical);

}  // namespace vx
