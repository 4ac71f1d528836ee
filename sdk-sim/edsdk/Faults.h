// Scripted failures: matching calls of an export return a given result.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace edssim {

class Faults {
 public:
  void add(const std::string& call, int64_t match, uint32_t result, uint32_t from, uint32_t count);
  void clear();
  // Counts the call against every fault on this export; the first fault in range wins.
  std::optional<uint32_t> hit(const char* call, std::optional<int64_t> mainArgument);

 private:
  struct Fault {
    std::string call;
    int64_t match;
    uint32_t result;
    uint32_t from;
    uint32_t count;
    uint32_t seen = 0;
  };
  std::mutex mutex_;
  std::vector<Fault> faults_;
};

}  // namespace edssim
