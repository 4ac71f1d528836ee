#pragma once

#include <QRect>
#include <QSize>

namespace vx {

// The geometry of the photo box: the card's picture shape placed over the
// camera's picture as the operator sees it. The view is the camera's picture
// turned clockwise by a quarter turn, then mirrored left-right when asked,
// which is how the capture dialog shows live view. The same functions place
// the frame over live view and cut the stored picture, so both always agree.

// The nearest quarter turn (0, 90, 180 or 270) of a clockwise angle in degrees.
int NearestQuarterTurn(int clockwise);

// The size of the view of a picture turned by clockwise degrees (nearest quarter).
QSize TurnedSize(const QSize& picture, int clockwise);

// The largest box of shape aspect (width / height) centred in a view of the
// given size, in whole pixels; empty when the view or the aspect is not positive.
QRect FrameInView(const QSize& view, double aspect);

// Maps a rectangle of the view to the camera's picture and back (exact for
// whole pixels).
QRect ViewToPicture(const QRect& inView, const QSize& picture, int clockwise, bool mirror);
QRect PictureToView(const QRect& inPicture, const QSize& picture, int clockwise, bool mirror);

// The photo box's frame in the camera's picture pixels for a picture shown
// turned by clockwise degrees and mirrored as given.
QRect PhotoFrameInPicture(const QSize& picture, double aspect, int clockwise, bool mirror);

// Where the head belongs inside the frame, as fractions of the frame's height
// from its top in the view (ID-photo rules: the face, crown to chin, fills
// about 70-80 % of the height and the eyes lie in the upper half).
struct PhotoGuideLines {
  double headTop = 0.10;
  double eyes = 0.44;
  double chin = 0.85;
};
inline constexpr PhotoGuideLines kPhotoGuideLines{};

// How the box a face detector finds lies on the head: the eye line at this
// fraction of the box's height from its top, and the head, crown to chin, this
// many times the box's height.
struct FaceBoxRules {
  double eyes = 0.40;
  double headPerBox = 1.2;
};
inline constexpr FaceBoxRules kFaceBoxRules{};

// The photo box placed on a face found in the view: scaled so the head fills
// the guide's head height and moved so the eyes lie on its eye line, centred
// on the face across; then kept inside the view (shrunk about the face when it
// does not fit). Empty when the view, the aspect or the face is empty.
QRect FaceFrameInView(const QSize& view, double aspect, const QRect& faceInView);

// The smallest and largest shapes a photo box may have (width / height).
inline constexpr double kMinPhotoAspect = 0.1;
inline constexpr double kMaxPhotoAspect = 10.0;

}  // namespace vx
