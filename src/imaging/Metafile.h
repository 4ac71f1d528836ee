#pragma once

#include <QByteArrayView>
#include <QPointF>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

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

  int width() const { return size_.width(); }
  int height() const { return size_.height(); }
  QSize size() const { return size_; }
  bool isEnhanced() const { return enhanced_; }

  // Draws the picture stretched over target.
  void draw(QPainter& painter, const QRectF& target) const;

 private:
  friend class MetafileParser;
  QSize size_;
  bool enhanced_ = false;
  QPointF origin_;  // logical rectangle mapped onto the target
  QPointF extent_;
  std::vector<metafile::Command> commands_;
};

}  // namespace vx
