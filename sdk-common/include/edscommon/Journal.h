// The call journal: one text line per call and event, appended to the file an
// environment variable names, and kept in memory once a reader asks for it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>

namespace edscommon {

// Lines are kept in memory only once a reader has shown itself, and then at
// most kMemoryLimit bytes: past it the oldest lines go, down to half of it. A
// host that never reads the journal (live view journals every frame, for
// hours) keeps none of it in memory. The file, when named, gets every line.
class Journal {
 public:
  static constexpr size_t kMemoryLimit = size_t(4) << 20;
  // fileVariable names the file; clockVariable, when set to "1", puts
  // "@START END " (monotonic milliseconds) in front of each line of the file.
  explicit Journal(const char* fileVariable, const char* clockVariable = nullptr);
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;
  // A line; `started` is when its call began (monotonic milliseconds), for the
  // file's clock.
  void add(const std::string& line, double started = -1);
  // From now on the lines are kept in memory for a reader.
  void keepForReader();
  std::string text() const;
  // Takes the file named by the environment again.
  void reopen();
  // Empties the journal and takes the file again.
  void clear();

 private:
  void keep(const std::string& line);  // with the lock held
  void openFile();                     // with the lock held

  const char* fileVariable_;
  const char* clockVariable_;
  mutable std::mutex mutex_;
  std::string text_;
  // The file stays open, line-buffered: each line is written when it is
  // added, but the file is not opened again for every line.
  FILE* file_ = nullptr;
  bool clocked_ = false;
  bool kept_ = false;
};

std::string hex32(uint32_t value);
// "\"text\"", or null.
std::string quoted(const char* text);
// CLOCK_MONOTONIC in milliseconds.
double monotonicMs();
// The parts joined (one allocation; no chains of temporaries).
std::string concat(std::initializer_list<std::string_view> parts);

}  // namespace edscommon
