// The call journal: every export with its arguments and result, and beneath it
// the libgphoto2 calls it made, appended to the file that EDSDK_GP2_JOURNAL names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gp2 {

class Journal {
 public:
  // Takes the file from the environment (again after each initialisation).
  void open();
  void write(const std::string& line);
  bool enabled() const { return !path_.empty(); }

 private:
  std::string path_;
};

Journal& journal();

std::string hex32(uint32_t value);
std::string quoted(const char* text);

// The libgphoto2 calls of the export running on this thread, written below its line.
void noteDriverCall(const std::string& line);
std::vector<std::string> takeDriverCalls();

}  // namespace gp2
