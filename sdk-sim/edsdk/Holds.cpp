#include "Holds.h"

#include <chrono>

namespace edssim {

void Holds::add(const std::string& call, int64_t match, uint32_t nth, uint32_t maxMs) {
  std::lock_guard lock(mutex_);
  holds_.push_back({call, match, nth, maxMs});
}

void Holds::clear() {
  std::lock_guard lock(mutex_);
  holds_.clear();
  holding_ = false;
  ++releases_;
  changed_.notify_all();
}

bool Holds::waitHeld(uint32_t timeoutMs) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return holding_; });
}

bool Holds::release() {
  std::lock_guard lock(mutex_);
  if (!holding_) return false;
  // Not held any more from now on: a wait for the next hold does not see this one.
  holding_ = false;
  ++releases_;
  changed_.notify_all();
  return true;
}

std::optional<uint32_t> Holds::due(const char* call, std::optional<int64_t> mainArgument) {
  std::lock_guard lock(mutex_);
  for (auto it = holds_.begin(); it != holds_.end(); ++it) {
    if (it->call != call) continue;
    if (it->match != -1 && (!mainArgument || *mainArgument != it->match)) continue;
    if (++it->seen < it->nth) continue;
    const uint32_t maxMs = it->maxMs;
    holds_.erase(it);
    return maxMs;
  }
  return std::nullopt;
}

void Holds::wait(uint32_t maxMs) {
  std::unique_lock lock(mutex_);
  const uint64_t mine = releases_;
  holding_ = true;
  changed_.notify_all();
  if (!changed_.wait_for(lock, std::chrono::milliseconds(maxMs), [&] { return releases_ != mine; }))
    holding_ = false;  // nobody let it go on: it goes on by itself
}

}  // namespace edssim
