/*
 * Beeps through Qt only when the application is a QApplication; a plain QCoreApplication does not
 * qualify.
 */
#include "platform/ui/Beep.h"

#include <QApplication>

namespace vx {

void beep() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

}  // namespace vx
