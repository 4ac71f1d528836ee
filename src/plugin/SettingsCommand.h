#pragma once

#include <QString>

namespace vx {

// Command 2: the capture road in settings-only mode, where the capture dialog
// shows only the settings dialog and closes with its outcome. The host's text
// is not passed on; on success text := the camera settings string. Returns
// true when the settings dialog was closed with OK.
bool SettingsCommand(QString& text);

}  // namespace vx
