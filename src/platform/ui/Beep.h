#pragma once

namespace vx {

// Sounds the default system beep (implemented in vx_platform_ui). Does nothing
// when there is no QApplication.
void beep();

}  // namespace vx
