/*
 * Stateless geometry for turning and placing the picture panel.
 */
#include "dialogs/PictureArea.h"

#include <cmath>

namespace vx {

int ImageRotateAngle(int clockwise) {
  if (clockwise == 90) return 270;
  if (clockwise == 270) return 90;
  return clockwise;
}

int NormaliseRotateAngle(int angle) {
  if (angle < 0) return angle + 360;
  if (angle > 270) return angle - 360;
  return angle;
}

QRect FitPictureArea(const QRect& imx, const QSize& bord, double ratio) {
  // Written as !(ratio > 0) so that a NaN ratio is refused too.
  if (imx.width() <= 0 || imx.height() <= 0 || bord.width() <= 0 || bord.height() <= 0 ||
      !(ratio > 0))
    return imx;
  const bool portrait = imx.height() > imx.width();
  // The side that is larger against the area fills it; the other follows from ratio and is
  // centred. Example: imx 400 x 300, bord 600 x 300, ratio 0.75 give 1.0 against 0.67, so height
  // 300, width 400, x 100.
  const double byHeight = double(imx.height()) / bord.height();
  const double byWidth = double(imx.width()) / bord.width();
  // Halves round to even, as the original's Round does.
  if (byHeight >= byWidth) {
    const int height = bord.height();
    const int width = int(std::nearbyint(portrait ? height * ratio : height / ratio));
    return QRect((bord.width() - width) / 2, 0, width, height);
  }
  const int width = bord.width();
  const int height = int(std::nearbyint(portrait ? width / ratio : width * ratio));
  return QRect(0, (bord.height() - height) / 2, width, height);
}

}  // namespace vx
