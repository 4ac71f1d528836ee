/*
 * Turns, rotates and mirrors pictures by moving whole 3-byte RGB pixels. The turning routines pass
 * their input through to24Bit first, because the pixel copying counts on three bytes per pixel.
 * RotateBitmap sends 90, 180 and 270 to exact turns, which lose no pixel, and other angles to a
 * resampling rotation on a square canvas, whose size is checked before it is allocated.
 * DrawMirrored instead flips through the painter's transform.
 */
#include "imaging/Bitmaps.h"

#include <QPainter>
#include <cmath>
#include <cstring>

namespace vx {
namespace {

constexpr int kBytesPerPixel = 3;

// Pascal's Round: nearest, ties to even.
long long roundHalfEven(double value) { return std::llround(std::nearbyint(value)); }

// Both images must be RGB888 and both positions inside them, since nothing is checked here;
// RotateBitmapAnyAngle tests the source position before it calls.
void copyPixel(const QImage& from, int fx, int fy, QImage& to, int tx, int ty) {
  const uchar* source = from.constScanLine(fy) + fx * kBytesPerPixel;
  std::memcpy(to.scanLine(ty) + tx * kBytesPerPixel, source, kBytesPerPixel);
}

void fillPixel(QImage& to, int tx, int ty, const uchar rgb[3]) {
  std::memcpy(to.scanLine(ty) + tx * kBytesPerPixel, rgb, kBytesPerPixel);
}

// Quarter turn: destination row `row` gathers one source column.
QImage quarterTurn(const QImage& source, bool clockwise) {
  const int w = source.width();
  const int h = source.height();
  QImage turned(h, w, QImage::Format_RGB888);
  for (int row = 0; row < w; ++row) {
    uchar* out = turned.scanLine(row);
    for (int col = 0; col < h; ++col) {
      // clockwise: (x, y) -> (h-1-y, x), so destination (col, row) reads
      // source (row, h-1-col); counter-clockwise: (x, y) -> (y, w-1-x).
      const int sx = clockwise ? row : w - 1 - row;
      // For a source 3 wide and 2 high, turned clockwise, destination (0, 0) reads source (0, 1),
      // the bottom-left pixel, and destination (1, 0) reads (0, 0).
      const int sy = clockwise ? h - 1 - col : col;
      std::memcpy(out + col * kBytesPerPixel, source.constScanLine(sy) + sx * kBytesPerPixel,
                  kBytesPerPixel);
    }
  }
  return turned;
}

}  // namespace

bool FitsBitmapLimit(QSize size) {
  return size.width() > 0 && size.height() > 0 &&
         qint64(size.width()) * size.height() <= kMaxBitmapPixels;
}

QImage to24Bit(const QImage& image) {
  if (image.isNull() || image.format() == QImage::Format_RGB888) return image;
  if (image.hasAlphaChannel()) {
    // Transparent areas become white, as on a fresh bitmap.
    QImage flat(image.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
  }
  return image.convertToFormat(QImage::Format_RGB888);
}

void TurnBitmap90(QImage& bitmap) {
  if (bitmap.isNull()) return;
  bitmap = quarterTurn(to24Bit(bitmap), true);
}

void TurnBitmap180(QImage& bitmap) {
  if (bitmap.isNull()) return;
  bitmap = to24Bit(bitmap).mirrored(true, true);
}

void TurnBitmap270(QImage& bitmap) {
  if (bitmap.isNull()) return;
  bitmap = quarterTurn(to24Bit(bitmap), false);
}

void RotateBitmap(int angle, QImage& bitmap) {
  // For angle 0 this conversion is the only effect. Angles are not reduced, so -90 or 450 take the
  // general rotation.
  bitmap = to24Bit(bitmap);
  switch (angle) {
    case 90:
      TurnBitmap90(bitmap);
      break;
    case 180:
      TurnBitmap180(bitmap);
      break;
    case 270:
      TurnBitmap270(bitmap);
      break;
    default:
      RotateBitmapAnyAngle(angle, bitmap, -1, Qt::white, -1);
      break;
  }
}

void RotateBitmapAnyAngle(double angle, QImage& bitmap, int centreX, QColor background,
                          int centreY) {
  if (angle == 0 || bitmap.isNull()) return;
  const QImage source = to24Bit(bitmap);
  const int w = source.width();
  const int h = source.height();
  const int side = std::max(w, h);
  if (!FitsBitmapLimit(QSize(side, side))) return;
  const bool white = background.rgb() == QColor(Qt::white).rgb();
  QImage work(side, side, QImage::Format_RGB888);
  work.fill(white ? QColor(Qt::white) : background);
  {
    QPainter painter(&work);
    painter.drawImage((side - w) / 2, (side - h) / 2, source);
  }
  if (centreX == -1) centreX = w / 2;
  if (centreY == -1) centreY = h / 2;
  // The centre is given in source coordinates, and adding the margin moves it into the square. A
  // 100 x 60 source has side 100, so its default centre (50, 30) becomes (50, 50).
  const int cx = (side - w) / 2 + centreX;
  const int cy = (side - h) / 2 + centreY;
  // Negated because the loop works backwards, from each destination pixel to the source pixel that
  // lands there; this way no destination pixel is left unset.
  const double theta = -angle * M_PI / 180.0;
  const double s = std::sin(theta);
  const double c = std::cos(theta);
  const QColor fill = white ? QColor(Qt::white) : background;
  const uchar fillRgb[3] = {uchar(fill.red()), uchar(fill.green()), uchar(fill.blue())};
  QImage rotated(side, side, QImage::Format_RGB888);
  for (int y = side - 1; y >= 0; --y) {
    for (int x = side - 1; x >= 0; --x) {
      // Doubled, odd offsets stand for pixel centres without needing halves. With side 4, centre
      // (2, 2) and angle 90, destination (2, 2) gives u = v = 1, hence sx = 0 and sy = -1: it
      // reads (2, 1), the same pixel the quarter turn picks.
      const double u = 2.0 * (x - cx) + 1;
      const double v = 2.0 * (y - cy) + 1;
      // div truncates toward zero, as C++ integer division does.
      const long long sx = (roundHalfEven(u * c - v * s) - 1) / 2;
      const long long sy = (roundHalfEven(u * s + v * c) - 1) / 2;
      const long long px = cx + sx;
      const long long py = cy + sy;
      if (px >= 0 && px < side && py >= 0 && py < side) {
        copyPixel(work, int(px), int(py), rotated, x, y);
      } else {
        fillPixel(rotated, x, y, fillRgb);
      }
    }
  }
  bitmap = rotated;
}

QImage MirroredBitmap(const QImage& jpeg, bool vertical) {
  return to24Bit(jpeg).mirrored(!vertical, vertical);
}

bool DrawMirrored(const QImage& jpeg, QPainter& canvas, bool vertical) {
  if (jpeg.isNull() || !canvas.isActive()) return false;
  canvas.save();
  // The negative scale alone would draw outside the canvas, so the origin is moved to the far edge
  // first: at height 100, y lands at 100 - y.
  if (vertical) {
    canvas.translate(0, jpeg.height());
    canvas.scale(1, -1);
  } else {
    canvas.translate(jpeg.width(), 0);
    canvas.scale(-1, 1);
  }
  canvas.drawImage(0, 0, jpeg);
  canvas.restore();
  return true;
}

}  // namespace vx
