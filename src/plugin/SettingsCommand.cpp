#include "plugin/SettingsCommand.h"

#include <QScopeGuard>

#include "plugin/CaptureCommand.h"
#include "plugin/PluginState.h"

namespace vx {

bool SettingsCommand(QString& text) {
  PluginState& state = pluginState();
  state.settingsOnly = true;
  // Also when the capture command raises: the next command is a capture again.
  const auto endSettingsOnly = qScopeGuard([&state] { state.settingsOnly = false; });
  QString local;
  const bool ok = CaptureCommand(local, false);
  if (ok) text = pluginState().cameraSettings;
  return ok;
}

}  // namespace vx
