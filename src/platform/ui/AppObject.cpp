#include "platform/ui/AppObject.h"

#include <QApplication>
#include <QThread>
#include <QWidget>
#include <mutex>
#include <optional>

#include "platform/DiagnosticLog.h"
#include "platform/Display.h"
#include "platform/Folders.h"
#include "platform/ui/WidgetMessageBoxService.h"

namespace vx {
namespace {

bool created = false;

void useOffscreen() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

// Picks the platform before Qt starts: offscreen without a display; for a
// display Qt's xcb platform would open, the display must answer first. The
// probe's connection is handed back to stay open until Qt has its own.
AppObjectStatus choosePlatform(std::optional<XDisplayProbe>& probe) {
  if (!hasDisplay()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) useOffscreen();
    return {};
  }
  if (!qtWouldUseXcb()) return {};
  const DisplayFault fault = probe.emplace().fault();
  if (fault == DisplayFault::None) return {};
  const QString display = QString::fromLocal8Bit(displayName());
  if (qgetenv("VXPLUGIN_UNATTENDED") == "1") {
    writeDiagnosticLog(
        QStringLiteral("The display \"%1\" cannot be opened: offscreen").arg(display));
    useOffscreen();
    return {};
  }
  return {AppObjectProblem::DisplayUnavailable, display, fault};
}

void createApplication() {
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

AppObjectStatus AppObject::prepare() {
  static std::mutex starting;
  const std::lock_guard lock(starting);
  if (!QCoreApplication::instance()) {
    std::optional<XDisplayProbe> probe;
    const AppObjectStatus platform = choosePlatform(probe);
    if (!platform.ok()) return platform;
    createApplication();
  }
  QCoreApplication* app = QCoreApplication::instance();
  if (app->thread() != QThread::currentThread())
    return {AppObjectProblem::OtherThread, {}, DisplayFault::None};
  static std::once_flag boxes;
  std::call_once(boxes, installBoxes);
  if (!qobject_cast<QApplication*>(app))
    return {AppObjectProblem::HostCoreApplication, {}, DisplayFault::None};
  return {};
}

bool AppObject::ownsApplication() { return created; }

QString AppObject::title() { return QStringLiteral("vxPlugin_CanonEOS"); }

QWidget* AppObject::activeWindow() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                           : QApplication::activeWindow();
}

}  // namespace vx
