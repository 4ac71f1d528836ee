/*
 * Runs one background thread that polls the cameras under the library lock, calls the client's
 * handlers without it, then rests for up to 20 ms unless woken.
 */
#include "EventPump.h"

#include <chrono>

#include "Events.h"
#include "Library.h"

namespace gp2 {

namespace {

constexpr int kDriverWaitMs = 20;
constexpr auto kIdlePause = std::chrono::milliseconds(20);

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

void EventPump::run() {
  while (running_) {
    {
      std::lock_guard lock(lib().mutex);
      if (lib().initialized) pollSessions(kDriverWaitMs);
    }
    deliverPending();
    std::unique_lock lock(waitLock_);
    // A wake during polling is not lost: woken_ is already true, so the wait returns at once.
    wakeUp_.wait_for(lock, kIdlePause, [this] { return woken_ || !running_; });
    woken_ = false;
  }
}

}  // namespace gp2
