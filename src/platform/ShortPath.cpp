#include "platform/ShortPath.h"

namespace vx {

// Linux file systems have no short names.
QString shortPathName(const QString& path) { return path; }

}  // namespace vx
