#pragma once

#include <QString>

class QWidget;

namespace vx {

// The plug-in's application object (implemented in vx_platform_ui). There is
// one QApplication per process: the host's when it has one, else one the
// plug-in creates (on the "offscreen" platform when there is no display). The
// first call also installs the real message boxes as the default service.
class AppObject {
 public:
  // Makes sure a QApplication exists; returns false when none could be made
  // (for example a QCoreApplication of the host that is not a QApplication).
  static bool ensure();

  // True when this plug-in created the QApplication itself.
  static bool ownsApplication();

  // The application title: the caption of boxes that have none of their own.
  static QString title();

  // The active window of the plug-in, or nullptr.
  static QWidget* activeWindow();
};

}  // namespace vx
