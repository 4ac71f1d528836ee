// The library's own thread: it asks libgphoto2 for the events of every open
// session and calls the client's handlers, never inside the call that caused them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace gp2 {

class EventPump {
 public:
  EventPump() = default;
  // A process that ends without EdsTerminateSDK still ends the thread first.
  ~EventPump() { stop(); }
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;
  void start();
  // Ends the thread; called without the library lock.
  void stop();
  // Wakes the thread at once (an event was queued).
  void wake();

 private:
  void run();
  bool pollOnce(int waitMs);
  std::thread thread_;
  std::mutex waitLock_;
  std::condition_variable wakeUp_;
  std::atomic<bool> running_{false};
  bool woken_ = false;
};

}  // namespace gp2
