#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "capture/CaptureEnvironment.h"

namespace vx {

// The plug-in-wide state: lives from module load to unload and is shared by
// the command routines and the capture dialog (which works on the
// CaptureSharedState part directly). UI thread only, no locks.
struct PluginState : CaptureSharedState {
  QString cameraSettings;                   // the camera settings string (TAB-separated)
  bool hostSettings = false;                // command 4 gave the settings: no registry use
  std::optional<QStringList> translations;  // lines "English=shown text" (command 5)
  bool sdkFolderReady = false;
  // Set while a capture or settings command runs its dialog: a command that
  // arrives meanwhile (through the dialog's message loop) must not start or
  // free a dialog.
  bool captureInProgress = false;
};

PluginState& pluginState();

}  // namespace vx
