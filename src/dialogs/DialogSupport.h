#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace vx {

// The system's default beep; tests install a hook to count beeps.
void SystemBeep();
void SetBeepHook(std::function<void()> hook);  // empty restores the system beep

// The application's default display of an exception that reached a handler:
// one box at a time (a box raised while one is open is dropped).
void ShowExceptionMessage(const QString& message);

// The message of the exception being handled (call inside a catch block).
QString CurrentExceptionText();

// Runs a handler body so that no exception leaves it: whatever it raises is
// shown through the default display.
void RunGuarded(const std::function<void()>& body);

}  // namespace vx
