#pragma once

// Device-independent bitmaps as metafile records carry them, and the raster
// operations that combine them with the picture.

#include <QByteArrayView>
#include <QImage>
#include <optional>

#include "imaging/MetafileCommands.h"

namespace vx::metafile {

struct Dib {
  QImage image;  // top-down, 32 bits per pixel without alpha
  bool bottomUp = true;
};

// A DIB of 1, 4, 8, 16, 24 or 32 bits (uncompressed, bit fields or
// run-length), from its BITMAPINFO and its pixels; nullopt when it is not one
// or is larger than the bitmap limit.
std::optional<Dib> DecodeDib(QByteArrayView info, QByteArrayView bits);
// The same from one block: BITMAPINFO, colour table, then the pixels.
std::optional<Dib> DecodePackedDib(QByteArrayView packed);

// What a ternary raster operation draws: the source bitmap, the brush or a
// constant, and how it is combined with the destination. Operations without a
// Qt counterpart copy the source.
struct RasterOperation {
  Blit::Fill fill;
  QPainter::CompositionMode mode;
};
RasterOperation RasterOperationOf(quint32 rop, bool hasSource);

}  // namespace vx::metafile
