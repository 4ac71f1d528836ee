/*
 * Writes text lines to a file and flushes after each one; until open() has succeeded, line()
 * returns without doing anything.
 */
#include "Journal.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vxeosbody {

Journal::~Journal() {
  if (file_) std::fclose(file_);
}

void Journal::open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) throw std::runtime_error(path + ": " + std::strerror(errno));
}

void Journal::line(const std::string& text) {
  if (!file_) return;
  std::fputs(text.c_str(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

}  // namespace vxeosbody
