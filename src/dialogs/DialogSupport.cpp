#include "dialogs/DialogSupport.h"

#include <QApplication>
#include <QCoreApplication>

#include "camera/CamException.h"
#include "platform/MessageBoxService.h"
#include "platform/ui/Beep.h"

namespace vx {
namespace {

std::function<void()>& BeepHook() {
  static std::function<void()> hook;
  return hook;
}

bool gExceptionBoxOpen = false;

}  // namespace

void SystemBeep() {
  if (BeepHook())
    BeepHook()();
  else
    beep();
}

void SetBeepHook(std::function<void()> hook) { BeepHook() = std::move(hook); }

void ShowExceptionMessage(const QString& message) {
  if (gExceptionBoxOpen) return;
  gExceptionBoxOpen = true;
  try {
    messageBoxes().show({message, QCoreApplication::applicationName(), MbOk | MbIconError});
  } catch (...) {
  }
  gExceptionBoxOpen = false;
}

QString CurrentExceptionText() { return exceptionMessage(std::current_exception()); }

void RunGuarded(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    ShowExceptionMessage(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowExceptionMessage(QStringLiteral("Unknown exception"));
  }
}

}  // namespace vx
