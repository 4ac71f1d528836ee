#pragma once

#include <QWidget>

namespace vx {

class TRotateImage;

// The photo box drawn over a live-view control: the box's frame, the picture
// outside it dimmed, and the lines where the top of the head, the eyes and the
// chin belong. It lies on the control as a child, follows its size, turn and
// picture, and lets every mouse event through to what lies below.
class PhotoGuideOverlay : public QWidget {
  Q_OBJECT
 public:
  // aspect: the box's width / height, upright as the operator sees it.
  PhotoGuideOverlay(TRotateImage* image, double aspect);

  // The frame in the overlay's own coordinates; empty without a picture or
  // while the picture is turned by other than quarter turns.
  QRectF FrameOnScreen() const;

  // Places the frame on a face: the box as fractions of the view (empty: the
  // centred box), and a sign shown over the picture (empty: none).
  void SetFace(const QRectF& frameInView, const QString& sign);
  const QString& Sign() const { return sign_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void DrawSign(QPainter& painter);

  TRotateImage* image_;
  double aspect_;
  QRectF faceFrame_;
  QString sign_;
};

// The overlay of image, when one is attached.
PhotoGuideOverlay* PhotoGuideOf(const TRotateImage* image);

}  // namespace vx
