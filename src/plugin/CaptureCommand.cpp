// Until the capture dialog is built into the plug-in, the capture and settings
// commands fail with a clear last-error text.
#include "plugin/CaptureCommand.h"

#include "plugin/PickText.h"
#include "plugin/PluginState.h"

namespace {

void setUnavailable() {
  pluginState().lastError =
      PickText(QStringLiteral("Taking pictures is not available in this version of the plug-in."),
               QStringLiteral("Fotografering finns inte i den här versionen av insticksprogrammet."));
}

}  // namespace

bool CaptureCommand(QString& text, bool /*autoRelease*/) {
  setUnavailable();
  text = pluginState().lastError;
  return false;
}

bool SettingsCommand(QString& /*text*/) {
  setUnavailable();
  return false;
}

bool FreeCaptureDialog() { return true; }

double CamRemoteVersion() { return 7.4; }
