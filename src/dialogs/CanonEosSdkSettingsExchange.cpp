// The camera settings string and the settings dialog's combos.
#include <QApplication>
#include <QScopeGuard>
#include <QToolButton>

#include "camera/CamException.h"
#include "capture/CameraSettings.h"
#include "capture/ExceptionText.h"
#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/WindowPlacement.h"
#include "dialogs/uCanonEosSdkSettings.h"
#include "util/lumutils.h"

namespace vx {
namespace {

// Sized for its texts and items, beside the capture dialog, on the screen that holds it.
void PlaceSettingsDialog(TdlgCanonEosSdkSettings& settings, const QWidget& captureDialog) {
  settings.FitToFont();
  settings.move(PlaceBeside(captureDialog.frameGeometry(), settings.frameGeometry().size(),
                            ScreenArea(&captureDialog)));
}

// The hints take the values just sent to the camera of the settings known only
// through them, so that the string built after a capture gives back what was applied.
void HoldSentInHints(TdlgCanonEosSdkSettings* settings, const RemoteReleaseParametersType& sent) {
  if (!settings) return;
  for (const CameraSetting& setting : CameraSettings()) {
    const int code = setting.get(sent);
    if (setting.heldInHint && code != 0) settings->HoldInHint(setting, setting.text(code));
  }
}

// The snapshot of the settings string leaves out the keys that hold their
// defaults. Rolled back to, a key left out means its default: no rotation, no
// mirror, no countdown (and no skin, as an absent "Skin" already means).
QString WithDefaultsWritten(const QString& snapshot) {
  QString full = snapshot;
  for (const QString& key :
       {QStringLiteral("Angle"), QStringLiteral("Mirror"), QStringLiteral("Delay")})
    if (!HasKey(key, full)) full = SetIntValue(key, 0, full);
  return full;
}

}  // namespace

bool TdlgCanonEosSDK::CreateSettingsDialog() {
  if (settings_) return true;
  try {
    settings_ = std::make_unique<TdlgCanonEosSdkSettings>();
  } catch (...) {
    Log(QStringLiteral("The settings dialog could not be created: ") + CurrentExceptionText());
    return false;
  }
  settings_->SetActions({
      [this](const CameraSetting& setting) { return SetCameraValues(setting); },
      [this](int angle) { DoSetRotate(angle); },
      [this](int seconds) { state_.delaySeconds = seconds; },
      [this](int mode) { state_.afterMode = mode; },
      [this](const QString& skin) { skin_->Load(skin); },
      [this](bool) { SendPictureTurn(); },
  });
  return true;
}

bool TdlgCanonEosSDK::FreeSettingsDialog() {
  try {
    settings_.reset();
    return true;
  } catch (...) {
    Log(QStringLiteral("The settings dialog could not be freed: ") + CurrentExceptionText());
    return false;
  }
}

int TdlgCanonEosSDK::PictureAngle() const { return settings_ ? settings_->AngleTag() : 0; }

bool TdlgCanonEosSDK::PictureMirrored() const { return settings_ && settings_->Mirror(); }

QString TdlgCanonEosSDK::ShownValue(const CameraSetting& setting) const {
  return settings_ ? settings_->ShownValue(setting, camera_->Flags().probeDone) : QString();
}

QString TdlgCanonEosSDK::BuildSettingsString(QString* problem) {
  RemoteReleaseParametersType params{};
  if (const CameraOutcome read = camera_->ReadSettings(params); !read) {
    if (problem) *problem = read.reason;
    return QString();
  }
  std::function<QString(const CameraSetting&)> shown;
  if (settings_) shown = [this](const CameraSetting& setting) { return ShownValue(setting); };
  QString list = WithCameraSettings(params, shown, QString());
  list = SetIntValueDef(QStringLiteral("AfterMode"), state_.afterMode, 0, list);
  list = SetIntValueDef(QStringLiteral("Delay"), state_.delaySeconds, 0, list);
  list = SetIntValueDef(QStringLiteral("Angle"), PictureAngle(), 0, list);
  list = SetIntValueDef(QStringLiteral("Mirror"), PictureMirrored(), 0, list);
  list = SetValue(QStringLiteral("Skin"), skin_->Current(), list);
  if (skin_->Current().isEmpty()) {
    const QRect outer = frameGeometry();
    const int extra = (FAuto || state_.settingsOnly) ? HiddenButtonRowHeight() : 0;
    list = SetIntValue(QStringLiteral("Width"), outer.width(), list);
    list = SetIntValue(QStringLiteral("Height"), outer.height() + extra, list);
  } else {
    list = SetValue(QStringLiteral("Width"), QString(), list);
    list = SetValue(QStringLiteral("Height"), QString(), list);
  }
  return StripTrailingTab(list);
}

bool TdlgCanonEosSDK::ApplySettingsString(const QString& Settings, QString* problem) {
  LogLabel(QStringLiteral("Set Camera Settings: start - "));
  if (!state_.settingsSent) {
    const RemoteReleaseParametersType params = SettingsToSend(Settings);
    LogLabel(QStringLiteral("Set Camera Settings: start2 - "));
    // Settings the camera does not take leave the rest of the string unapplied.
    if (const CameraOutcome sent = camera_->WriteSettings(params); !sent) {
      if (problem) *problem = sent.reason;
      return false;
    }
    state_.settingsSent = true;
    HoldSentInHints(settings_.get(), params);
  }
  LogLabel(QStringLiteral("Set Camera Settings: done - "));
  if (state_.viewfinderSupported) {
    state_.afterMode = 0;
    try {
      skin_->Load(GetValue(QStringLiteral("Skin"), Settings));
    } catch (...) {
      Log(QStringLiteral("Set Camera Settings: the skin stays: ") + CurrentExceptionText());
    }
    if (HasKey(QStringLiteral("Angle"), Settings))
      DoSetRotate(GetIntValue(QStringLiteral("Angle"), Settings, -1));
    if (settings_) settings_->SetMirror(GetBoolValue(QStringLiteral("Mirror"), Settings));
  }
  state_.delaySeconds = GetIntValue(QStringLiteral("Delay"), Settings, 0);
  if (skin_->Current().isEmpty()) {
    // Stored sizes are outer sizes, frame included.
    // A size that is absent, not a number, or 0 or less keeps the current one.
    SetOuterSize(GetIntValue(QStringLiteral("Width"), Settings, 0),
                 GetIntValue(QStringLiteral("Height"), Settings, 0));
  }
  LogLabel(QStringLiteral("Set Camera Settings: done2 - "));
  return true;
}

void TdlgCanonEosSDK::GetCameraValues() {
  if (!settings_) return;
  for (const CameraSetting& setting : CameraSettings()) {
    const QList<int> codes = SupportedCodes(setting, camera_->Capability().RemoteParamSupported);
    FCameraRemoteSettings[setting.key] = codes;
    settings_->SetChoices(setting, ChoiceTexts(setting, codes), OffersChoices(setting, codes));
  }
}

void TdlgCanonEosSDK::UpdateComboValues(const CameraSetting* changed) {
  RemoteReleaseParametersType params{};
  if (const CameraOutcome read = camera_->ReadSettings(params); !read) {
    reportApplicationError(read.reason);
    return;
  }
  ShowCameraValues(params, changed);
}

void TdlgCanonEosSDK::ShowCameraValues(const RemoteReleaseParametersType& params,
                                       const CameraSetting* changed) {
  if (!changed) {
    FImageMode = ShootingModeText(params);
    FDriveMode = DriveModeText(params);
    if (settings_) settings_->SetImageMode(FImageMode);
  }
  if (settings_) {
    for (const CameraSetting& setting : CameraSettings()) {
      const QString text = setting.text(setting.get(params));
      if (camera_->Flags().probeDone) {
        if (!changed || changed == &setting) settings_->SelectChoice(setting, text);
      } else if (setting.heldInHint) {
        settings_->HoldInHint(setting, text);
      }
    }
  }
  UpdateButtons();
}

bool TdlgCanonEosSDK::SetCameraValues(const CameraSetting& changed) {
  if (!settings_) return true;
  RemoteReleaseParametersType params{};
  for (const CameraSetting& setting : CameraSettings()) {
    if (!setting.sentFromDialog || !settings_->ChoiceOffered(setting)) continue;
    // A setting the camera takes together with another goes with it.
    if (&setting != &changed && setting.key != changed.sentWith) continue;
    const QList<int>& codes = FCameraRemoteSettings[setting.key];
    const int index = settings_->ChoiceIndex(setting);
    // A box without a selection leaves its setting unchanged.
    setting.set(params, index >= 0 && index < codes.size() ? codes[index] : 0);
  }
  if (const CameraOutcome sent = camera_->WriteSettings(params); !sent) {
    reportApplicationError(sent.reason);
    return false;
  }
  return true;
}

bool TdlgCanonEosSDK::ShowSettings() {
  // Anything else that raises reaches the caller's exception handler; in
  // settings-only mode the capture dialog closes with 2 and the command
  // answers with the reason.
  try {
    return RunSettingsDialog();
  } catch (...) {
    if (state_.settingsOnly) {
      state_.lastError = CurrentExceptionText();
      done(2);
    }
    throw;
  }
}

void TdlgCanonEosSDK::SettingsFailed(const QString& reason) {
  if (state_.settingsOnly) {
    state_.lastError = reason;
    done(2);
  }
  reportApplicationError(reason);
}

bool TdlgCanonEosSDK::RunSettingsDialog() {
  if (!settings_) return false;
  if (isVisible()) {
    if (!btSettings->isEnabled() && !state_.settingsOnly) return false;
    QCoreApplication::processEvents();
  }
  if (!camera_->Flags().probeDone && !ProbeForSettings()) {
    // The reason is in the last-error text (command 2 returns it).
    if (state_.settingsOnly) done(2);
    return false;
  }
  if (settings_->isVisible()) return true;
  // At every opening: after a Cancel the boxes show what was rolled back to.
  settings_->ShowChoicesInForce(state_.afterMode, skin_->Current(), state_.delaySeconds);
  if (isVisible()) PlaceSettingsDialog(*settings_, *this);
  const std::optional<bool> accepted = ExecSettingsDialog();
  if (!accepted) return false;  // a camera failure, already reported
  if (state_.settingsOnly) done(*accepted ? 1 : 2);
  UpdateButtons();
  return *accepted;
}

bool TdlgCanonEosSDK::ProbeForSettings() {
  bool opened = false;
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    opened = camera_->OpenRemoteForSettings();
  }
  if (!opened) return false;
  UpdateComboValues(nullptr);
  skinFiles_.ListFileNames(ModuleFolder() + QStringLiteral("Canon_EOS_SDK_Skin"),
                           QStringLiteral("*.vxb"));
  settings_->AddSkins(skinFiles_.FileNames());
  return true;
}

std::optional<bool> TdlgCanonEosSDK::ExecSettingsDialog() {
  QString problem;
  const QString snapshot = BuildSettingsString(&problem);
  if (!problem.isEmpty()) {
    SettingsFailed(problem);
    return std::nullopt;
  }
  const bool accepted = settings_->exec() == 1;
  if (accepted) {
    state_.settingsChanged = true;
  } else if (settings_->Changed()) {
    // Cancel after changes: the camera goes back to the values it had.
    state_.settingsSent = false;
    if (!ApplySettingsString(WithDefaultsWritten(snapshot), &problem)) {
      SettingsFailed(problem);
      return std::nullopt;
    }
    UpdateComboValues(nullptr);
  }
  return accepted;
}

}  // namespace vx
