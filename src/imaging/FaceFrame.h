#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

namespace vx {

class FaceFinder;

// The camera's picture as the operator sees it: turned clockwise by the
// nearest quarter turn, then mirrored left-right when asked.
QImage PictureAsViewed(const QImage& picture, int clockwise, bool mirror);

// The photo box placed on the face the operator sees in a picture.
struct FaceFraming {
  QSize view;         // the turned picture's size
  int faces = 0;      // faces found; the box follows the largest
  QRect frameInView;  // empty without a face
};

// Looks for faces in the picture as viewed and places the box of shape
// aspect (width / height) on the largest one.
FaceFraming FrameOnFace(FaceFinder& finder, const QImage& picture, double aspect, int clockwise,
                        bool mirror);

}  // namespace vx
