#pragma once

#include <QString>

namespace vx {

// The short (8.3) form of an existing path, as the system gives it in a buffer
// of 255 characters, with the system's separators; the path itself where the
// system has no short form (every path on Linux) or the short form does not fit.
QString shortPathName(const QString& path);

}  // namespace vx
