#pragma once

#include <QString>

// The commands that run the capture dialog. DispatchCommand marks a capture in
// progress around CaptureCommand and SettingsCommand, so these are never
// re-entered from the dialog's own message loop.

// Commands 1 and 11: takes a picture; on failure text holds the last-error
// text. Returns true when a picture was taken.
bool CaptureCommand(QString& text, bool autoRelease);

// Command 2: the settings dialog alone; on success text := the camera settings
// string. Returns true when the settings dialog was closed with OK.
bool SettingsCommand(QString& text);

// Frees the capture dialog when it exists; false when freeing it failed.
bool FreeCaptureDialog();

// The version of the camera component, reported by command 98.
double CamRemoteVersion();
