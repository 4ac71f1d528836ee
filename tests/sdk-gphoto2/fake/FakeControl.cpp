// The tests' handle on the fake: load a script, read what it was asked, look
// at a setting, send a camera off the bus.
#include "FakeControl.h"

#include <cstring>

#include "FakeCamera.h"

using namespace gpfake;

namespace {

// The return value is the room the whole text needs, NUL included, whatever was copied. A caller
// may thus pass a null buffer or size 0 to measure first. With "abc" and size 3 the buffer gets
// "ab" and the answer is 4, which is more than 3 and so tells of the cut.
int copyText(const std::string& text, char* buffer, int size) {
  if (buffer && size > 0) {
    std::strncpy(buffer, text.c_str(), static_cast<size_t>(size) - 1);
    // strncpy leaves no NUL when the text fills the space it was given, so the last byte is set by
    // hand.
    buffer[size - 1] = '\0';
  }
  return static_cast<int>(text.size()) + 1;
}

}  // namespace

extern "C" {

int gpfake_load(const char* json) {
  std::lock_guard lock(state().lock);
  // The record is emptied here and not in loadScript, so it starts afresh even when the new script
  // is refused. loadScript takes the same lock again, which works because it is recursive.
  state().calls.clear();
  return loadScript(json ? json : "", state().error) ? 0 : -1;
}

int gpfake_error(char* buffer, int size) { return copyText(state().error, buffer, size); }

int gpfake_calls(char* buffer, int size) {
  std::lock_guard lock(state().lock);
  std::string text;
  for (const auto& line : state().calls) text += line + "\n";
  return copyText(text, buffer, size);
}

int gpfake_calls_heard_by_log(const char* call) {
  std::lock_guard lock(state().lock);
  const auto found = state().callsHeardByLog.find(call ? call : "");
  return found == state().callsHeardByLog.end() ? 0 : found->second;
}

int gpfake_setting(const char* port, const char* name, char* buffer, int size) {
  std::lock_guard lock(state().lock);
  for (const auto& c : state().cameras) {
    if (c->port != port) continue;
    const auto found = c->settings.find(name);
    if (found == c->settings.end()) return -1;
    const auto& w = found->second;
    // Toggles and dates hold their value in number, so it is turned into text here; the other
    // types answer with their text as it stands.
    const bool numeric = w.type == GP_WIDGET_TOGGLE || w.type == GP_WIDGET_DATE;
    return copyText(numeric ? std::to_string(w.number) : w.text, buffer, size);
  }
  return -1;
}

int gpfake_vanish(const char* port) {
  std::lock_guard lock(state().lock);
  // The camera stays in the list with only its flag changed, so its settings and file count can
  // still be asked for afterwards.
  for (const auto& c : state().cameras)
    if (c->port == port) c->present = false;
  return 0;
}

int gpfake_open_sessions(void) {
  std::lock_guard lock(state().lock);
  int open = 0;
  for (const auto& c : state().cameras) open += c->open ? 1 : 0;
  return open;
}

int gpfake_file_count(const char* port) {
  std::lock_guard lock(state().lock);
  for (const auto& c : state().cameras)
    if (c->port == port) return static_cast<int>(c->files.size());
  return -1;
}

}  // extern "C"
