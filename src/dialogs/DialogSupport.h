#pragma once

#include <QString>
#include <functional>

namespace vx {

// The system's default beep; tests install a hook to count beeps.
void SystemBeep();
void SetBeepHook(std::function<void()> hook);  // empty restores the system beep

// The message of the exception being handled (call inside a catch block).
QString CurrentExceptionText();

}  // namespace vx
