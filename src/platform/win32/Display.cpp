#include "platform/Display.h"

namespace vx {

// A process of the interactive desktop can always show windows.
bool hasDisplay() { return true; }

}  // namespace vx
