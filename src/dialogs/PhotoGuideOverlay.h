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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TRotateImage* image_;
  double aspect_;
};

// The overlay of image, when one is attached.
PhotoGuideOverlay* PhotoGuideOf(const TRotateImage* image);

}  // namespace vx
