/*
 * Records lines under one mutex, in memory once keepForReader() has been called and in a file when
 * the environment names one. The file is opened and closed for each line, so what was added is on
 * disk without a separate flush call.
 */
#include "Journal.h"

#include <cstdio>
#include <cstdlib>

namespace edssim {

namespace {
std::string journalFile() {
  const char* path = std::getenv("EDSDK_SIM_JOURNAL");
  return path ? path : "";
}
}  // namespace

Journal::Journal() : filePath_(journalFile()) {}

void Journal::add(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (kept_) keep(line);
  if (filePath_.empty()) return;
  if (FILE* f = std::fopen(filePath_.c_str(), "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

void Journal::keepForReader() {
  std::lock_guard lock(mutex_);
  kept_ = true;
}

void Journal::keep(const std::string& line) {
  text_ += line;
  text_ += '\n';
  if (text_.size() > kMemoryLimit) {
    // Cuts after the first newline in the last 2 MiB, so the kept text starts with a whole line.
    const size_t cut = text_.find('\n', text_.size() - kMemoryLimit / 2);
    text_.erase(0, cut == std::string::npos ? text_.size() : cut + 1);
  }
}

std::string Journal::text() const {
  std::lock_guard lock(mutex_);
  return text_;
}

void Journal::clear() {
  std::lock_guard lock(mutex_);
  text_.clear();
  // A changed EDSDK_SIM_JOURNAL takes effect here; kept_ stays as it was.
  filePath_ = journalFile();
}

std::string concat(std::initializer_list<std::string_view> parts) {
  size_t n = 0;
  for (std::string_view p : parts) n += p.size();
  std::string out;
  out.reserve(n);
  for (std::string_view p : parts) out.append(p);
  return out;
}

std::string hex32(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

}  // namespace edssim
