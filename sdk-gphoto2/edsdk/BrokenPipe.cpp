/*
 * Blocks SIGPIPE for the calling thread and, at the end, removes a pending one before the old mask
 * returns. A guard must end on the thread that made it, since the mask belongs to the thread.
 */
#include "BrokenPipe.h"

#include <pthread.h>

#include <ctime>

namespace gp2 {

namespace {

sigset_t brokenPipe() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  return set;
}

}  // namespace

BrokenPipeGuard::BrokenPipeGuard() {
  const sigset_t set = brokenPipe();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
  heldAlready_ = sigismember(&previous_, SIGPIPE) == 1;
}

BrokenPipeGuard::~BrokenPipeGuard() {
  if (heldAlready_) return;  // an outer guard (or the host) takes care of it
  const sigset_t set = brokenPipe();
  // A zero timeout makes sigtimedwait poll, so the destructor cannot hang.
  const timespec now{0, 0};
  sigset_t pending;
  while (sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1)
    if (sigtimedwait(&set, nullptr, &now) < 0) break;
  // Unblocking before the loop above would deliver the pending signal.
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace gp2
