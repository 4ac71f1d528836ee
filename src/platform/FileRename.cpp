#include "platform/FileRename.h"

#include <cstdio>

namespace vx {

// rename(2) replaces the target atomically.
bool renameReplacing(const char* from, const char* to) { return std::rename(from, to) == 0; }

}  // namespace vx
