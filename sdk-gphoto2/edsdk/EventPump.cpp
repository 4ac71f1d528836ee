#include "EventPump.h"

#include <chrono>

#include "BrokenPipe.h"
#include "Events.h"
#include "Library.h"

namespace gp2 {

namespace {

constexpr int kDriverWaitMs = 20;
constexpr auto kIdlePause = std::chrono::milliseconds(20);
// A body's first answer reports every setting; a cycle takes all that is
// pending, up to this many, before it pauses.
constexpr int kMostPerCycle = 1000;

}  // namespace

void EventPump::start() {
  if (running_.exchange(true)) return;
  thread_ = std::thread([this] { run(); });
}

void EventPump::stop() {
  if (!running_.exchange(false)) return;
  wake();
  if (thread_.joinable()) thread_.join();
}

void EventPump::wake() {
  std::lock_guard lock(waitLock_);
  woken_ = true;
  wakeUp_.notify_all();
}

// One poll under the library lock; the lock is let go before the next, and the
// handlers are called without it.
bool EventPump::pollOnce(int waitMs) {
  bool more = false;
  {
    BrokenPipeGuard quietPipe;
    std::lock_guard lock(lib().mutex);
    if (lib().initialized) more = pollSessions(waitMs);
  }
  deliverPending();
  return more;
}

void EventPump::run() {
  while (running_) {
    int polled = 0;
    while (running_ && polled < kMostPerCycle && pollOnce(polled == 0 ? kDriverWaitMs : 0))
      ++polled;
    std::unique_lock lock(waitLock_);
    wakeUp_.wait_for(lock, kIdlePause, [this] { return woken_ || !running_; });
    woken_ = false;
  }
}

}  // namespace gp2
