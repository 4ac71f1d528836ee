#pragma once

// TExShape: the shape control of layouts, with an opacity. The platform's
// shape kinds are read as layouts use them: square, circle and the rounded
// kinds draw lines through the box.

#include <QColor>
#include <QWidget>
#include <optional>

namespace vx {

enum class ShapeType { stRectangle, stEllipse, stSquare, stCircle, stRoundSquare, stRoundRect };

class TExShape : public QWidget {
  Q_OBJECT
 public:
  explicit TExShape(QWidget* parent = nullptr);

  ShapeType Shape() const { return shape_; }
  void SetShape(ShapeType value);
  // No value: no fill (brush clear) / no line (pen clear).
  std::optional<QColor> BrushColor() const { return brush_; }
  void SetBrushColor(std::optional<QColor> value);
  std::optional<QColor> PenColor() const { return pen_; }
  void SetPenColor(std::optional<QColor> value);
  int PenWidth() const { return penWidth_; }
  void SetPenWidth(int value);
  int Opacity() const { return opacity_; }
  void SetOpacity(int value);  // clamped to 0..100

  // Draws the shape into painter over a box of the control's size at (0, 0).
  void DrawShape(QPainter& painter) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void drawLine(QPainter& painter) const;
  void drawArea(QPainter& painter) const;

  ShapeType shape_ = ShapeType::stRectangle;
  std::optional<QColor> brush_ = QColor(Qt::white);
  std::optional<QColor> pen_ = QColor(Qt::black);
  int penWidth_ = 1;
  int opacity_ = 100;
};

}  // namespace vx
