#include "plugin/SettingsCommand.h"

#include "plugin/CaptureCommand.h"
#include "plugin/PluginState.h"

bool SettingsCommand(QString& text) {
  PluginState& state = pluginState();
  state.settingsOnlyMode = true;
  QString local;
  const bool ok = CaptureCommand(local, false);
  if (ok) text = pluginState().cameraSettings;
  state.settingsOnlyMode = false;
  return ok;
}
