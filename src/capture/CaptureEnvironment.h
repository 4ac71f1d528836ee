#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace vx {

class PictureFolder;

// The plug-in-wide values that the capture dialog reads and writes. They
// outlive the dialog (which exists for one capture command); the plug-in's
// state is made of them (plugin/PluginState.h) and is handed to the dialog by
// reference. The dialog only reads the host's permissions and the mode.
struct CaptureSharedState {
  QString lastError;                 // user-facing text of the last failure
  bool viewfinderSupported = false;  // of the camera opened last
  bool canSettings = true;           // host permission for the settings button
  bool canFocus = true;              // host permission for the focus buttons
  bool settingsOnly = false;         // command 2
  int delaySeconds = 0;              // countdown; 0 or less: none
  int afterMode = 0;
  bool settingsSent = false;     // the camera part of a settings string was sent
  bool settingsChanged = false;  // the settings dialog was closed with OK
  QString picturePath;           // where the picture is stored
  // Its folder, opened when the path was checked (for picturePath only).
  std::shared_ptr<const PictureFolder> pictureFolder;
};

// Services of the plug-in layer that the dialogs use.
struct CaptureServices {
  // The bilingual rule: the host's translation of the English text, else the Swedish.
  std::function<QString(const QString& english, const QString& swedish)> pickText;

  // The text to show: the translator's choice, or the Swedish text without one.
  QString Pick(const QString& english, const QString& swedish) const {
    return pickText ? pickText(english, swedish) : swedish;
  }
};

}  // namespace vx
