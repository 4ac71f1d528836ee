// The capture dialog's opening of the camera for a capture and its buttons'
// state.
#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/SettingRows.h"
#include "dialogs/uCanonEosSdkSettings.h"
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
  if (TdlgCanonEosSdkSettings* settings = dlgCanonEosSdkSettings()) {
    const QComboBox* combo = settings->ComboBoxAFMode;
    if (!combo->isEnabled()) {
      afModeAllows = true;
    } else {
      const int code = LookupAFModeCode(GetComboValue(settings->ComboBoxAFMode));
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
    try {
      ApplySettingsString(settings);
    } catch (...) {
      // Settings the camera does not take leave it as it is.
    }
  }
  if (state_.viewfinderSupported && !camera_->Flags().liveView) {
    SetStatusFormat(PickText(texts::kOpeningCamera.english(), texts::kOpeningCamera.swedish()),
                    {camera_->Info().CameraModelName}, true);
    if (!camera_->SwitchLiveView(true)) return false;
  }
  FCanAF = camera_->StopAutoFocus(true);
  return true;
}

bool TdlgCanonEosSDK::OpenRemoteForCapture() {
  SetStatusFormat(PickText(texts::kStartingRemoteConnection.english(),
                           texts::kStartingRemoteConnection.swedish()),
                  {camera_->Info().CameraModelName}, true);
  try {
    return camera_->OpenRemote(false);
  } catch (...) {
    // Remote mode raised: a failed step like the others (-1 with its message).
    state_.lastError = CurrentExceptionText();
    return false;
  }
}

}  // namespace vx
