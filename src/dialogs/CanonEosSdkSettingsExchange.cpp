// The camera settings string and the settings dialog's combos.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>

#include "camera/CamException.h"
#include "capture/ExceptionText.h"
#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/SettingRows.h"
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

// Before the full probe the AF mode and the ISO are known only through the
// hints of their combos.
bool HeldInHint(const SettingRow& row) {
  return row.key == QLatin1String("AFMode") || row.key == QLatin1String("ISO");
}

// The hints take the AF mode and ISO just sent to the camera, so that the
// string built after a capture gives back what was applied.
void HoldSentInHints(const RemoteReleaseParametersType& sent) {
  TdlgCanonEosSdkSettings* settings = dlgCanonEosSdkSettings();
  if (!settings) return;
  for (const SettingRow& row : SettingRows()) {
    const int code = row.get(sent);
    if (HeldInHint(row) && code != 0) row.combo(*settings)->setToolTip(row.text(code));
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

void TdlgCanonEosSDK::ConnectSettingsDialog() {
  TdlgCanonEosSdkSettings* settings = dlgCanonEosSdkSettings();
  if (!settings) return;
  settings->SetActions({
      [this](QComboBox* combo) { return SetCameraValues(combo); },
      [this](int angle) { DoSetRotate(angle); },
      [this](int seconds) { state_.delaySeconds = seconds; },
      [this](int mode) { state_.afterMode = mode; },
      [this](const QString& skin) { skin_->Load(skin); },
      [this](bool) { SendPictureTurn(); },
  });
  settings->SetAfModeLookup([](const QString& text) { return LookupAFModeCode(text); });
}

QString TdlgCanonEosSDK::GetComboValue(QComboBox* combo) const {
  return camera_->Flags().probeDone ? combo->currentText() : combo->toolTip();
}

QString TdlgCanonEosSDK::BuildSettingsString(QString* problem) {
  RemoteReleaseParametersType params{};
  if (const CameraOutcome read = camera_->ReadSettings(params); !read) {
    if (problem) *problem = read.reason;
    return QString();
  }
  TdlgCanonEosSdkSettings* settings = dlgCanonEosSdkSettings();
  QString list;
  for (const SettingRow& row : SettingRows()) {
    if (row.key == QLatin1String("ISO")) {
      if (settings) list = SetValue(row.key, GetComboValue(settings->ComboBoxISO), list);
      continue;
    }
    list = SetValue(row.key, row.text(row.get(params)), list);
  }
  list = SetIntValueDef(QStringLiteral("AfterMode"), state_.afterMode, 0, list);
  list = SetIntValueDef(QStringLiteral("Delay"), state_.delaySeconds, 0, list);
  list = SetIntValueDef(QStringLiteral("Angle"), settings ? settings->AngleTag() : 0, 0, list);
  list = SetIntValueDef(QStringLiteral("Mirror"), settings && settings->ckMirror->isChecked(), 0,
                        list);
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
    RemoteReleaseParametersType params{};
    params.DriveMode = RemoteFormatDriveModeType(1);
    for (const SettingRow& row : SettingRows())
      row.set(params, row.lookup(GetValue(row.key, Settings)));
    LogLabel(QStringLiteral("Set Camera Settings: start2 - "));
    // Settings the camera does not take leave the rest of the string unapplied.
    if (const CameraOutcome sent = camera_->WriteSettings(params); !sent) {
      if (problem) *problem = sent.reason;
      return false;
    }
    state_.settingsSent = true;
    HoldSentInHints(params);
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
    if (TdlgCanonEosSdkSettings* settings = dlgCanonEosSdkSettings())
      settings->ckMirror->setChecked(GetBoolValue(QStringLiteral("Mirror"), Settings));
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
  TdlgCanonEosSdkSettings* settings = dlgCanonEosSdkSettings();
  if (!settings) return;
  for (const SettingRow& row : SettingRows()) {
    QList<int>& codes = FCameraRemoteSettings[row.key];
    codes.clear();
    const std::vector<bool> supported = row.supported(camera_->Capability().RemoteParamSupported);
    for (int code = 1; code <= row.lastCode && code < int(supported.size()); ++code)
      if (supported[size_t(code)]) codes << code;
    QComboBox* combo = row.combo(*settings);
    combo->setEnabled(false);
    combo->clear();
    const bool afMode = row.key == QLatin1String("AFMode");
    if (afMode && codes.size() < 2) continue;
    for (int code : codes) {
      if (!(row.key == QLatin1String("Quality") && code == 5)) combo->addItem(row.text(code));
      if (!afMode || combo->count() >= 2) combo->setEnabled(true);
    }
  }
}

void TdlgCanonEosSDK::UpdateComboValues(QComboBox* co) {
  RemoteReleaseParametersType params{};
  if (const CameraOutcome read = camera_->ReadSettings(params); !read) {
    reportApplicationError(read.reason);
    return;
  }
  ShowCameraValues(params, co);
}

void TdlgCanonEosSDK::ShowCameraValues(const RemoteReleaseParametersType& params, QComboBox* co) {
  TdlgCanonEosSdkSettings* settings = dlgCanonEosSdkSettings();
  if (!co) {
    FImageMode = ShootingModeText(params);
    driveMode_ = DriveModeText(params);
    if (settings) settings->laImageMode->setText(FImageMode);
  }
  if (settings) {
    for (const SettingRow& row : SettingRows()) {
      QComboBox* combo = row.combo(*settings);
      if (camera_->Flags().probeDone) {
        if (!co || co == combo) SelectComboItem(*combo, row.text(row.get(params)), -1);
      } else if (HeldInHint(row)) {
        combo->setToolTip(row.text(row.get(params)));
      }
    }
  }
  UpdateButtons();
}

bool TdlgCanonEosSDK::SetCameraValues(QComboBox* co) {
  TdlgCanonEosSdkSettings* settings = dlgCanonEosSdkSettings();
  if (!settings) return true;
  RemoteReleaseParametersType params{};
  const bool qualityPair = co == settings->ComboBoxQuality || co == settings->ComboBoxSize;
  for (const SettingRow& row : SettingRows()) {
    QComboBox* combo = row.combo(*settings);
    if (row.key == QLatin1String("AFMode") || !combo->isEnabled()) continue;
    const bool pairRow = row.key == QLatin1String("Quality") || row.key == QLatin1String("Size");
    if (!(pairRow ? qualityPair : co == combo)) continue;
    const QList<int>& codes = FCameraRemoteSettings[row.key];
    const int index = combo->currentIndex();
    // A combo without a selection leaves its setting unchanged.
    row.set(params, index >= 0 && index < codes.size() ? codes[index] : 0);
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

bool TdlgCanonEosSDK::SettingsFailed(const QString& reason) {
  if (state_.settingsOnly) {
    state_.lastError = reason;
    done(2);
  }
  reportApplicationError(reason);
  return false;
}

bool TdlgCanonEosSDK::RunSettingsDialog() {
  TdlgCanonEosSdkSettings* settings = dlgCanonEosSdkSettings();
  if (!settings) return false;
  if (isVisible()) {
    if (!btSettings->isEnabled() && !state_.settingsOnly) return false;
    QCoreApplication::processEvents();
  }
  if (!camera_->Flags().probeDone && !ProbeForSettings(*settings)) {
    // The reason is in the last-error text (command 2 returns it).
    if (state_.settingsOnly) done(2);
    return false;
  }
  if (settings->isVisible()) return true;
  ShowChoicesInForce(*settings);
  if (isVisible()) PlaceSettingsDialog(*settings, *this);
  const bool accepted = ExecSettingsDialog(*settings);
  if (state_.settingsOnly) done(accepted ? 1 : 2);
  UpdateButtons();
  return accepted;
}

bool TdlgCanonEosSDK::ProbeForSettings(TdlgCanonEosSdkSettings& settings) {
  bool opened = false;
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    opened = camera_->OpenRemoteForSettings();
  }
  if (!opened) return false;
  UpdateComboValues(nullptr);
  FillSettingsChoices(settings);
  return true;
}

void TdlgCanonEosSDK::FillSettingsChoices(TdlgCanonEosSdkSettings& settings) {
  ListFileNames(ModuleFolder() + QStringLiteral("Canon_EOS_SDK_Skin"), QStringLiteral("*.vxb"));
  settings.cbSkin->addItems(FileNames());
}

void TdlgCanonEosSDK::ShowChoicesInForce(TdlgCanonEosSdkSettings& settings) {
  // At every opening: after a Cancel the boxes show what was rolled back to.
  settings.cbAfterMode->setCurrentIndex(state_.afterMode);
  SelectComboItem(*settings.cbSkin, skin_->Current(), 0);
  settings.cbDelay->setCurrentIndex(state_.delaySeconds);
}

bool TdlgCanonEosSDK::ExecSettingsDialog(TdlgCanonEosSdkSettings& settings) {
  QString problem;
  const QString snapshot = BuildSettingsString(&problem);
  if (!problem.isEmpty()) return SettingsFailed(problem);
  const bool accepted = settings.exec() == 1;
  if (accepted) {
    state_.settingsChanged = true;
  } else if (settings.Changed()) {
    // Cancel after changes: the camera goes back to the values it had.
    state_.settingsSent = false;
    if (!ApplySettingsString(WithDefaultsWritten(snapshot), &problem))
      return SettingsFailed(problem);
    UpdateComboValues(nullptr);
  }
  return accepted;
}

}  // namespace vx
