// The call journal: one text line per call, optionally copied to a file.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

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

}  // namespace edssim
