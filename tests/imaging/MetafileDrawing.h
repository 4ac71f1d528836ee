#pragma once

// Draws test metafiles and finds where they put ink.

#include <QImage>
#include <QRect>
#include <functional>

#include "imaging/ImageFiles.h"
#include "imaging/Metafile.h"

namespace vxtest {

// The metafile drawn at its size, 32 bits per pixel; null when it is refused.
inline QImage drawMetafile(const QByteArray& bytes) {
  QImage bitmap;
  const auto metafile = vx::Metafile::fromData(bytes);
  if (!metafile || !vx::MetafileToBitmap(metafile.get(), bitmap)) return {};
  return bitmap.convertToFormat(QImage::Format_RGB32);
}

inline bool isInk(QRgb pixel) { return qGray(pixel) < 160; }

// The bounds of the pixels that pass `test` (dark ones by default), and how
// many there are.
inline QRect inkBounds(const QImage& image, const std::function<bool(QRgb)>& test = isInk) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (test(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

inline int inkCount(const QImage& image, const std::function<bool(QRgb)>& test = isInk) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += test(image.pixel(x, y));
  return count;
}

}  // namespace vxtest
