#include <windows.h>

#include "platform/ui/Beep.h"

namespace vx {

// The system's default sound.
void beep() { MessageBeep(MB_OK); }

}  // namespace vx
