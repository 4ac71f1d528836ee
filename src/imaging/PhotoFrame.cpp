/*
 * Places a box of a given shape in the middle of a turned and mirrored view and carries rectangles
 * between that view and the picture. Angles are first snapped to a quarter turn; rectangles then
 * travel as two opposite corners, which are mapped separately and put back in order. Coordinates
 * are pixel edges, running from 0 to the full width or height, so whole-pixel mapping loses
 * nothing.
 */
#include "imaging/PhotoFrame.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// A point of the picture (edges, not pixel centres) in the view.
QPoint PicturePointToView(const QPoint& p, const QSize& picture, int quarter, bool mirror) {
  const int w = picture.width();
  const int h = picture.height();
  QPoint v;
  switch (quarter) {
    case 90:
      v = {h - p.y(), p.x()};
      break;
    case 180:
      v = {w - p.x(), h - p.y()};
      break;
    case 270:
      v = {p.y(), w - p.x()};
      break;
    default:
      v = p;
  }
  if (mirror) v.setX(TurnedSize(picture, quarter).width() - v.x());
  return v;
}

QPoint ViewPointToPicture(QPoint v, const QSize& picture, int quarter, bool mirror) {
  const int w = picture.width();
  const int h = picture.height();
  // Mirroring was applied last on the way to the view, so it is undone first, using the turned
  // width.
  if (mirror) v.setX(TurnedSize(picture, quarter).width() - v.x());
  switch (quarter) {
    case 90:
      return {v.y(), h - v.x()};
    case 180:
      return {w - v.x(), h - v.y()};
    case 270:
      return {w - v.y(), v.x()};
    default:
      return v;
  }
}

// The rectangle spanned by two opposite corners given as edge coordinates.
QRect Spanned(const QPoint& a, const QPoint& b) {
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QSize(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())));
}

}  // namespace

int NearestQuarterTurn(int clockwise) {
  // The second modulo brings negative angles into 0..359: -90 becomes 270.
  const int turned = ((clockwise % 360) + 360) % 360;
  // Halves round up, so 45 gives 90; the % 4 wraps 315 and above to 0.
  return ((turned + 45) / 90) % 4 * 90;
}

QSize TurnedSize(const QSize& picture, int clockwise) {
  return NearestQuarterTurn(clockwise) % 180 == 0 ? picture : picture.transposed();
}

QRect FrameInView(const QSize& view, double aspect) {
  // Written as !(aspect > 0) so that NaN is rejected too.
  if (view.isEmpty() || !(aspect > 0) || !std::isfinite(aspect)) return {};
  int w = view.width();
  int h = int(std::lround(w / aspect));
  // Full width is too tall here, so height decides: a 4000 x 3000 view at 0.75 gives 2250 x 3000
  // at x 875.
  if (h > view.height()) {
    h = view.height();
    w = std::clamp(int(std::lround(h * aspect)), 1, view.width());
  }
  h = std::max(h, 1);
  return {(view.width() - w) / 2, (view.height() - h) / 2, w, h};
}

QRect ViewToPicture(const QRect& inView, const QSize& picture, int clockwise, bool mirror) {
  const int quarter = NearestQuarterTurn(clockwise);
  const QPoint a = ViewPointToPicture(inView.topLeft(), picture, quarter, mirror);
  // Not bottomRight(), which in QRect lies one pixel inside the far edge.
  const QPoint b = ViewPointToPicture(inView.topLeft() + QPoint(inView.width(), inView.height()),
                                      picture, quarter, mirror);
  return Spanned(a, b);
}

QRect PictureToView(const QRect& inPicture, const QSize& picture, int clockwise, bool mirror) {
  const int quarter = NearestQuarterTurn(clockwise);
  const QPoint a = PicturePointToView(inPicture.topLeft(), picture, quarter, mirror);
  const QPoint b =
      PicturePointToView(inPicture.topLeft() + QPoint(inPicture.width(), inPicture.height()),
                         picture, quarter, mirror);
  return Spanned(a, b);
}

QRect PhotoFrameInPicture(const QSize& picture, double aspect, int clockwise, bool mirror) {
  const QRect inView = FrameInView(TurnedSize(picture, clockwise), aspect);
  if (inView.isEmpty()) return {};
  return ViewToPicture(inView, picture, clockwise, mirror);
}

}  // namespace vx
