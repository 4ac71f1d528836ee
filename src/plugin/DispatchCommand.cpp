/*
 * Turns a host command number into one call and leaves the answer in the same text the command
 * came in. Capture and settings commands share a flag in the plug-in state: it is tested first,
 * then held by a guard for as long as the dialog runs, so a command arriving meanwhile through the
 * dialog's message loop is refused with -1. Release tests the same flag; the remaining commands do
 * not and are answered even during a capture.
 */
#include "plugin/DispatchCommand.h"

#include "VxVersion.h"
#include "camera/CamException.h"
#include "plugin/CaptureCommand.h"
#include "plugin/PickText.h"
#include "plugin/PluginState.h"
#include "plugin/SdkFolder.h"
#include "plugin/SettingsCommand.h"
#include "util/BilingualTexts.h"
#include "util/lumutils.h"

namespace vx {

namespace {

// Marks a capture in progress for the lifetime of the guard.
class CaptureGuard {
 public:
  // Create the guard only after the flag was seen clear. Guards do not nest: an inner one would
  // clear the flag while the outer command still runs.
  CaptureGuard() { pluginState().captureInProgress = true; }
  ~CaptureGuard() { pluginState().captureInProgress = false; }
  CaptureGuard(const CaptureGuard&) = delete;
  CaptureGuard& operator=(const CaptureGuard&) = delete;
};

int refuseWhileCapturing(QString& text) {
  text = PickText(texts::kCaptureInProgress);
  return -1;
}

int captureCommand(QString& text, bool autoRelease) {
  if (pluginState().captureInProgress) return refuseWhileCapturing(text);
  CaptureGuard guard;
  // A dialog closed without a picture gives -1 as well, not just an error.
  return CaptureCommand(text, autoRelease) ? 0 : -1;
}

int settingsCommand(QString& text) {
  if (pluginState().captureInProgress) return refuseWhileCapturing(text);
  CaptureGuard guard;
  if (SettingsCommand(text)) return 0;
  // SettingsCommand leaves text alone when it fails, so the reason is fetched here.
  text = pluginState().lastError;
  return -1;
}

void setPermissions(const QString& text) {
  PluginState& state = pluginState();
  // Only the exact value "0" withdraws a permission; "CanFocus=no" still grants it.
  state.canSettings = GetValue(QStringLiteral("CanSettings"), text) != QLatin1String("0");
  state.canFocus = GetValue(QStringLiteral("CanFocus"), text) != QLatin1String("0");
}

int release(QString& text) {
  // A dialog that is still shown is freed by the command that shows it; until
  // then the release is refused and nothing is freed.
  if (pluginState().captureInProgress) return refuseWhileCapturing(text);
  FreeTranslations();
  FreeCaptureDialog();
  return 0;
}

QString sdkVersion() {
  try {
    // EDSDK.DLL is searched through PATH, and a version query may come before the first capture,
    // so the vendor folder must be put there first.
    if (!pluginState().sdkFolderReady) PrepareSdkFolder();
    return GetFileVersionText(QStringLiteral("EDSDK.DLL")).value_or(QString());
  } catch (...) {
    // An empty SDK version lets the other two versions still reach the host.
    logCaughtException(QStringLiteral("SDK version"));
    return QString();
  }
}

void versionInformation(QString& text) {
  text = SetValue(QStringLiteral("Version"), QLatin1String(kPluginVersion), text);
  text = SetValue(QStringLiteral("SDKVersion"), sdkVersion(), text);
  text = SetValue(QStringLiteral("CamRemoteVersion"), QString::number(CamRemoteVersion(), 'f', 1),
                  text);
}

}  // namespace

int DispatchCommand(int command, QString& text) {
  // The enum has int as its fixed underlying type, so casting an unlisted number is well defined;
  // it matches no case and reaches the last return.
  switch (static_cast<HostCommand>(command)) {
    case HostCommand::Capture:
      return captureCommand(text, false);
    case HostCommand::AutomaticCapture:
      return captureCommand(text, true);
    case HostCommand::Settings:
      return settingsCommand(text);
    case HostCommand::GetSettings:
      text = pluginState().cameraSettings;
      return 0;
    case HostCommand::SetSettings:
      pluginState().cameraSettings = text;
      // No command here clears this again: later captures use the host's string instead of loading
      // the stored settings.
      pluginState().hostSettings = true;
      return 0;
    case HostCommand::SetTranslations:
      SetTranslations(text);
      return 0;
    case HostCommand::SetPermissions:
      setPermissions(text);
      return 0;
    case HostCommand::Release:
      return release(text);
    case HostCommand::VersionInformation:
      versionInformation(text);
      return 0;
    case HostCommand::Echo:
      text += QStringLiteral(" hopp");
      return 0;
  }
  return 0;  // an unknown number
}

}  // namespace vx
