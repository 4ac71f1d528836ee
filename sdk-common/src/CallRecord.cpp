/*
 * Builds the record of one exported call as text. Each argument method turns its value into a
 * string and ends in raw(), which appends it to args_, so the order of the chained calls is the
 * order in the line. line() then joins the name, the arguments, the result and, when set, the
 * output text.
 */
#include "edscommon/CallRecord.h"

#include <cstring>
#include <string_view>

#include "edscommon/Journal.h"

namespace edscommon {

CallRecord::CallRecord(const char* name, Handles& handles, std::recursive_mutex& mutex)
    : started(monotonicMs()), lock(mutex), handles_(handles), name_(name) {}

CallRecord& CallRecord::raw(const std::string& value) {
  if (!args_.empty()) args_ += ", ";
  args_ += value;
  return *this;
}

// The label becomes text here, so a later release in the same call cannot change what the record
// shows.
CallRecord& CallRecord::ref(const void* handle) {
  noteHandle(handle);
  return raw(handles_.label(handle));
}

CallRecord& CallRecord::hex(uint32_t value) { return raw(hex32(value)); }
CallRecord& CallRecord::dec(int64_t value) { return raw(std::to_string(value)); }
CallRecord& CallRecord::text(const char* value) { return raw(quoted(value)); }

std::string CallRecord::describe(const void* bytes, uint32_t size, bool isText) {
  if (!bytes) return "null";
  if (isText) {
    const char* s = static_cast<const char*>(bytes);
    // strnlen stops at size, so text without a terminator is not read past its end.
    return concat({"\"", std::string_view(s, strnlen(s, size)), "\""});
  }
  auto word = [&](uint32_t i) {
    // Copied because bytes need not be aligned for an int32_t. 65535 prints in decimal, 65536 as
    // 0x00010000.
    int32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(bytes) + i * 4, 4);
    return v > -65536 && v < 65536 ? std::to_string(v) : hex32(static_cast<uint32_t>(v));
  };
  if (size == 4) return word(0);
  // Eight bytes holding 1 and 2 give {1, 2}; 36 bytes exceed the limit and give only their size.
  if (size % 4 == 0 && size <= 32) {
    std::string s = "{";
    for (uint32_t i = 0; i < size / 4; ++i) {
      if (i) s += ", ";
      s += word(i);
    }
    return s + "}";
  }
  return concat({"<", std::to_string(size), " bytes>"});
}

CallRecord& CallRecord::data(const void* bytes, uint32_t size, bool isText) {
  return raw(std::to_string(size) + "=" + describe(bytes, size, isText));
}

std::string CallRecord::line(EdsError result) const {
  std::string text = concat({name_, "(", args_, ") -> ", hex32(result)});
  if (!out.empty()) text += concat({" => ", out});
  return text;
}

}  // namespace edscommon
