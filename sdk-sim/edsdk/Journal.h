// The call journal: one text line per call, optionally copied to a file.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>

namespace edssim {

// Lines are kept in memory only once a reader has shown itself (any of the
// test-control exports), and then at most kMemoryLimit bytes: past it the
// oldest lines go, down to half of it. A host that never reads the journal
// (live view journals every frame, for hours) keeps none of it in memory.
// The file, when named, gets every line either way.
class Journal {
 public:
  static constexpr size_t kMemoryLimit = size_t(4) << 20;
  Journal();
  void add(const std::string& line);
  // From now on the lines are kept in memory for a reader.
  void keepForReader();
  std::string text() const;
  // Empties the journal and takes the file named by the environment again.
  void clear();

 private:
  void keep(const std::string& line);  // with the lock held

  mutable std::mutex mutex_;
  std::string text_;
  std::string filePath_;
  bool kept_ = false;
};

std::string hex32(uint32_t v);
// The parts joined (one allocation; no chains of temporaries).
std::string concat(std::initializer_list<std::string_view> parts);

}  // namespace edssim
