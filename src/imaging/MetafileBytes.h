/*
 * Gives the metafile code typed reads at byte offsets, assembled byte by byte so that neither
 * alignment nor the host's byte order matters. Reads go through one range check, which throws
 * instead of returning a partial value. The bytes are only viewed, so their owner must outlive the
 * reader and its slices.
 */
#pragma once

// Bounds-checked little-endian reads of metafile records.

#include <QByteArrayView>
#include <QtGlobal>
#include <cstring>
#include <stdexcept>

namespace vx::metafile {

struct BadMetafile : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Bytes {
 public:
  explicit Bytes(QByteArrayView data) : data_(data) {}
  qsizetype size() const { return data_.size(); }
  quint8 u8(qsizetype at) const {
    need(at, 1);
    return quint8(data_[at]);
  }
  quint16 u16(qsizetype at) const {
    need(at, 2);
    // Without uchar, a signed char of 0xFF would extend its sign over the other byte.
    return quint16(uchar(data_[at]) | uchar(data_[at + 1]) << 8);
  }
  qint16 i16(qsizetype at) const { return qint16(u16(at)); }
  quint32 u32(qsizetype at) const { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; }
  qint32 i32(qsizetype at) const { return qint32(u32(at)); }
  float f32(qsizetype at) const {
    const quint32 bits = u32(at);
    float value;
    static_assert(sizeof value == sizeof bits);
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // `count` bytes from `at`, which must all be there.
  QByteArrayView slice(qsizetype at, qsizetype count) const {
    need(at, count);
    return data_.sliced(at, count);
  }
  void need(qsizetype at, qsizetype count) const {
    // Subtracting avoids the overflow that at + count could cause. With 10 bytes, at 8 and count
    // 4, 8 > 6 throws.
    if (at < 0 || count < 0 || at > data_.size() - count)
      throw BadMetafile("record runs past the end");
  }

 private:
  QByteArrayView data_;
};

}  // namespace vx::metafile
