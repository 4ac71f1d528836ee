/*
 * Builds the operator's view of a camera picture and searches that view for faces, so the face
 * rectangles and the resulting box share its coordinates.
 */
#include "imaging/FaceFrame.h"

#include <QTransform>

#include "imaging/FaceFinder.h"
#include "imaging/PhotoFrame.h"

namespace vx {

QImage PictureAsViewed(const QImage& picture, int clockwise, bool mirror) {
  const int quarter = NearestQuarterTurn(clockwise);
  QImage viewed = quarter == 0 ? picture : picture.transformed(QTransform().rotate(quarter));
  // The mirror must follow the turn: mirroring first would make a 90 degree turn come out like
  // 270.
  return mirror ? viewed.mirrored(true, false) : viewed;
}

FaceFraming FrameOnFace(FaceFinder& finder, const QImage& picture, double aspect, int clockwise,
                        bool mirror) {
  FaceFraming framing;
  const QImage viewed = PictureAsViewed(picture, clockwise, mirror);
  framing.view = viewed.size();
  const std::vector<QRect> faces = finder.Find(viewed);
  framing.faces = int(faces.size());
  if (!faces.empty()) framing.frameInView = FaceFrameInView(framing.view, aspect, faces.front());
  return framing;
}

}  // namespace vx
