// Scripted holds: a matching call of an export stops before it does anything and waits,
// with the library unlocked, until the test lets it go on. Another thread can then look at
// what the client shows while it is blocked in the library. One call is held at a time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace edssim {

class Holds {
 public:
  // The nth call (from now) of the export whose main argument is match (-1: any) is held
  // until release(), or at most maxMs.
  void add(const std::string& call, int64_t match, uint32_t nth, uint32_t maxMs);
  // Lets a held call go on and forgets the holds not reached yet.
  void clear();
  // Waits until a call is held; false when timeoutMs passed first.
  bool waitHeld(uint32_t timeoutMs);
  // Lets the call that is held now go on; false when none is held.
  bool release();
  // Holds this call when a hold is due: calls unlock before waiting and relock after.
  template <class Lock>
  void pass(const char* call, std::optional<int64_t> mainArgument, Lock& lock) {
    const std::optional<uint32_t> maxMs = due(call, mainArgument);
    if (!maxMs) return;
    lock.unlock();
    wait(*maxMs);
    lock.lock();
  }

 private:
  struct Hold {
    std::string call;
    int64_t match;
    uint32_t nth;
    uint32_t maxMs;
    uint32_t seen = 0;
  };
  std::optional<uint32_t> due(const char* call, std::optional<int64_t> mainArgument);
  void wait(uint32_t maxMs);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Hold> holds_;
  bool holding_ = false;
  uint64_t releases_ = 0;  // counts release() and clear(), so a waiter sees its own
};

}  // namespace edssim
