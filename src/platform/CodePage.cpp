/*
 * Converts between Windows-1252 bytes and UTF-16 text through one table, indexed to decode and
 * searched by value to encode, so every byte survives a round trip.
 */
#include "platform/CodePage.h"

#include <array>

namespace vx {
namespace {

// 0x80..0x9F of Windows-1252; the undefined bytes keep their C1 value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char16_t decode1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

char encode1252(char16_t unit) {
  // U+0080..U+009F must go through the search: U+0081 is found at index 1 and gives 0x81, but
  // U+0085 has no entry and gives "?".
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == unit) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

QString fromWindows1252(QByteArrayView bytes) {
  // Each byte gives exactly one UTF-16 unit, so the loop fills the whole uninitialized buffer.
  QString text(bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    text[i] = QChar(decode1252(static_cast<unsigned char>(bytes[i])));
  }
  return text;
}

QByteArray toWindows1252(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A surrogate pair is one character without a byte: one "?".
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    // After a skipped pair, c is still the high surrogate, which encodes as "?" just as a lone
    // surrogate does.
    bytes.append(encode1252(c.unicode()));
  }
  return bytes;
}

}  // namespace vx
