#pragma once

#include <cstdio>

namespace vx {

// Makes stream pass bytes as they are: on Windows a stream of the C runtime
// is in text mode and writes each line feed as CR LF, which would break a
// picture written to standard output; elsewhere streams are binary already.
void useBinaryMode(std::FILE* stream);

}  // namespace vx
