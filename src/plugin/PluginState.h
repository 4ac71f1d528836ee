#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The plug-in-wide state: lives from module load to unload and is shared by
// the command routines and the capture dialog. UI thread only, no locks.
struct PluginState {
  QString cameraSettings;         // the camera settings string (TAB-separated)
  bool hostSettings = false;      // command 4 gave the settings: no registry use
  bool settingsChanged = false;   // cleared by SaveCameraSettings once written
  bool settingsOnlyMode = false;  // command 2, for its duration
  QString picturePath;
  QString lastError;  // user-facing text of the last failed dialog operation
  bool canSettings = true;
  bool canFocus = true;
  std::optional<QStringList> translations;  // lines "English=shown text" (command 5)
  bool viewfinderSupported = false;
  bool sdkFolderReady = false;
  // Set while a capture or settings command runs its dialog: a command that
  // arrives meanwhile (through the dialog's message loop) must not start or
  // free a dialog.
  bool captureInProgress = false;
  int delaySeconds = 0;  // 0 or less: no countdown
  int afterMode = 0;
  bool settingsSent = false;  // camera part of the settings already sent
};

PluginState& pluginState();
