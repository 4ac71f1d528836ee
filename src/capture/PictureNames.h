#pragma once

#include <QString>

#include "capture/PictureFile.h"

namespace vx {

// What the picture file's forms on Linux and on Windows share: the name
// checks, the names of temporary files and the errors raised.

// Temporary files are named ".~<process id>-<letters>" where the limits
// leave room for it, else ".~<letters>" or the letters alone.
inline constexpr char kSiblingMark[] = ".~";

// Whether name fits kMaxPictureNameLength and kMaxPictureNameBytes.
bool FitsPictureLimits(const QString& name);

// The names to try beside a target: the mark, the owner and letters, as many
// as the limits leave room for.
struct SiblingNames {
  QString folder;  // of the target, with its "/"
  QString prefix;
  int letters = 0;

  // One name to try: the prefix and new random letters.
  QString Pick() const;
};

// target with "/" separators; owner is this process's id.
SiblingNames NamesBeside(const QString& target, qint64 owner);

// What is wrong with path itself (with "/" separators), before any folder
// is looked at.
PicturePathProblem CheckedPictureName(const QString& path);

// "Filename <name> too long".
[[noreturn]] void PictureNameTooLong(const QString& name);

// "Could not store the picture as <target>: <reason>".
[[noreturn]] void PictureNotStored(const QString& target, const QString& reason);

}  // namespace vx
