#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace vx {

class PictureFolder;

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

}  // namespace vx
