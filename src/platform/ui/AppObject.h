#pragma once

#include <QString>

#include "platform/ui/DisplayProbe.h"

class QWidget;

namespace vx {

// Why the plug-in has no application object it may use for its windows.
enum class AppObjectProblem {
  None,
  HostCoreApplication,  // the host made a QCoreApplication, which has no widgets
  OtherThread,          // called on a thread other than the application object's
  DisplayUnavailable,   // the display cannot be opened (see display, fault)
};

struct AppObjectStatus {
  AppObjectProblem problem = AppObjectProblem::None;
  QString display;  // DisplayUnavailable: DISPLAY as given
  DisplayFault fault = DisplayFault::None;
  bool ok() const { return problem == AppObjectProblem::None; }
};

// The plug-in's application object (implemented in vx_platform_ui). There is
// one QApplication per process: the host's when it has one, else one the
// plug-in creates (on the "offscreen" platform when there is no display). The
// first call also installs the real message boxes as the default service.
//
// Widgets live on the thread of the application object: a call from another
// thread is refused, never carried out. A display that cannot be opened is
// refused too (Qt would end the process), unless VXPLUGIN_UNATTENDED=1, where
// nobody looks at the windows and the "offscreen" platform serves.
class AppObject {
 public:
  // Makes sure a QApplication exists and may be used on this thread; says why
  // not otherwise.
  static AppObjectStatus prepare();

  // prepare(), true when it succeeded.
  static bool ensure() { return prepare().ok(); }

  // True when this plug-in created the QApplication itself.
  static bool ownsApplication();

  // The application title: the caption of boxes that have none of their own.
  static QString title();

  // The active window of the plug-in, or nullptr.
  static QWidget* activeWindow();
};

}  // namespace vx
