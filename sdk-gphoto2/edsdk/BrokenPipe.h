// A body that closes its socket makes the next write to it raise SIGPIPE in the
// thread that writes (libgphoto2's ptpip port writes without MSG_NOSIGNAL),
// which would end the host. While a guard lives, the signal is held back for
// its thread; at its end a held SIGPIPE is taken and dropped, and the write
// has failed with EPIPE, which the driver reports as an I/O error.
#pragma once

#include <csignal>

namespace gp2 {

class BrokenPipeGuard {
 public:
  BrokenPipeGuard();
  ~BrokenPipeGuard();
  BrokenPipeGuard(const BrokenPipeGuard&) = delete;
  BrokenPipeGuard& operator=(const BrokenPipeGuard&) = delete;

 private:
  sigset_t previous_{};
  bool heldAlready_ = false;
};

}  // namespace gp2
