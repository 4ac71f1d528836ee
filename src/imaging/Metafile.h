#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class QRectF;

namespace vx {

// A Windows metafile (placeable WMF or EMF) reduced to the drawing records
// layouts use: pens, brushes, lines, polylines, polygons and poly-polygons,
// Bezier curves, paths (filled, stroked or both), rectangles, rounded
// rectangles and ellipses. Other records (text, bitmaps, transforms) are
// skipped. Sizes are pixels at
// 96 dpi, taken from the placeable header or the EMF frame.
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

  enum class Op {
    Pen,
    Brush,
    NoPen,
    NoBrush,
    Line,
    Polyline,
    Polygon,
    Rect,
    RoundRect,
    Ellipse,
    FillPath,    // path filled, no outline
    StrokePath,  // path outlined, not filled
    DrawPath,    // path filled and outlined
  };
  struct Command {
    Op op;
    QColor colour{};                // Pen, Brush
    double width = 0;               // Pen (logical units; 0 is one pixel)
    std::vector<QPointF> points{};  // Line/Polyline/Polygon; two corners for shapes
    QPointF corner{};               // RoundRect corner ellipse size
    QPainterPath path{};            // FillPath/StrokePath/DrawPath
  };

 private:
  friend class MetafileParser;
  QSize size_;
  bool enhanced_ = false;
  QPointF origin_;  // logical rectangle mapped onto the target
  QPointF extent_;
  std::vector<Command> commands_;
};

}  // namespace vx
