#include "WindowManager.h"

#include <QThread>

#include "ChildProcess.h"
#include "XProbe.h"

namespace vxtest {

bool WindowManager::Start(int timeoutMs) {
  pid_ = StartTiedChild({"openbox", "--sm-disable"});
  if (pid_ < 0) {
    error_ = QStringLiteral("fork failed");
    return false;
  }
  // A running window manager names its check window on the root window.
  const XProbe x;
  for (int waited = 0; waited < timeoutMs; waited += 20) {
    if (!x.Words(x.Root(), "_NET_SUPPORTING_WM_CHECK").isEmpty()) return true;
    QThread::msleep(20);
  }
  error_ = QStringLiteral("openbox did not take the display within %1 ms (is it installed?)")
               .arg(timeoutMs);
  EndChild(pid_);
  return false;
}

WindowManager::~WindowManager() { EndChild(pid_); }

}  // namespace vxtest
