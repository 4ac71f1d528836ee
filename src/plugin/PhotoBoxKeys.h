#pragma once

#include <QRect>
#include <QString>

#include "capture/PhotoBox.h"

namespace vx {

// The capture text's photo box keys: "Aspect" (W:H, the card picture's
// shape), "Guide" (1 by default when Aspect is given), "Crop" and "Face" (0
// by default). Guide, Crop and Face mean nothing without Aspect.
struct PhotoBoxRequest {
  PhotoBoxOptions options;
  QString error;  // not empty: Aspect is no shape a photo box can have
};
PhotoBoxRequest ReadPhotoBoxKeys(const QString& list);

// The answer's photo box keys: "Frame" (where the frame lay) and, for a cut
// picture, "Crop", both as x,y,w,h in the camera picture's pixels; "Face"
// (1 or 0) when the frame was to follow a face.
QString AddPhotoBoxAnswer(const PhotoBoxOutcome& outcome, const QString& answer);

}  // namespace vx
