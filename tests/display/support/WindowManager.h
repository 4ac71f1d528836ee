#pragma once

#include <sys/types.h>

#include <QString>

namespace vxtest {

// openbox on the test process's display ($DISPLAY), with its stock
// configuration: real frames, title-bar buttons, placement and focus, as a
// person's desktop has them. Ready once it has announced itself on the root
// window; it ends with this object or, should the process die first, with
// the process.
class WindowManager {
 public:
  WindowManager() = default;
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // False with the reason in error() when it has not taken the display over
  // within timeoutMs.
  bool Start(int timeoutMs);
  QString error() const { return error_; }

 private:
  pid_t pid_ = -1;
  QString error_;
};

}  // namespace vxtest
