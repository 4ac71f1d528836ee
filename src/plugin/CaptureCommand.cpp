// Commands 1 and 11 (and 2 through SettingsCommand): the road of one capture
// through the capture dialog.
#include "plugin/CaptureCommand.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTimer>

#include "VxVersion.h"
#include "camera/CamException.h"
#include "capture/ExceptionText.h"
#include "dialogs/CanonEosSdkDialog.h"
#include "platform/MessageBoxService.h"
#include "platform/ui/AppObject.h"
#include "plugin/CameraSettingsStore.h"
#include "plugin/CaptureChecks.h"
#include "plugin/ModuleIcon.h"
#include "plugin/PhotoBoxKeys.h"
#include "plugin/PickText.h"
#include "plugin/PluginState.h"
#include "plugin/SdkFolder.h"
#include "plugin/WriteLog.h"
#include "util/BilingualTexts.h"
#include "util/lumutils.h"

namespace vx {

namespace {

TdlgCanonEosSDK* gDialog = nullptr;  // dlgCanonEosSDK

CaptureServices Services() {
  return {[](const QString& en, const QString& sv) { return PickText(en, sv); }};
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
    if (const AppObjectStatus app = AppObject::prepare(); !app.ok())
      return CreationFailed(AppObjectProblemText(app));
    UseWriteLogAsDiagnosticLog();
    gDialog = new TdlgCanonEosSDK(pluginState(), Services());
    SetApplicationIcon();
    if (!gDialog->CreateSettingsDialog())
      return CreationFailed(PickText(texts::kSettingsDialogNotCreated));
    gDialog->StartMessageThread();
    return true;
  } catch (...) {
    logCaughtException(QStringLiteral("CreateCaptureDialog"));
    return CreationFailed(CurrentExceptionText());
  }
}

// The host's options and the file name: text becomes the file name when it
// is a list of options. Returns what decides whether a person is needed;
// error: why the options cannot be used.
UnattendedCapture ReadCaptureText(QString& text, bool autoRelease, CaptureTimeout& timeout,
                                  QString& error) {
  CaptureOptions options;
  options.autoRelease = autoRelease;
  UnattendedCapture capture;
  if (text.contains(u'=')) {
    const QString list = text;
    timeout = ReadCaptureTimeout(list);
    error = timeout.error;
    PhotoBoxRequest photoBox = ReadPhotoBoxKeys(list);
    if (error.isEmpty()) error = photoBox.error;
    options.photoBox = photoBox.options;
    capture.hasTimeout = HasKey(QStringLiteral("Timeout"), list);
    if (HasKey(QStringLiteral("Auto"), list)) {
      options.autoRelease = GetBoolValue(QStringLiteral("Auto"), list);
      capture.autoValue = GetValue(QStringLiteral("Auto"), list);
    }
    options.hideSettings = GetBoolValue(QStringLiteral("HideSettings"), list);
    options.hideFocus = GetBoolValue(QStringLiteral("HideFocus"), list);
    options.hideTakePicture = GetBoolValue(QStringLiteral("HideTakePicture"), list);
    text = GetValue(QStringLiteral("File"), list);
  }
  gDialog->ApplyHostOptions(options);
  capture.settingsOnly = pluginState().settingsOnly;
  capture.autoRelease = options.autoRelease;
  return capture;
}

// The camera settings to send once remote mode is open: the host's, else the
// stored ones.
QString CameraSettingsForCapture() {
  if (!pluginState().hostSettings) LoadCameraSettings();
  return pluginState().cameraSettings;
}

void SetCaption(bool ok) {
  QString caption = QStringLiteral("Dodaz ovovuz IRU ") + QLatin1String(kPluginVersion);
  if (ok) {
    try {
      if (const auto version = GetFileVersionText(QStringLiteral("EDSDK.DLL"))) {
        gDialog->SetSdkVersion(*version);
        caption += QStringLiteral(" - SDK ver. ") + *version;
      }
    } catch (...) {
      logCaughtException(QStringLiteral("SDK version for the caption"));
    }
  }
  gDialog->setWindowTitle(caption);
}

// The settings string and the result text. A failure to build the
// string keeps the old one and reports no change, but the picture is still
// handed back.
void HandBack(bool taken, QString& text) {
  PluginState& p = pluginState();
  bool built = false;
  QString s;
  try {
    QString problem;
    s = gDialog->BuildSettingsString(&problem);
    built = problem.isEmpty();
    if (!built) WriteLog(QStringLiteral("BuildSettingsString failed: ") + problem);
  } catch (...) {
    WriteLog(QStringLiteral("BuildSettingsString failed: ") + CurrentExceptionText());
  }
  if (built) {
    if (!p.settingsChanged) p.settingsChanged = (s != p.cameraSettings);
    if (p.settingsChanged) p.cameraSettings = s;
  }
  const bool changed = built && p.settingsChanged;
  // A store that cannot be written is reported; the change is reported all
  // the same, as a host that keeps the settings itself relies on it.
  const bool stored = !(changed && !p.hostSettings) || SaveCameraSettings();
  if (taken) {
    text.clear();
    text = SetValue(QStringLiteral("Fil"), p.picturePath, text);
    const int angle = gDialog->PictureAngle();
    if (angle != 0) text = SetIntValue(QStringLiteral("Angle"), angle, text);
    if (changed) text = SetIntValue(QStringLiteral("SettingsChanged"), 1, text);
    if (!stored) text = SetIntValue(QStringLiteral("SettingsStored"), 0, text);
    text = AddPhotoBoxAnswer(gDialog->PhotoOutcome(), text);
  }
  p.afterMode = 0;
}

// The host's bound on the capture: once it has run out, the dialog closes as
// Cancel would, with the timed-out text. The time counts from the command's start.
void BoundCapture(QTimer& bound, const CaptureTimeout& timeout, const QElapsedTimer& started) {
  if (!timeout.milliseconds) return;
  const int limit = *timeout.milliseconds;
  WriteLog(QStringLiteral("The capture is bounded to %1 seconds").arg(limit / 1000.0));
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
  PluginState& state = pluginState();
  state.picturePath = file;
  state.pictureFolder.reset();
  if (file.isEmpty()) {
    try {
      state.picturePath = TempFolder() + QStringLiteral("temp.jpg");
    } catch (...) {
      // No private temporary folder: nowhere safe for the picture.
      logCaughtException(QStringLiteral("TempFolder"));
      state.lastError = PickText(texts::kNoPrivateTemporaryFolder);
      return false;
    }
  }
  if (const auto error = PicturePathError(state.picturePath, &state.pictureFolder)) {
    state.lastError = *error;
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
  PluginState& state = pluginState();
  PrepareSdkFolder();
  if (!CreateCaptureDialog()) {
    text = state.lastError;
    return false;
  }
  // Whatever leaves this command, no dialog is left for the next one to reuse.
  const auto freeOnAnyWayOut = qScopeGuard([] { FreeCaptureDialog(); });
  CaptureTimeout timeout;
  QString textError;
  const UnattendedCapture capture = ReadCaptureText(text, autoRelease, timeout, textError);
  if (const auto refusal = UnattendedRefusal(capture)) {
    ok = false;
    state.lastError = *refusal;
  } else if (!textError.isEmpty()) {
    ok = false;
    state.lastError = textError;
  }
  if (!timeout.milliseconds && isUnattended()) timeout.milliseconds = kUnattendedCaptureBoundMs;
  if (state.settingsOnly)
    state.picturePath = text;  // no picture: nowhere to store one
  else if (ok)
    ok = ChoosePicturePath(text);
  if (ok) ok = gDialog->OpenForCapture(CameraSettingsForCapture);
  SetCaption(ok);
  if (ok) {
    QTimer bound;
    BoundCapture(bound, timeout, started);
    taken = gDialog->RunCapture();
    bound.stop();
    HandBack(taken, text);
    // Closed on an error (unattended) or by the bound: the host gets the reason.
    if (!taken && gDialog->EndedByError()) text = state.lastError;
  } else {
    text = state.lastError;
  }
  state.pictureFolder.reset();  // closes the folder
  FreeCaptureDialog();
  return taken;
}

bool FreeCaptureDialog() {
  if (!gDialog) return true;
  try {
    TdlgCanonEosSDK* dialog = gDialog;
    gDialog = nullptr;
    // The dialog closes the camera as it goes; what that writes is not the
    // capture's outcome, so the shared values stay as the capture left them.
    const CaptureSharedState outcome = pluginState();
    delete dialog;
    static_cast<CaptureSharedState&>(pluginState()) = outcome;
    return true;
  } catch (...) {
    logCaughtException(QStringLiteral("FreeCaptureDialog"));
    return false;
  }
}

double CamRemoteVersion() { return kCamRemoteVersion; }

}  // namespace vx
