#pragma once

// Fuzz inputs of the text routines: the first byte picks how the rest is read
// (Latin-1, UTF-8 or UTF-16, so that the case folding of non-ASCII letters and
// surrogate pairs are reached), and the text splits into parts at U+001F.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

inline constexpr QChar kPartSeparator(0x1F);

inline QString DecodeInput(const uint8_t* data, size_t size) {
  if (size == 0) return QString();
  const auto* bytes = reinterpret_cast<const char*>(data + 1);
  const qsizetype length = qsizetype(size - 1);
  switch (data[0] % 3) {
    case 0:
      return QString::fromLatin1(bytes, length);
    case 1:
      return QString::fromUtf8(bytes, length);
    default: {
      QString text(length / 2, Qt::Uninitialized);
      std::memcpy(text.data(), bytes, size_t(text.size()) * sizeof(QChar));
      return text;
    }
  }
}

// The input's parts, with empty ones added up to count.
inline QStringList InputParts(const uint8_t* data, size_t size, qsizetype count) {
  QStringList parts = DecodeInput(data, size).split(kPartSeparator);
  while (parts.size() < count) parts.append(QString());
  return parts;
}

// Stops the run with the broken invariant named, so that libFuzzer keeps the
// input as a crash.
inline void Require(bool holds, const char* invariant) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", invariant);
  std::abort();
}

}  // namespace fuzz
