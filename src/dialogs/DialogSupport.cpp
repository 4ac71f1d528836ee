/*
 * Sends a beep to the installed hook, else to the platform.
 */
#include "dialogs/DialogSupport.h"

#include "platform/ui/Beep.h"

namespace vx {
namespace {

std::function<void()>& BeepHook() {
  // Built on first call, so static initialisation order doesn't matter.
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void SystemBeep() {
  if (BeepHook())
    BeepHook()();
  else
    beep();
}

void SetBeepHook(std::function<void()> hook) { BeepHook() = std::move(hook); }

}  // namespace vx
