#pragma once

#include <QByteArrayView>
#include <QSize>
#include <QString>
#include <memory>

#include "imaging/MetafileCommands.h"

class QPainter;
class QRectF;

namespace vx {

// A Windows metafile (placeable WMF or EMF) reduced to the drawing records
// layouts use: pens, brushes, lines, polylines, polygons and poly-polygons,
// Bezier curves, paths (filled, stroked or both), rectangles, rounded
// rectangles and ellipses; text with its font, colours, background and
// alignment; device-independent bitmaps with the common raster operations;
// world transforms, saved and restored states and clip rectangles. Other
// records are skipped. Sizes are pixels at 96 dpi, taken from the placeable
// header or the EMF frame.
class Metafile {
 public:
  // Parses a metafile; null (with `error` set) when the data is not a
  // metafile this reader understands.
  static std::shared_ptr<const Metafile> fromData(QByteArrayView data, QString* error = nullptr);
  static std::shared_ptr<const Metafile> fromFile(const QString& path, QString* error = nullptr);

  int width() const { return recording_.size.width(); }
  int height() const { return recording_.size.height(); }
  QSize size() const { return recording_.size; }
  bool isEnhanced() const { return recording_.enhanced; }

  // Draws the picture stretched over target.
  void draw(QPainter& painter, const QRectF& target) const;

 private:
  explicit Metafile(metafile::Recording recording) : recording_(std::move(recording)) {}
  metafile::Recording recording_;
};

}  // namespace vx
