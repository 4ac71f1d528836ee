// The call journal: one text line per call, optionally copied to a file.
#pragma once

#include <cstdint>
#include <mutex>
#include <initializer_list>
#include <string>
#include <string_view>

namespace edssim {

class Journal {
 public:
  Journal();
  void add(const std::string& line);
  std::string text() const;
  // Empties the journal and takes the file named by the environment again.
  void clear();

 private:
  mutable std::mutex mutex_;
  std::string text_;
  std::string filePath_;
};

std::string hex32(uint32_t v);
// The parts joined (one allocation; no chains of temporaries).
std::string concat(std::initializer_list<std::string_view> parts);

}  // namespace edssim
