// Little-endian byte packing for PTP/IP packets and PTP datasets: integers,
// arrays with a 32-bit count and PTP strings (8-bit length in characters,
// UCS-2 little endian, terminating zero included).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vxeosbody {

using Bytes = std::vector<uint8_t>;

class ByteWriter {
 public:
  ByteWriter& u8(uint8_t v);
  ByteWriter& u16(uint16_t v);
  ByteWriter& u32(uint32_t v);
  ByteWriter& u64(uint64_t v);
  ByteWriter& raw(std::span<const uint8_t> data);
  // A NUL-terminated 8-bit string, as EOS event records carry them.
  ByteWriter& cstring(std::string_view text);
  // A PTP string; an empty text is the single length byte 0.
  ByteWriter& ptpString(std::string_view text);
  ByteWriter& u16Array(std::span<const uint16_t> values);
  ByteWriter& u32Array(std::span<const uint32_t> values);
  // Overwrites four bytes at `offset` (a length field written before its content).
  void patchU32(size_t offset, uint32_t v);

  size_t size() const { return bytes_.size(); }
  const Bytes& bytes() const { return bytes_; }
  Bytes take() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

// Reads from a byte span; reading past the end yields zeros and clears ok().
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}
  uint8_t u8();
  uint16_t u16();
  uint32_t u32();
  uint64_t u64();
  // UCS-2 little-endian characters up to a zero character (or the end).
  std::string ucs2UntilZero();
  std::string cstring();
  void skip(size_t n);
  size_t remaining() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
  size_t position() const { return pos_; }
  bool ok() const { return ok_; }

 private:
  bool need(size_t n);
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace vxeosbody
