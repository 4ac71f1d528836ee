#pragma once

#include <QImage>
#include <QWidget>

namespace vx {

// A picture control that keeps its own copy of the picture it is given and
// draws it turned by Angle degrees counter-clockwise about its centre, the
// turned picture stretched to fill the client area. With angle 0 it is a plain
// stretched image. A mirror (left-right or top-bottom, before the turn) is
// part of the same paint transform: the picture is scaled, mirrored and turned
// in one pass while painting, with no other conversion on the way. While a
// picture fills the control (quarter turns) the control paints opaquely.
class TRotateImage : public QWidget {
  Q_OBJECT
 public:
  explicit TRotateImage(QWidget* parent = nullptr);

  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  void ClearPicture();

  int Angle() const { return angle_; }
  void SetAngle(int degreesCounterClockwise);

  // Mirrors the picture as it is drawn, before the turn.
  void SetMirror(bool leftRight, bool topBottom);

  // The size in device pixels, in the picture's own orientation, that the
  // picture is stretched to; empty for a turn other than a quarter (the
  // picture then covers less than the control).
  QSize PictureCover() const;

  // Draws the control's picture into target as it appears on screen.
  void DrawInto(QPainter& painter, const QRect& target) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool FillsControl() const;
  void UpdateOpaque();

  QImage picture_;
  int angle_ = 0;
  bool mirrorLeftRight_ = false;
  bool mirrorTopBottom_ = false;
};

}  // namespace vx
