#pragma once

#include <QString>

namespace vx {

// The longest picture file name the camera component accepts: 254 characters,
// and at most 255 bytes as the vendor library takes it.
inline constexpr int kMaxPictureNameLength = 254;
inline constexpr int kMaxPictureNameBytes = 255;

// Raises ECamException "Filename <name> too long", as the camera component
// would, when name does not fit the limits above.
void CheckPictureName(const QString& name);

// Creates a new, empty file beside target (same folder, a name that did not
// exist, never through a symbolic link) that fits the same limits, and returns
// its name. Raises ECamException when no such name fits or the folder refuses
// the file.
QString CreateTemporarySibling(const QString& target);

// Moves the finished file over target in one step (an existing target, even a
// symbolic link, is replaced, never followed). Raises ECamException on failure,
// leaving target as it was and removing source.
void ReplaceFile(const QString& source, const QString& target);

}  // namespace vx
