#include "platform/ui/Beep.h"

#include <windows.h>

namespace vx {

// The system's default sound.
void beep() { MessageBeep(MB_OK); }

}  // namespace vx
