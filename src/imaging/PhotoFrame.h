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

// The smallest and largest shapes a photo box may have (width / height).
inline constexpr double kMinPhotoAspect = 0.1;
inline constexpr double kMaxPhotoAspect = 10.0;

}  // namespace vx
