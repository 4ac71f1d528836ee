#pragma once

#include <QImage>
#include <QWidget>

namespace vx {

// A picture control that keeps its own copy of the picture it is given and
// draws it turned by Angle degrees counter-clockwise about its centre, the
// turned picture stretched to fill the client area. With angle 0 it is a plain
// stretched image. The picture is scaled once, while painting, with no other
// conversion on the way.
class TRotateImage : public QWidget {
  Q_OBJECT
 public:
  explicit TRotateImage(QWidget* parent = nullptr);

  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  void ClearPicture();

  int Angle() const { return angle_; }
  void SetAngle(int degreesCounterClockwise);

  // Draws the control's picture into target as it appears on screen.
  void DrawInto(QPainter& painter, const QRect& target) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  int angle_ = 0;
};

}  // namespace vx
