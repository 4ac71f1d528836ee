// The capture dialog's photo box: its guide over live view and its frame in
// the stored picture.
#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/FaceTracker.h"
#include "dialogs/PhotoGuideOverlay.h"
#include "dialogs/RotateImage.h"
#include "util/BilingualTexts.h"

namespace vx {

void TdlgCanonEosSDK::ShowPhotoGuide(const PhotoBoxOptions& options) {
  camera_->SetPhotoBox(options);
  if (!options.aspect || !options.guide) return;
  // On both images, so the guide turns with the shown one, here or on a skin.
  for (TRotateImage* image : {Image1, ImageR})
    if (!PhotoGuideOf(image)) new PhotoGuideOverlay(image, *options.aspect);
  if (!options.face || faceTracker_) return;
  faceTracker_ = new FaceTracker(*options.aspect, this);
  connect(faceTracker_, &FaceTracker::Changed, this, [this] { ShowFaceGuide(); });
}

void TdlgCanonEosSDK::ShowFaceGuide() {
  if (!faceTracker_->Problem().isEmpty() && !faceProblemLogged_) {
    faceProblemLogged_ = true;
    Log(QStringLiteral("Photo box: no face search: ") + faceTracker_->Problem());
  }
  const int faces = faceTracker_->Faces();
  QString sign;
  if (faces == 0)
    sign = PickText(texts::kNoFaceFound.english(), texts::kNoFaceFound.swedish());
  else if (faces > 1)
    sign = PickText(texts::kMoreThanOneFace.english(), texts::kMoreThanOneFace.swedish());
  for (TRotateImage* image : {Image1, ImageR})
    if (PhotoGuideOverlay* guide = PhotoGuideOf(image)) guide->SetFace(faceTracker_->Frame(), sign);
}

void TdlgCanonEosSDK::OfferFaceFrame(const QImage& frame) {
  if (faceTracker_) faceTracker_->Offer(frame, FAngle, FMirror);
}

void TdlgCanonEosSDK::SendPictureTurn() {
  // The frame as the host will turn the picture: the angle of the answer.
  camera_->SetPictureTurn({PictureAngle(), PictureMirrored()});
}

}  // namespace vx
