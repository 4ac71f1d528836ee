#pragma once

#include <QString>

namespace vx {

// The longest picture file name the camera component accepts: 254 characters,
// and at most 255 bytes as the vendor library takes it.
inline constexpr int kMaxPictureNameLength = 254;
inline constexpr int kMaxPictureNameBytes = 255;

// Why a picture could not be stored under a path, found before the shutter fires.
enum class PicturePathProblem {
  None,
  HoldsNul,          // a NUL character, which would cut the name short
  NotRepresentable,  // characters the file system's encoding cannot store
  TooLong,           // beyond the limits below or the file system's
  IsFolder,          // the path names a folder
  NoFolder,          // the folder does not exist
  NotWritable,       // the folder refuses new files (permissions, read-only, full)
};

// Checks that a picture can be stored as path: the name itself, then the
// folder, by creating and removing a file beside it, so that what the folder
// would refuse is found without touching any file of the host's.
PicturePathProblem CheckPicturePath(const QString& path);

// Raises ECamException "Filename <name> too long", as the camera component
// would, when name does not fit the limits above.
void CheckPictureName(const QString& name);

// Creates a new, empty file beside target (same folder, a name that did not
// exist, never through a symbolic link) that fits the same limits, and returns
// its name. Raises ECamException when no such name fits or the folder refuses
// the file.
QString CreateTemporarySibling(const QString& target);

// Moves the finished file over target in one step (an existing target, even a
// symbolic link, is replaced, never followed). The file reaches the disk before
// it takes the name, and the folder's new entry before this returns. Raises
// ECamException on failure, leaving target as it was and removing source.
void ReplaceFile(const QString& source, const QString& target);

}  // namespace vx
