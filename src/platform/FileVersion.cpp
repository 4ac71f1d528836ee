#include "platform/FileVersion.h"

#include <cstring>

namespace vx {
namespace {

constexpr quint32 kSignature = 0xFEEF04BD;
constexpr quint32 kStrucVersion = 0x00010000;
constexpr qsizetype kRecordSize = 13 * 4;

// Assembles the value bytewise, so neither alignment nor the host's byte order matters.
quint32 readLe32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

}  // namespace

QString FileVersion::text() const {
  return QStringLiteral("%1.%2.%3.%4")
      .arg(fileVersionMS >> 16)
      .arg(fileVersionMS & 0xFFFF)
      .arg(fileVersionLS >> 16)
      .arg(fileVersionLS & 0xFFFF);
}

std::optional<FileVersion> findFixedFileInfo(QByteArrayView bytes) {
  const char signature[4] = {'\xBD', '\x04', '\xEF', '\xFE'};
  const char* data = bytes.data();
  for (qsizetype at = 0; at + kRecordSize <= bytes.size(); ++at) {
    // Jumps to the next signature; after a rejected candidate the loop's ++at resumes one byte
    // further on.
    at = bytes.indexOf(QByteArrayView(signature, 4), at);
    if (at < 0 || at + kRecordSize > bytes.size()) break;
    const char* record = data + at;
    if (readLe32(record) == kSignature && readLe32(record + 4) == kStrucVersion) {
      FileVersion v;
      v.fileVersionMS = readLe32(record + 8);
      v.fileVersionLS = readLe32(record + 12);
      v.productVersionMS = readLe32(record + 16);
      v.productVersionLS = readLe32(record + 20);
      return v;
    }
  }
  return std::nullopt;
}

}  // namespace vx
