#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace vx {

class PictureFolder;
struct AppObjectStatus;

// What the capture command checks in the host's text before the camera is
// touched, and the texts it answers with.

// The user-facing reason a picture cannot be stored as path, naming the path;
// nothing when it can, and then the folder opened for the picture in folder.
std::optional<QString> PicturePathError(const QString& path,
                                        std::shared_ptr<const PictureFolder>* folder = nullptr);

// The capture bound of the key "Timeout" (seconds, decimals allowed) in a
// key=value list.
struct CaptureTimeout {
  std::optional<int> milliseconds;  // absent: no bound
  QString error;                    // not empty: the value is no positive number
};
CaptureTimeout ReadCaptureTimeout(const QString& list);

// The text of a capture closed because its bound ran out.
QString CaptureTimedOutText(int milliseconds);

// The bound of an unattended capture whose text gives no Timeout: nobody is
// there to end it, and a camera that never sends a frame or the picture must
// not hold the host for ever.
inline constexpr int kUnattendedCaptureBoundMs = 60000;

// Unattended (no display, or VXPLUGIN_UNATTENDED=1), a dialog that waits for a
// person ends at once: the settings dialog (settingsOnly), or a capture that
// is not released automatically and has no Timeout of the host's. The text
// says why and what to pass; nothing when the capture may go on.
struct UnattendedCapture {
  bool settingsOnly = false;
  bool autoRelease = false;
  bool hasTimeout = false;
  std::optional<QString> autoValue;  // the text's Auto value, when it has one
};
std::optional<QString> UnattendedRefusal(const UnattendedCapture& capture);

// Why the capture dialog cannot be made: the application object's problem in
// the host's words.
QString AppObjectProblemText(const AppObjectStatus& status);

}  // namespace vx
