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
  update();
}

void TRotateImage::ClearPicture() {
  picture_ = QImage();
  update();
}

void TRotateImage::SetAngle(int degreesCounterClockwise) {
  if (angle_ == degreesCounterClockwise) return;
  angle_ = degreesCounterClockwise;
  update();
}

void TRotateImage::DrawInto(QPainter& painter, const QRect& target) const {
  if (picture_.isNull() || target.isEmpty()) return;
  const qreal w = picture_.width();
  const qreal h = picture_.height();
  // Screen y points down, so a counter-clockwise turn is a negative rotation.
  QTransform turn;
  turn.rotate(-angle_);
  const QRectF bounds = turn.mapRect(QRectF(-w / 2, -h / 2, w, h));
  painter.save();
  painter.translate(target.x() + target.width() / 2.0, target.y() + target.height() / 2.0);
  painter.scale(target.width() / bounds.width(), target.height() / bounds.height());
  painter.rotate(-angle_);
  painter.drawImage(QRectF(-w / 2, -h / 2, w, h), picture_);
  painter.restore();
}

void TRotateImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawInto(painter, rect());
}

}  // namespace vx
