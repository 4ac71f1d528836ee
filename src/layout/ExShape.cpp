/*
 * Paints a layout shape: rectangles and ellipses as areas, the other kinds as one straight line
 * through the box. The setters store a value and call update(), so drawing waits for paintEvent,
 * which paints directly at full opacity and through PaintWithOpacity below it. DrawShape uses just
 * the stored fields and the widget's size, so it can also serve a painter on another surface.
 */
#include "layout/ExShape.h"

#include <QPaintEvent>
#include <QPainter>

#include "layout/Garotate.h"

namespace vx {

TExShape::TExShape(QWidget* parent) : QWidget(parent) {}

void TExShape::SetShape(ShapeType value) {
  shape_ = value;
  update();
}
void TExShape::SetBrushColor(std::optional<QColor> value) {
  brush_ = value;
  update();
}
void TExShape::SetPenColor(std::optional<QColor> value) {
  pen_ = value;
  update();
}
void TExShape::SetPenWidth(int value) {
  // Zero is kept as a value of its own: drawArea then outlines in the fill colour, and drawLine
  // still draws one pixel wide.
  penWidth_ = std::max(0, value);
  update();
}
void TExShape::SetOpacity(int value) {
  opacity_ = std::clamp(value, 0, 100);
  update();
}

void TExShape::drawLine(QPainter& painter) const {
  // The line keeps the default black when the shape has no line colour.
  QPen pen(pen_.value_or(QColor(Qt::black)), std::max(1, penWidth_));
  // A flat cap ends the line at its end points instead of half a pen width beyond them.
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  const int w = width();
  const int h = height();
  switch (shape_) {
    case ShapeType::stSquare:
      painter.drawLine(0, h / 2, w, h / 2);
      break;
    case ShapeType::stCircle:
      painter.drawLine(w / 2, 0, w / 2, h);
      break;
    case ShapeType::stRoundSquare:
      painter.drawLine(0, 0, w, h);
      break;
    case ShapeType::stRoundRect:
      painter.drawLine(0, h, w, 0);
      break;
    default:
      break;
  }
}

void TExShape::drawArea(QPainter& painter) const {
  QRectF box(0, 0, width(), height());
  if (penWidth_ == 0) {
    // Filled and outlined in the fill colour.
    painter.setPen(brush_ ? QPen(*brush_, 1) : QPen(Qt::NoPen));
    // The half pixel centres the one-pixel outline on the edge pixels: a box 10 wide runs from 0.5
    // to 9.5.
    box.adjust(0.5, 0.5, -0.5, -0.5);
  } else if (pen_) {
    painter.setPen(QPen(*pen_, penWidth_));
    const double inset = penWidth_ / 2.0;
    box.adjust(inset, inset, -inset, -inset);  // the outline stays inside the box
  } else {
    painter.setPen(Qt::NoPen);
  }
  painter.setBrush(brush_ ? QBrush(*brush_) : QBrush(Qt::NoBrush));
  if (shape_ == ShapeType::stEllipse) {
    painter.drawEllipse(box);
  } else {
    painter.drawRect(box);
  }
}

void TExShape::DrawShape(QPainter& painter) const {
  // Gives the caller back its own pen and brush afterwards.
  painter.save();
  if (shape_ == ShapeType::stRectangle || shape_ == ShapeType::stEllipse) {
    drawArea(painter);
  } else {
    drawLine(painter);
  }
  painter.restore();
}

void TExShape::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (opacity_ >= 100) {
    DrawShape(painter);
    return;
  }
  PaintWithOpacity(opacity_, event->rect() & rect(), painter,
                   [this](QPainter& layer) { DrawShape(layer); });
}

}  // namespace vx
