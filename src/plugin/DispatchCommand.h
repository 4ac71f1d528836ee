#pragma once

#include <QString>

namespace vx {

// The command numbers the host passes to Dll_ParamsW.
enum class HostCommand : int {
  Capture = 1,              // take a picture with the capture dialog
  Settings = 2,             // the capture dialog for the camera settings only
  GetSettings = 3,          // hand the camera settings string to the host
  SetSettings = 4,          // the host gives the camera settings string
  SetTranslations = 5,      // lines "English=shown text"
  SetPermissions = 6,       // CanSettings and CanFocus
  Release = 9,              // free the dialog and the translations
  AutomaticCapture = 11,    // take a picture released without a person
  VersionInformation = 98,  // the plug-in's, the SDK's and the component's versions
  Echo = 99,                // appends " hopp": the host sees the plug-in answer
};

// Runs one host command on the parameter text (read and rewritten) and returns
// its result: 0, or -1 for a failed capture or settings command. Unknown
// command numbers leave the text unchanged and return 0.
int DispatchCommand(int command, QString& text);

}  // namespace vx
