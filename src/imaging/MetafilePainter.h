#pragma once

// Replays a metafile's drawing commands on a painter mapped to the
// metafile's logical units: the painter's own state (pen, brush, transform,
// clip, saved states) and the current position of text that moves it.

#include <QPainterPath>
#include <QPointF>
#include <QTransform>

#include "imaging/MetafileCommands.h"

class QPainter;

namespace vx::metafile {

class MetafilePainter {
 public:
  explicit MetafilePainter(QPainter& painter);
  // Restores the states the commands saved and left.
  ~MetafilePainter();
  MetafilePainter(const MetafilePainter&) = delete;
  MetafilePainter& operator=(const MetafilePainter&) = delete;

  void play(const Command& c);

 private:
  bool playShape(const Command& c);
  void playState(const Command& c);
  void drawPath(const Command& c);
  void drawBlit(const Blit& blit);
  void excludeClip(const QRectF& rect);
  QRectF withinDevice(const QRectF& rect) const;
  QRectF deviceBounds() const;
  void resetClip();

  static constexpr qreal kDeviceMargin = 1024;  // pixels

  QPainter& painter_;
  const QTransform page_;    // logical units onto the target
  QPainterPath callerClip_;  // device pixels
  int saved_ = 0;
  QPointF current_;
};

}  // namespace vx::metafile
