#include "imaging/MetafilePainter.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>
#include <cmath>

#include "imaging/MetafileText.h"

namespace vx::metafile {

MetafilePainter::MetafilePainter(QPainter& painter)
    : painter_(painter), page_(painter.transform()) {
  if (painter.hasClipping()) callerClip_ = painter.transform().map(painter.clipPath());
}

MetafilePainter::~MetafilePainter() {
  for (; saved_ > 0; --saved_) painter_.restore();
}

void MetafilePainter::play(const Command& c) {
  if (!playShape(c)) playState(c);
}

bool MetafilePainter::playShape(const Command& c) {
  switch (c.op) {
    case Op::Line:
    case Op::Polyline:
      painter_.drawPolyline(c.points.data(), int(c.points.size()));
      return true;
    case Op::Polygon:
      painter_.drawPolygon(c.points.data(), int(c.points.size()));
      return true;
    case Op::Rect:
      painter_.drawRect(QRectF(c.points[0], c.points[1]));
      return true;
    case Op::Ellipse:
      painter_.drawEllipse(QRectF(c.points[0], c.points[1]));
      return true;
    case Op::RoundRect:
      painter_.drawRoundedRect(QRectF(c.points[0], c.points[1]), c.corner.x() / 2,
                               c.corner.y() / 2);
      return true;
    case Op::FillPath:
    case Op::StrokePath:
    case Op::DrawPath:
      drawPath(c);
      return true;
    case Op::Text:
      current_ = DrawTextRun(painter_, *c.text, current_);
      return true;
    case Op::Blit:
      drawBlit(*c.blit);
      return true;
    default:
      return false;
  }
}

void MetafilePainter::playState(const Command& c) {
  switch (c.op) {
    case Op::Pen: {
      QPen pen(c.colour, c.width);
      pen.setCosmetic(c.width == 0);
      painter_.setPen(pen);
      break;
    }
    case Op::NoPen:
      painter_.setPen(Qt::NoPen);
      break;
    case Op::Brush:
      painter_.setBrush(c.colour);
      break;
    case Op::NoBrush:
      painter_.setBrush(Qt::NoBrush);
      break;
    case Op::MoveTo:
      current_ = c.points[0];
      break;
    case Op::Save:
      painter_.save();
      ++saved_;
      break;
    case Op::Restore:
      for (int i = 0; i < c.count && saved_ > 0; ++i, --saved_) painter_.restore();
      break;
    case Op::WorldTransform:
      painter_.setTransform(c.transform * page_);
      break;
    case Op::ClipIntersect:
      painter_.setClipRect(withinDevice(c.rect),
                           painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
      break;
    case Op::ClipExclude:
      excludeClip(c.rect);
      break;
    case Op::ClipReset:
      resetClip();
      break;
    default:
      break;
  }
}

void MetafilePainter::drawPath(const Command& c) {
  painter_.save();
  if (c.op == Op::FillPath) painter_.setPen(Qt::NoPen);
  if (c.op == Op::StrokePath) painter_.setBrush(Qt::NoBrush);
  painter_.drawPath(c.path);
  painter_.restore();
}

// The target's corners may be given in any order: a negative side mirrors.
void MetafilePainter::drawBlit(const Blit& blit) {
  const QRectF& target = blit.target;
  if (target.width() == 0 || target.height() == 0) return;
  painter_.save();
  painter_.setCompositionMode(blit.mode);
  painter_.translate(target.center());
  painter_.scale(target.width() < 0 ? -1 : 1, target.height() < 0 ? -1 : 1);
  const QSizeF size(std::abs(target.width()), std::abs(target.height()));
  const QRectF box(QPointF(-size.width() / 2, -size.height() / 2), size);
  switch (blit.fill) {
    case Blit::Fill::Image:
      painter_.drawImage(box, blit.image, blit.source);
      break;
    case Blit::Fill::Brush:
      painter_.fillRect(box, painter_.brush());
      break;
    case Blit::Fill::Black:
      painter_.fillRect(box, Qt::black);
      break;
    case Blit::Fill::White:
    case Blit::Fill::Destination:  // only the destination counts
      painter_.fillRect(box, Qt::white);
      break;
  }
  painter_.restore();
}

// Qt gives a clip of several parts back only as a region it rebuilds in the
// current logical units, through the transform each part was set under: after
// a transform of huge scale that is a polygon billions of pixels across. So
// the clip is never read back: it is narrowed to what a generous rectangle
// around the device keeps outside the excluded rectangle.
void MetafilePainter::excludeClip(const QRectF& rect) {
  QPainterPath kept;
  kept.addPolygon(painter_.transform().inverted().map(QPolygonF(deviceBounds())));
  QPainterPath cut;
  cut.addRect(withinDevice(rect));
  painter_.setClipPath(kept.subtracted(cut), Qt::IntersectClip);
}

// A clip rectangle cut to the logical rectangle that covers the device's
// bounds: Qt takes the device pixels of a rectangle under a scaling transform
// as integers, and a rectangle far beyond them overflows to an empty clip.
QRectF MetafilePainter::withinDevice(const QRectF& rect) const {
  return rect.intersected(painter_.transform().inverted().mapRect(deviceBounds()));
}

// The device with a margin, in device pixels.
QRectF MetafilePainter::deviceBounds() const {
  const QPaintDevice& device = *painter_.device();
  return QRectF(0, 0, device.width(), device.height())
      .adjusted(-kDeviceMargin, -kDeviceMargin, kDeviceMargin, kDeviceMargin);
}

// Back to the clip the caller drew the picture with.
void MetafilePainter::resetClip() {
  if (callerClip_.isEmpty()) {
    painter_.setClipping(false);
    return;
  }
  const QTransform transform = painter_.transform();
  painter_.resetTransform();
  painter_.setClipPath(callerClip_, Qt::ReplaceClip);
  painter_.setTransform(transform);
}

}  // namespace vx::metafile
