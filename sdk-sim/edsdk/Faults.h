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
  // camera: the index of the camera whose calls fail (-1: every call).
  void add(const std::string& call, int64_t match, uint32_t result, uint32_t from, uint32_t count,
           int camera = -1);
  void clear();
  // Counts the call against every fault on this export; the first fault in range wins. A call
  // that concerns one camera (subject) is not counted by a fault of another camera.
  std::optional<uint32_t> hit(const char* call, std::optional<int64_t> mainArgument,
                              std::optional<int> subject);

 private:
  struct Fault {
    std::string call;
    int64_t match;
    uint32_t result;
    uint32_t from;
    uint32_t count;
    int camera;
    uint32_t seen = 0;
  };
  std::mutex mutex_;
  std::vector<Fault> faults_;
};

}  // namespace edssim
