// The capture dialog's opening of the camera for a capture and its buttons'
// state.
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include "capture/CameraSettings.h"
#include "capture/ExceptionText.h"
#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/uDStat.h"
#include "util/BilingualTexts.h"
#include "util/lumutils.h"

namespace vx {

void TdlgCanonEosSDK::UpdateButtons() {
  btRel->setEnabled(camera_->Flags().releaseActive);
  btSettings->setEnabled(camera_->Flags().releaseActive && state_.canSettings);
  btFocusFar->setEnabled(camera_->Flags().releaseActive && state_.canFocus);
  btFocusNear->setEnabled(btFocusFar->isEnabled());
  bool afModeAllows = false;
  if (settings_) {
    const CameraSetting& afMode = *FindCameraSetting(QStringLiteral("AFMode"));
    if (!settings_->ChoiceOffered(afMode)) {
      afModeAllows = true;
    } else {
      const int code = LookupAFModeCode(ShownValue(afMode));
      afModeAllows = code >= 1 && code <= 3;
    }
  }
  btAF->setEnabled(camera_->Flags().releaseActive && FCanAF && btFocusFar->isEnabled() &&
                   afModeAllows);
}

bool TdlgCanonEosSDK::OpenForCapture(const std::function<QString()>& cameraSettings) {
  const auto closeStatus = qScopeGuard([] { CloseStatus(); });
  if (!camera_->Flags().connected) {
    ShowStatus(PickText(texts::kConnectingToCamera.english(), texts::kConnectingToCamera.swedish()),
               false);
    if (!camera_->Connect()) return false;
  }
  if (!camera_->Flags().active && !OpenRemoteForCapture()) return false;
  if (const QString settings = cameraSettings(); !settings.isEmpty()) {
    // Settings the camera does not take leave it as it is.
    QString problem;
    try {
      if (!ApplySettingsString(settings, &problem))
        Log(QStringLiteral("Set Camera Settings: not taken: ") + problem);
    } catch (...) {
      Log(QStringLiteral("Set Camera Settings: not taken: ") + CurrentExceptionText());
    }
  }
  if (state_.viewfinderSupported && !camera_->Flags().liveView) {
    SetStatusFormat(PickText(texts::kOpeningCamera.english(), texts::kOpeningCamera.swedish()),
                    {camera_->Info().CameraModelName}, true);
    if (!camera_->SwitchLiveView(true)) return false;
  }
  FCanAF = StopAutoFocus(true);
  return true;
}

bool TdlgCanonEosSDK::OpenRemoteForCapture() {
  SetStatusFormat(PickText(texts::kStartingRemoteConnection.english(),
                           texts::kStartingRemoteConnection.swedish()),
                  {camera_->Info().CameraModelName}, true);
  return camera_->OpenRemote(false);
}

}  // namespace vx
