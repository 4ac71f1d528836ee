// The capture dialog's focus controls: manual steps that grow while a button
// is held, and a timed autofocus run.
#include <QToolButton>

#include "camera/CamException.h"
#include "dialogs/CanonEosSdkDialog.h"

namespace vx {
namespace {

bool DriveValue(int step, RemoteViewFinderDriveLensType& value) {
  switch (step) {
      // clang-format off
    case -1: value = RemoteViewFinderDriveLensNear1; return true;
    case -2: value = RemoteViewFinderDriveLensNear2; return true;
    case -3: value = RemoteViewFinderDriveLensNear3; return true;
    case 1: value = RemoteViewFinderDriveLensFar1; return true;
    case 2: value = RemoteViewFinderDriveLensFar2; return true;
    case 3: value = RemoteViewFinderDriveLensFar3; return true;
    default: return false;
      // clang-format on
  }
}

int GrownStep(int step) {
  if (step == 1 || step == 2) return step + 1;
  if (step == -1 || step == -2) return step - 1;
  return step;
}

}  // namespace

void TdlgCanonEosSDK::btFocusFarXMouseDown(QToolButton* Sender) {
  focusRepeat_ = 0;
  timFocusRepeat.stop();
  timFocusRepeatTag = Sender->property("Tag").toInt();
  // The first step goes out on the press; if it raises, nothing repeats.
  try {
    timFocusRepeatTimer();
  } catch (...) {
    handleApplicationException(std::current_exception());
    return;
  }
  timFocusRepeat.start();
}

void TdlgCanonEosSDK::timFocusRepeatTimer() {
  if (focusRepeat_ == 10) {
    focusRepeat_ = 0;
    timFocusRepeatTag = GrownStep(timFocusRepeatTag);
  }
  ++focusRepeat_;
  RemoteViewFinderDriveLensType value;
  if (!DriveValue(timFocusRepeatTag, value)) {
    timFocusRepeat.stop();
    return;
  }
  if (!timFocusRepeat.isActive()) {
    camera_->Component().RemoteSetViewfinderDriveLens(value);  // the press: raises to the caller
    return;
  }
  // A repeating tick that fails stops the repetition and reports once.
  try {
    camera_->Component().RemoteSetViewfinderDriveLens(value);
  } catch (...) {
    timFocusRepeat.stop();
    timFocusRepeatTag = 0;
    handleApplicationException(std::current_exception());
  }
}

void TdlgCanonEosSDK::btFocusFarXMouseUp() {
  focusRepeat_ = 0;
  timFocusRepeatTag = 0;
  timFocusRepeat.stop();
}

void TdlgCanonEosSDK::btFocusFarClick() {
  camera_->Component().RemoteSetViewfinderDriveLens(RemoteViewFinderDriveLensNear1);
}

void TdlgCanonEosSDK::btAutoFocusClick() {
  if (camera_->StartAutoFocus() && !timAutoFocusDone.isActive()) timAutoFocusDone.start();
}

void TdlgCanonEosSDK::timAutoFocusDoneTimer() {
  timAutoFocusDone.stop();
  camera_->StopAutoFocus(false);
}

}  // namespace vx
