#pragma once

#include <QString>

namespace vx {

// The longest picture file name the camera component accepts.
inline constexpr int kMaxPictureNameLength = 254;

// A new, unused name in the same folder as target, no longer than
// kMaxPictureNameLength. Raises ECamException when none fits.
QString TemporarySiblingName(const QString& target);

// Moves the finished file over target in one step (an existing target, even a
// symbolic link, is replaced, never followed). Raises ECamException on failure,
// leaving target as it was and removing source.
void ReplaceFile(const QString& source, const QString& target);

}  // namespace vx
