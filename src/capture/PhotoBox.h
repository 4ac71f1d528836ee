#pragma once

#include <QRect>
#include <QString>
#include <optional>

namespace vx {

// The host's photo box for one capture: the card picture's shape, whether
// live view shows its guide and whether the stored picture is cut to it.
struct PhotoBoxOptions {
  std::optional<double> aspect;  // width / height; absent: no photo box
  bool guide = false;
  bool crop = false;
  bool face = false;  // the frame follows the face in the picture
};

// Where the photo box lay in a stored picture.
struct PhotoBoxOutcome {
  QRect frame;               // in the camera picture's pixels; empty: not known
  std::optional<QRect> cut;  // the file was cut to this rectangle
  std::optional<bool> face;  // with face asked: whether the frame lies on a face
  QString problem;           // why the frame or the cut is missing, for the log
};

// Finds the photo box's frame in the JPEG picture file for a view turned by
// clockwise degrees and mirrored as given, and with crop cuts the file to it
// in place (losslessly). With face the frame lies on the largest face the
// operator sees in the picture, and on the centre when there is none. A picture that cannot be read
// or cut stays as it was, with the reason in problem; a cut that cannot be written raises
// ECamException.
PhotoBoxOutcome FramePictureFile(const QString& file, const PhotoBoxOptions& options, int clockwise,
                                 bool mirror);

}  // namespace vx
