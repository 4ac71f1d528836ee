#pragma once

namespace vx {

// The camera settings string in the user's settings (registry key
// "Software\Brenmark\RezodEvoRuzuvo", value "CameraSettings"), stored with ";"
// in place of every TAB.

// Loads the string into the plug-in-wide state (empty when the key is missing).
// Returns whether the key could be opened.
bool LoadCameraSettings();

// Writes the string, clears the settings-changed flag and reads the value back;
// a different read-back (values holding ";") shows a box. Returns whether it
// was written and verified.
bool SaveCameraSettings();

}  // namespace vx
