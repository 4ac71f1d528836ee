/*
 * Finds or creates the process's QApplication and installs the default message box service, both
 * in one step that runs once. ensure() performs that step and must come first: before it,
 * ownsApplication() is false and no box service has been installed from here.
 */
#include "platform/ui/AppObject.h"

#include <QApplication>
#include <QWidget>
#include <mutex>

#include "platform/ui/WidgetMessageBoxService.h"

namespace vx {
namespace {

bool created = false;

bool hasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void createApplication() {
  // Qt reads this variable while the application is constructed, so it has to be set first. A
  // platform already chosen in the environment is kept.
  if (!hasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // The application lives until the process ends; argc and argv must outlive it.
  static int argc = 1;
  static char name[] = "vxPlugin_CanonEOS";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  created = true;
}

void installBoxes() {
  static WidgetMessageBoxService service;
  setDefaultMessageBoxService(&service);
}

}  // namespace

bool AppObject::ensure() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!QCoreApplication::instance()) createApplication();
    installBoxes();
  });
  // Tested on each call, because a host's plain QCoreApplication is left in place above and then
  // gives false here.
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool AppObject::ownsApplication() { return created; }

QString AppObject::title() { return QStringLiteral("vxPlugin_CanonEOS"); }

QWidget* AppObject::activeWindow() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                           : QApplication::activeWindow();
}

}  // namespace vx
