/*
 * Paints one picture on a widget, either a metafile that draws itself or a bitmap with an optional
 * key colour. The keyed copy of the bitmap is made on the first transparent paint and reused until
 * pictureChanged or setTransparent drops it. Code that alters the picture through picture() must
 * therefore call pictureChanged itself.
 */
#include "layout/LayoutImage.h"

#include <QPainter>

namespace vx {

LayoutImage::LayoutImage(QWidget* parent) : QWidget(parent) {}

void LayoutImage::setTransparent(bool on) {
  transparent_ = on;
  keyed_ = QImage();
  update();
}

void LayoutImage::setStretch(bool on) {
  stretch_ = on;
  update();
}

void LayoutImage::pictureChanged() {
  keyed_ = QImage();
  update();
}

void LayoutImage::setPictureBitmap(const QImage& bitmap) {
  picture_.setBitmap(bitmap);
  pictureChanged();
}

void LayoutImage::clearPicture() {
  picture_.clear();
  pictureChanged();
}

QImage LayoutImage::keyedBitmap() const {
  if (!keyed_.isNull()) return keyed_;
  const QImage& bitmap = picture_.bitmap;
  // The bottom-left pixel is read even when a key colour is set, so the bitmap must not be null;
  // drawPicture returns early for an empty picture.
  const QRgb key = picture_.transparentColor.value_or(bitmap.pixel(0, bitmap.height() - 1));
  keyed_ = bitmap.convertToFormat(QImage::Format_ARGB32);
  const QRgb opaqueKey = key | 0xFF000000u;
  for (int y = 0; y < keyed_.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(keyed_.scanLine(y));
    for (int x = 0; x < keyed_.width(); ++x)
      if (row[x] == opaqueKey) row[x] = 0;
  }
  return keyed_;
}

void LayoutImage::drawPicture(QPainter& painter) const {
  if (picture_.isEmpty()) return;
  const QSize own = picture_.size();
  const QRectF target = stretch_ ? QRectF(rect()) : QRectF(QPointF(0, 0), QSizeF(own));
  if (picture_.metafile) {
    picture_.metafile->draw(painter, target);
    return;
  }
  painter.drawImage(target, transparent_ ? keyedBitmap() : picture_.bitmap);
}

void LayoutImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  drawPicture(painter);
}

}  // namespace vx
