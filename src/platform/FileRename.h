#pragma once

namespace vx {

// Renames a file, replacing a file of the new name (in one step where the
// system offers one); false with errno set on failure. Names in the file
// system's encoding (QFile::encodeName).
bool renameReplacing(const char* from, const char* to);

}  // namespace vx
