/*
 * Keeps the journal in two places: a file named by an environment variable and, once
 * keepForReader() was called, a bounded text in memory. add() feeds both under mutex_, which also
 * guards reopening, clearing and reading. The free functions below format values for the lines and
 * read the clock.
 */
#include "edscommon/Journal.h"

#include <cstdlib>
#include <ctime>

namespace edscommon {

Journal::Journal(const char* fileVariable, const char* clockVariable)
    : fileVariable_(fileVariable), clockVariable_(clockVariable) {
  openFile();
}

Journal::~Journal() {
  if (file_) std::fclose(file_);
}

// Takes no lock itself: reopen() and clear() call it with mutex_ held. Both variables are read
// anew, so a changed path or clock setting takes effect here.
void Journal::openFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  const char* path = std::getenv(fileVariable_);
  if (!path || !*path) return;
  const char* clock = clockVariable_ ? std::getenv(clockVariable_) : nullptr;
  clocked_ = clock && std::string(clock) == "1";
  file_ = std::fopen(path, "a");
  if (file_) std::setvbuf(file_, nullptr, _IOLBF, 0);
}

void Journal::add(const std::string& line, double started) {
  std::lock_guard lock(mutex_);
  if (kept_) keep(line);
  if (!file_) return;
  // Read under the lock, so the file's end times follow its lines.
  const double ended = clocked_ ? monotonicMs() : 0;
  // A negative start means the caller has none, and the end time is written twice.
  if (clocked_)
    std::fprintf(file_, "@%.3f %.3f %s\n", started < 0 ? ended : started, ended, line.c_str());
  else
    std::fprintf(file_, "%s\n", line.c_str());
}

void Journal::keepForReader() {
  std::lock_guard lock(mutex_);
  kept_ = true;
}

void Journal::keep(const std::string& line) {
  text_ += line;
  text_ += '\n';
  if (text_.size() > kMemoryLimit) {
    // Cuts after the first line end in the newest half, so the text still starts with a whole
    // line. With a limit of 100 and 110 characters, the search starts at 60.
    const size_t cut = text_.find('\n', text_.size() - kMemoryLimit / 2);
    text_.erase(0, cut == std::string::npos ? text_.size() : cut + 1);
  }
}

std::string Journal::text() const {
  std::lock_guard lock(mutex_);
  return text_;
}

void Journal::reopen() {
  std::lock_guard lock(mutex_);
  openFile();
}

void Journal::clear() {
  std::lock_guard lock(mutex_);
  text_.clear();
  openFile();
}

std::string concat(std::initializer_list<std::string_view> parts) {
  size_t n = 0;
  for (std::string_view p : parts) n += p.size();
  std::string out;
  out.reserve(n);
  for (std::string_view p : parts) out.append(p);
  return out;
}

double monotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  // 2 s and 500000 ns give 2000.5.
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

std::string hex32(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

std::string quoted(const char* text) { return text ? concat({"\"", text, "\""}) : "null"; }

}  // namespace edscommon
