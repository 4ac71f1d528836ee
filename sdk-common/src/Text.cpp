/*
 * Turns zero-terminated UTF-16 into UTF-8, one code point at a time, and appends it to the
 * caller's string. On a broken surrogate pair it returns false, and what was appended before stays
 * in the string.
 */
#include "edscommon/Text.h"

#include <cstdint>

namespace edscommon {

bool utf8Of(const char16_t* wide, std::string& out) {
  for (size_t i = 0; wide[i]; ++i) {
    uint32_t cp = wide[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      const uint32_t low = wide[i + 1];
      // A high surrogate at the very end meets the terminating 0 here and is refused, so the loop
      // never steps past the terminator.
      if (low < 0xDC00 || low > 0xDFFF) return false;
      // For example, D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      ++i;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return false;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return true;
}

}  // namespace edscommon
