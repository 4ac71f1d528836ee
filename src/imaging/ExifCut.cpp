#include "imaging/ExifCut.h"

#include <algorithm>
#include <optional>

namespace vx {

namespace {

constexpr quint16 kExifDirectoryTag = 0x8769;
constexpr quint16 kPixelWidthTag = 0xA002;
constexpr quint16 kPixelHeightTag = 0xA003;
constexpr quint16 kShort = 3;
constexpr quint16 kLong = 4;

// The TIFF structure inside an EXIF block, read and written in its byte order.
class Tiff {
 public:
  Tiff(char* data, qsizetype size, bool bigEndian) : data_(data), size_(size), big_(bigEndian) {}

  std::optional<quint32> Read(qsizetype at, int bytes) const {
    if (at < 0 || at + bytes > size_) return std::nullopt;
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i) {
      const quint32 b = uchar(data_[at + (big_ ? i : bytes - 1 - i)]);
      v = (v << 8) | b;
    }
    return v;
  }
  bool Write(qsizetype at, int bytes, quint32 value) {
    if (at < 0 || at + bytes > size_) return false;
    for (int i = 0; i < bytes; ++i) {
      const int shift = 8 * (big_ ? bytes - 1 - i : i);
      data_[at + i] = char((value >> shift) & 0xFF);
    }
    return true;
  }

 private:
  char* data_;
  qsizetype size_;
  bool big_;
};

// Where the EXIF block's TIFF data starts in the JPEG, and its length.
std::optional<std::pair<qsizetype, qsizetype>> FindExif(const QByteArray& jpeg) {
  qsizetype at = 2;  // after SOI
  while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
    const uchar marker = uchar(jpeg[at + 1]);
    if (marker == 0xDA || marker == 0xD9) break;  // the picture data starts
    const qsizetype length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
    if (length < 2 || at + 2 + length > jpeg.size()) break;
    if (marker == 0xE1 && length >= 8 && jpeg.mid(at + 4, 6) == QByteArray("Exif\0\0", 6))
      return std::pair(at + 10, length - 8);
    at += 2 + length;
  }
  return std::nullopt;
}

// The offset just past a directory's entries, where the next directory's
// offset lies; nothing when the directory does not fit.
std::optional<qsizetype> DirectoryEnd(const Tiff& tiff, quint32 directory) {
  const auto count = tiff.Read(directory, 2);
  if (!count) return std::nullopt;
  const qsizetype end = qsizetype(directory) + 2 + 12 * qsizetype(*count);
  if (!tiff.Read(end, 4)) return std::nullopt;
  return end;
}

// Sets a size field (SHORT or LONG) of the directory to value.
void SetSizeField(Tiff& tiff, quint32 directory, qsizetype end, quint16 tag, int value) {
  for (qsizetype entry = directory + 2; entry < end; entry += 12) {
    if (tiff.Read(entry, 2) != tag) continue;
    const auto type = tiff.Read(entry + 2, 2);
    if (type == kShort && value <= 0xFFFF) tiff.Write(entry + 8, 2, quint32(value));
    if (type == kLong) tiff.Write(entry + 8, 4, quint32(value));
  }
}

}  // namespace

void FitExifToCut(QByteArray& jpeg, const QSize& size) {
  const auto exif = FindExif(jpeg);
  if (!exif) return;
  char* base = jpeg.data() + exif->first;
  const QByteArray order(base, std::min<qsizetype>(2, exif->second));
  if (order != "II" && order != "MM") return;
  Tiff tiff(base, exif->second, order == "MM");
  const auto first = tiff.Read(4, 4);
  if (!first) return;
  const auto firstEnd = DirectoryEnd(tiff, *first);
  if (!firstEnd) return;
  for (qsizetype entry = *first + 2; entry < *firstEnd; entry += 12) {
    if (tiff.Read(entry, 2) != kExifDirectoryTag) continue;
    const auto sub = tiff.Read(entry + 8, 4);
    const auto subEnd = sub ? DirectoryEnd(tiff, *sub) : std::nullopt;
    if (!subEnd) continue;
    SetSizeField(tiff, *sub, *subEnd, kPixelWidthTag, size.width());
    SetSizeField(tiff, *sub, *subEnd, kPixelHeightTag, size.height());
  }
  tiff.Write(*firstEnd, 4, 0);  // no thumbnail directory
}

}  // namespace vx
