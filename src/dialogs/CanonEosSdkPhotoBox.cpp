// The capture dialog's photo box: its guide over live view and its frame in
// the stored picture.
#include <QCheckBox>

#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/PhotoGuideOverlay.h"
#include "dialogs/RotateImage.h"
#include "dialogs/uCanonEosSdkSettings.h"

namespace vx {

void TdlgCanonEosSDK::ShowPhotoGuide(const PhotoBoxOptions& options) {
  photoBox_ = options;
  if (!options.aspect || !options.guide) return;
  // On both images, so the guide turns with the shown one, here or on a skin.
  for (TRotateImage* image : {Image1, ImageR})
    if (!PhotoGuideOf(image)) new PhotoGuideOverlay(image, *options.aspect);
}

void TdlgCanonEosSDK::FramePicture(const QString& file) {
  photoOutcome_ = {};
  if (!photoBox_.aspect) return;
  // The frame as the host will turn the picture: the angle of the answer.
  const TdlgCanonEosSdkSettings* settings = dlgCanonEosSdkSettings();
  const int angle = settings ? settings->AngleTag() : 0;
  const bool mirror = settings && settings->ckMirror->isChecked();
  photoOutcome_ = FramePictureFile(file, photoBox_, angle, mirror);
  if (!photoOutcome_.problem.isEmpty()) Log(QStringLiteral("Photo box: ") + photoOutcome_.problem);
}

}  // namespace vx
