#pragma once

#include <functional>

namespace vx {

// The system's default beep; tests install a hook to count beeps.
void SystemBeep();
void SetBeepHook(std::function<void()> hook);  // empty restores the system beep

}  // namespace vx
