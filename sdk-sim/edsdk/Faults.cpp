/*
 * Keeps scripted failures in a mutex-guarded list that add() extends, clear() empties and hit()
 * walks to count a call and pick its forced result, if any.
 */
#include "Faults.h"

namespace edssim {

void Faults::add(const std::string& call, int64_t match, uint32_t result, uint32_t from,
                 uint32_t count, int camera) {
  std::lock_guard lock(mutex_);
  faults_.push_back({call, match, result, from, count, camera});
}

void Faults::clear() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

std::optional<uint32_t> Faults::hit(const char* call, std::optional<int64_t> mainArgument,
                                    std::optional<int> subject) {
  std::lock_guard lock(mutex_);
  std::optional<uint32_t> result;
  for (Fault& f : faults_) {
    if (f.call != call) continue;
    if (f.match != -1 && (!mainArgument || *mainArgument != f.match)) continue;
    if (f.camera >= 0 && subject && *subject != f.camera) continue;
    const uint32_t n = ++f.seen;
    // With from 2 and count 3, calls 2, 3 and 4 fail; count 0 has no end. The loop continues after
    // a hit so later faults keep counting.
    const bool inRange = n >= f.from && (f.count == 0 || n < f.from + f.count);
    if (inRange && !result) result = f.result;
  }
  return result;
}

}  // namespace edssim
