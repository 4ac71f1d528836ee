// Commands 1 and 11 (and 2 through SettingsCommand): the road of one capture
// through the capture dialog.
#include "plugin/CaptureCommand.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include "VxVersion.h"
#include "camera/CamException.h"
#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/uCanonEosSdkSettings.h"
#include "dialogs/uDStat.h"
#include "platform/ui/AppObject.h"
#include "plugin/CameraSettingsStore.h"
#include "plugin/CaptureChecks.h"
#include "plugin/ModuleIcon.h"
#include "plugin/PickText.h"
#include "plugin/PluginState.h"
#include "plugin/SdkFolder.h"
#include "plugin/WriteLog.h"
#include "util/lumutils.h"

namespace {

using vx::TdlgCanonEosSDK;

TdlgCanonEosSDK* gDialog = nullptr;  // dlgCanonEosSDK
vx::CaptureSharedState gShared;      // the dialog's view of the plug-in-wide state

// The dialog works on gShared; these keep it and the plug-in-wide state equal
// at each hand-over.
void ShareState() {
  const PluginState& p = pluginState();
  gShared.lastError = p.lastError;
  gShared.viewfinderSupported = p.viewfinderSupported;
  gShared.canSettings = p.canSettings;
  gShared.canFocus = p.canFocus;
  gShared.settingsOnly = p.settingsOnlyMode;
  gShared.delaySeconds = p.delaySeconds;
  gShared.afterMode = p.afterMode;
  gShared.settingsSent = p.settingsSent;
  gShared.settingsChanged = p.settingsChanged;
  gShared.picturePath = p.picturePath;
}

void TakeBackState() {
  PluginState& p = pluginState();
  p.lastError = gShared.lastError;
  p.viewfinderSupported = gShared.viewfinderSupported;
  p.delaySeconds = gShared.delaySeconds;
  p.afterMode = gShared.afterMode;
  p.settingsSent = gShared.settingsSent;
  p.settingsChanged = gShared.settingsChanged;
  p.picturePath = gShared.picturePath;
}

vx::CaptureServices Services() {
  return {[](const QString& en, const QString& sv) { return PickText(en, sv); },
          [](const QString& line) { WriteLog(line); }};
}

// The plug-in's windows take the module's camera icon from the application.
void SetApplicationIcon() {
  const QIcon icon = ModuleIcon();
  if (icon.isNull()) {
    WriteLog(QStringLiteral("The module icon MainIcon could not be read"));
    return;
  }
  QApplication::setWindowIcon(icon);
}

// A failed creation: the reason in the last-error text, nothing left behind.
bool CreationFailed(const QString& reason) {
  pluginState().lastError = reason;
  FreeCaptureDialog();
  return false;
}

// Creates the capture dialog (with the settings dialog and the message
// thread) unless it exists. Failure: false with the reason in the last-error text.
bool CreateCaptureDialog() {
  if (gDialog) return true;
  try {
    if (!vx::AppObject::ensure())
      return CreationFailed(PickText(QStringLiteral("No application object for the capture dialog"),
                                     QStringLiteral("Inget programobjekt finns för fotodialogen")));
    gDialog = new TdlgCanonEosSDK(gShared, Services());
    SetApplicationIcon();
    gDialog->FPreviewSizeSet = false;
    if (!vx::CreateSettingsDialog())
      return CreationFailed(PickText(QStringLiteral("The settings dialog could not be created"),
                                     QStringLiteral("Inställningsdialogen kunde inte skapas")));
    gDialog->ConnectSettingsDialog();
    gDialog->FMessageThread = std::make_unique<vx::TMessageThread>();
    return true;
  } catch (...) {
    return CreationFailed(vx::CurrentExceptionText());
  }
}

// Step 3: the host's options and the file name.
void ReadCaptureText(QString& text, bool& autoRelease, CaptureTimeout& timeout) {
  if (!text.contains(u'=')) return;
  const QString list = text;
  timeout = ReadCaptureTimeout(list);
  if (HasKey(QStringLiteral("Auto"), list))
    autoRelease = GetBoolValue(QStringLiteral("Auto"), list);
  if (GetBoolValue(QStringLiteral("HideSettings"), list)) gDialog->btSettings->hide();
  if (GetBoolValue(QStringLiteral("HideFocus"), list)) {
    gDialog->btFocusFar->hide();
    gDialog->btFocusNear->hide();
    gDialog->btAF->hide();
  }
  if (GetBoolValue(QStringLiteral("HideTakePicture"), list)) gDialog->btRel->hide();
  text = GetValue(QStringLiteral("File"), list);
}

// Steps 5 to 11: connection, remote mode, stored settings, live view.
bool OpenCameraRoad() {
  bool ok = true;
  if (!gDialog->FCameraConnected) {
    vx::ShowStatus(PickText(QStringLiteral("Connecting to EOS-camera..."),
                            QStringLiteral("Ansluter till Canon EOS SDK...")),
                   false);
    ok = gDialog->ConnectToCamera();
  }
  if (ok && !gDialog->FCameraActive) {
    vx::SetStatusFormat(PickText(QStringLiteral("Starting remote connection to %s..."),
                                 QStringLiteral("Startar fjärrstyrning av %s...")),
                        {gDialog->FCameraInfo.CameraModelName}, true);
    try {
      ok = gDialog->OpenCamera(false);
    } catch (...) {
      // Remote mode raised: a failed step like the others (-1 with its message).
      ok = false;
      gShared.lastError = vx::CurrentExceptionText();
    }
  }
  if (ok && !pluginState().hostSettings) {
    TakeBackState();
    LoadCameraSettings();
  }
  if (ok && !pluginState().cameraSettings.isEmpty()) {
    try {
      gDialog->ApplySettingsString(pluginState().cameraSettings);
    } catch (...) {
    }
  }
  if (ok && gShared.viewfinderSupported && !gDialog->FCameraVF) {
    vx::SetStatusFormat(PickText(QStringLiteral("Opening %s..."), QStringLiteral("Öppnar %s...")),
                        {gDialog->FCameraInfo.CameraModelName}, true);
    ok = gDialog->SwitchViewfinder(true);
  }
  if (ok) gDialog->FCanAF = gDialog->StopAutoFocus(true);
  vx::CloseStatus();
  return ok;
}

void SetCaption(bool ok) {
  QString caption = QStringLiteral("Dodaz ovovuz IRU ") + QLatin1String(vx::kPluginVersion);
  if (ok) {
    try {
      if (const auto version = GetFileVersionText(QStringLiteral("EDSDK.DLL"))) {
        gDialog->FSDKVersion = *version;
        caption += QStringLiteral(" - SDK ver. ") + *version;
        // A skin shown by the stored settings got its texts before the
        // version was known: give "Info" and "SDKVersion" the version now.
        if (gDialog->SkinShown()) gDialog->SetSkinTexts();
      }
    } catch (...) {
    }
  }
  gDialog->setWindowTitle(caption);
}

// Step 14: the settings string and the result text. A failure to build the
// string keeps the old one and reports no change, but the picture is still
// handed back.
void HandBack(bool taken, QString& text) {
  PluginState& p = pluginState();
  bool built = false;
  QString s;
  try {
    s = gDialog->BuildSettingsString();
    built = true;
  } catch (...) {
    WriteLog(QStringLiteral("BuildSettingsString failed: ") + vx::CurrentExceptionText());
  }
  if (built) {
    if (!gShared.settingsChanged) gShared.settingsChanged = (s != p.cameraSettings);
    if (gShared.settingsChanged) p.cameraSettings = s;
  }
  const bool changed = built && gShared.settingsChanged;
  if (taken) {
    text.clear();
    text = SetValue(QStringLiteral("Fil"), gShared.picturePath, text);
    vx::TdlgCanonEosSdkSettings* settings = vx::dlgCanonEosSdkSettings();
    const int angle = settings ? settings->AngleTag() : 0;
    if (angle != 0) text = SetIntValue(QStringLiteral("Angle"), angle, text);
    if (changed) text = SetIntValue(QStringLiteral("SettingsChanged"), 1, text);
  }
  gShared.afterMode = 0;
  TakeBackState();
  if (changed && !p.hostSettings) SaveCameraSettings();
}

// The host's bound on the capture: once it has run out, the dialog closes as
// Cancel would, with the timed-out text. The time counts from the command's start.
void BoundCapture(QTimer& bound, const CaptureTimeout& timeout, const QElapsedTimer& started) {
  if (!timeout.milliseconds) return;
  const int limit = *timeout.milliseconds;
  bound.setSingleShot(true);
  QObject::connect(&bound, &QTimer::timeout, gDialog, [limit] {
    WriteLog(QStringLiteral("The capture's time bound ran out"));
    gDialog->CancelWithError(CaptureTimedOutText(limit));
  });
  bound.start(int(qMax<qint64>(0, limit - started.elapsed())));
}

// Where the picture goes: the host's file, else temp.jpg in the private
// temporary folder. Checked before any camera call, so that a name that cannot
// be stored fails before a picture is taken. Failure: false, the reason in the
// last-error text.
bool ChoosePicturePath(const QString& file) {
  gShared.picturePath = file;
  if (file.isEmpty()) {
    try {
      gShared.picturePath = TempFolder() + QStringLiteral("temp.jpg");
    } catch (...) {
      // No private temporary folder: nowhere safe for the picture.
      gShared.lastError =
          PickText(QStringLiteral("No private temporary folder is available"),
                   QStringLiteral("Ingen privat tillfällig mapp finns tillgänglig"));
      return false;
    }
  }
  if (const auto error = PicturePathError(gShared.picturePath)) {
    gShared.lastError = *error;
    return false;
  }
  return true;
}

}  // namespace

bool CaptureCommand(QString& text, bool autoRelease) {
  bool ok = true;
  bool taken = false;
  QElapsedTimer started;
  started.start();
  PrepareSdkFolder();
  ShareState();
  if (!CreateCaptureDialog()) {
    text = pluginState().lastError;
    return false;
  }
  // Whatever leaves this command, no dialog is left for the next one to reuse.
  const auto freeOnAnyWayOut = qScopeGuard([] { FreeCaptureDialog(); });
  gDialog->FVFFirstImageDone = false;
  CaptureTimeout timeout;
  ReadCaptureText(text, autoRelease, timeout);
  if (!timeout.error.isEmpty()) {
    ok = false;
    gShared.lastError = timeout.error;
  }
  if (gShared.settingsOnly)
    gShared.picturePath = text;  // no picture: nowhere to store one
  else if (ok)
    ok = ChoosePicturePath(text);
  gDialog->FAuto = autoRelease;
  if (ok) ok = OpenCameraRoad();
  SetCaption(ok);
  if (ok) {
    if ((gDialog->FAuto || gShared.settingsOnly) && !gDialog->SkinShown()) gDialog->HideButtonRow();
    if (!gShared.viewfinderSupported && gDialog->FAuto) gDialog->timAuto.start();
    QTimer bound;
    BoundCapture(bound, timeout, started);
    taken = gDialog->exec() == 1;
    bound.stop();
    HandBack(taken, text);
    // Closed on an error (unattended) or by the bound: the host gets the reason.
    if (!taken && gDialog->EndedByError()) text = gShared.lastError;
  } else {
    TakeBackState();
    text = pluginState().lastError;
  }
  const QString lastError = gShared.lastError;
  FreeCaptureDialog();
  pluginState().lastError = ok ? lastError : pluginState().lastError;
  return taken;
}

bool FreeCaptureDialog() {
  if (!gDialog) return true;
  try {
    TdlgCanonEosSDK* dialog = gDialog;
    gDialog = nullptr;
    delete dialog;
    return true;
  } catch (...) {
    return false;
  }
}

double CamRemoteVersion() { return vx::kCamRemoteVersion; }
