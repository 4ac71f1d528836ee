#pragma once

#include <QString>

namespace vx {

// The commands that run the capture dialog. DispatchCommand marks a capture in
// progress around CaptureCommand and SettingsCommand (SettingsCommand.h), so
// these are never re-entered from the dialog's own message loop.

// Commands 1 and 11: takes a picture; on failure text holds the last-error
// text. Returns true when a picture was taken.
bool CaptureCommand(QString& text, bool autoRelease);

// Frees the capture dialog when it exists; false when freeing it failed.
bool FreeCaptureDialog();

// The version of the camera component, reported by command 98.
double CamRemoteVersion();

}  // namespace vx
