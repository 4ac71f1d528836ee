// The capture dialog's focus controls: manual steps that grow while a button
// is held, and a timed autofocus run.
#include <QCoreApplication>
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
  focusStep_ = Sender->property("Tag").toInt();
  // The first step goes out on the press; if the camera refuses it, nothing repeats.
  if (!timFocusRepeatTimer()) return;
  timFocusRepeat.start();
}

bool TdlgCanonEosSDK::timFocusRepeatTimer() {
  if (focusRepeat_ == 10) {
    focusRepeat_ = 0;
    focusStep_ = GrownStep(focusStep_);
  }
  ++focusRepeat_;
  RemoteViewFinderDriveLensType value;
  if (!DriveValue(focusStep_, value)) {
    timFocusRepeat.stop();
    return true;
  }
  const CameraOutcome sent = camera_->DriveLens(value);
  if (sent) return true;
  // A repeating tick that fails stops the repetition; either way it is reported once.
  if (timFocusRepeat.isActive()) {
    timFocusRepeat.stop();
    focusStep_ = 0;
  }
  reportApplicationError(sent.reason);
  return false;
}

void TdlgCanonEosSDK::btFocusFarXMouseUp() {
  focusRepeat_ = 0;
  focusStep_ = 0;
  timFocusRepeat.stop();
}

void TdlgCanonEosSDK::btFocusFarClick() {
  if (const CameraOutcome sent = camera_->DriveLens(RemoteViewFinderDriveLensNear1); !sent)
    reportApplicationError(sent.reason);
}

bool TdlgCanonEosSDK::StartAutoFocus() {
  QCoreApplication::processEvents();
  return camera_->StartAutoFocus();
}

bool TdlgCanonEosSDK::StopAutoFocus(bool force) {
  const bool sends = camera_->AutoFocusStopSends(force);
  const bool accepted = camera_->StopAutoFocus(force);
  if (sends) QCoreApplication::processEvents();
  return accepted;
}

void TdlgCanonEosSDK::btAutoFocusClick() {
  if (StartAutoFocus() && !timAutoFocusDone.isActive()) timAutoFocusDone.start();
}

void TdlgCanonEosSDK::timAutoFocusDoneTimer() {
  timAutoFocusDone.stop();
  StopAutoFocus(false);
}

}  // namespace vx
