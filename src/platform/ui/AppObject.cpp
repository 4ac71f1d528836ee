#include "platform/ui/AppObject.h"

#include <QApplication>
#include <QWidget>
#include <mutex>

#include "platform/Display.h"
#include "platform/Folders.h"
#include "platform/ui/WidgetMessageBoxService.h"

namespace vx {
namespace {

bool created = false;

void createApplication() {
  if (!hasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // The application lives until the process ends; argc and argv must outlive it.
  static int argc = 1;
  static char name[] = "vxPlugin_CanonEOS";
  static char* argv[] = {name, nullptr};
  // Qt's plug-ins (platforms/, styles/) may sit in the module folder, beside
  // the plug-in, when the host program lives elsewhere.
  QCoreApplication::addLibraryPath(moduleFolder());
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
