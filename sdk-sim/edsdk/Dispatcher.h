// The library's own thread: runs delayed work and calls the client's event handlers.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace edssim {

class Dispatcher {
 public:
  ~Dispatcher();
  void start();
  // Drops queued work and ends the thread (without waiting when called on it).
  void stop();
  void post(int delayMs, std::function<void()> task);
  // True when nothing is queued or running before the time-out.
  bool waitIdle(uint32_t timeoutMs);
  bool onThread() const;

 private:
  void loop(uint64_t generation);
  using Clock = std::chrono::steady_clock;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::multimap<std::pair<Clock::time_point, uint64_t>, std::function<void()>> queue_;
  std::thread thread_;
  std::thread::id threadId_;
  uint64_t seq_ = 0;
  bool running_ = false;
  bool busy_ = false;
  uint64_t generation_ = 0;  // a thread runs while it matches
};

}  // namespace edssim
