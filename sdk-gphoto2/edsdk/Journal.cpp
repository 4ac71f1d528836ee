/*
 * Appends lines to the journal file under one process-wide lock, and collects driver calls in a
 * list per thread. takeDriverCalls hands that list over and leaves it empty, so exports on
 * different threads don't mix their calls.
 */
#include "Journal.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace gp2 {

namespace {

std::mutex& fileLock() {
  static std::mutex lock;
  return lock;
}

thread_local std::vector<std::string> driverCalls;

}  // namespace

Journal& journal() {
  static Journal instance;
  return instance;
}

void Journal::open() {
  const char* path = std::getenv("EDSDK_GP2_JOURNAL");
  std::lock_guard lock(fileLock());
  path_ = path ? path : "";
}

void Journal::write(const std::string& line) {
  std::lock_guard lock(fileLock());
  if (path_.empty()) return;
  // Closing after each line gets it into the file before the lock is released; a file that can't
  // be opened drops the line.
  if (FILE* f = std::fopen(path_.c_str(), "a")) {
    std::fputs(line.c_str(), f);
    std::fputc('\n', f);
    std::fclose(f);
  }
}

std::string hex32(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

std::string quoted(const char* text) { return text ? "\"" + std::string(text) + "\"" : "null"; }

void noteDriverCall(const std::string& line) { driverCalls.push_back(line); }

std::vector<std::string> takeDriverCalls() {
  std::vector<std::string> calls;
  calls.swap(driverCalls);
  return calls;
}

}  // namespace gp2
