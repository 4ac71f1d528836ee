#pragma once

#include <QString>

namespace vx {

// The file at path open for appending (created when there is none), or -1.
// An existing name is looked at without following a link, and only a regular
// file is opened for writing, so a device, FIFO or socket is never opened at
// all; then *refusal says what the name is ("a symbolic link", "not a regular
// file") and -1 is returned. Close the descriptor with ::close.
int openRegularFileToAppend(const QString& path, const char** refusal);

}  // namespace vx
