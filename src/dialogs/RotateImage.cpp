/*
 * Holds one picture and draws it turned, mirrored and stretched through a single painter
 * transform. The setters only store state and call update(), so the drawing happens later in
 * paintEvent, which hands the whole client area to DrawInto. A change of picture or angle must
 * also refresh the opaque attribute, since both decide whether the background shows.
 */
#include "dialogs/RotateImage.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

namespace vx {

TRotateImage::TRotateImage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TRotateImage::SetPicture(const QImage& picture) {
  picture_ = picture;
  UpdateOpaque();
  update();
}

void TRotateImage::ClearPicture() {
  picture_ = QImage();
  UpdateOpaque();
  update();
}

void TRotateImage::SetAngle(int degreesCounterClockwise) {
  if (angle_ == degreesCounterClockwise) return;
  angle_ = degreesCounterClockwise;
  UpdateOpaque();
  update();
}

void TRotateImage::SetMirror(bool leftRight, bool topBottom) {
  if (mirrorLeftRight_ == leftRight && mirrorTopBottom_ == topBottom) return;
  mirrorLeftRight_ = leftRight;
  mirrorTopBottom_ = topBottom;
  update();
}

bool TRotateImage::FillsControl() const { return !picture_.isNull() && angle_ % 90 == 0; }

// Nothing behind the picture shows while it covers every pixel, so Qt need
// not paint the background first.
void TRotateImage::UpdateOpaque() { setAttribute(Qt::WA_OpaquePaintEvent, FillsControl()); }

QSize TRotateImage::PictureCover() const {
  if (angle_ % 90 != 0) return {};
  const QSize device = (QSizeF(size()) * devicePixelRatioF()).toSize();
  // A quarter turn swaps the sides, so they are swapped back to the picture's own orientation.
  return angle_ % 180 == 0 ? device : device.transposed();
}

void TRotateImage::DrawInto(QPainter& painter, const QRect& target) const {
  if (picture_.isNull() || target.isEmpty()) return;
  const qreal w = picture_.width();
  const qreal h = picture_.height();
  // Screen y points down, so a counter-clockwise turn is a negative rotation.
  QTransform turn;
  turn.rotate(-angle_);
  // The box around the turned picture: 400 x 300 at 90 degrees needs 300 x 400.
  const QRectF bounds = turn.mapRect(QRectF(-w / 2, -h / 2, w, h));
  painter.save();
  painter.translate(target.x() + target.width() / 2.0, target.y() + target.height() / 2.0);
  // The painter applies the last call first: mirror, turn, stretch, then move to the target's
  // centre. The mirror thus follows the picture's axes and the stretch the target's.
  painter.scale(target.width() / bounds.width(), target.height() / bounds.height());
  painter.rotate(-angle_);
  painter.scale(mirrorLeftRight_ ? -1 : 1, mirrorTopBottom_ ? -1 : 1);
  painter.drawImage(QRectF(-w / 2, -h / 2, w, h), picture_);
  painter.restore();
}

void TRotateImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawInto(painter, rect());
}

}  // namespace vx
