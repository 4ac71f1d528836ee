/*
 * Encodes and decodes values one byte at a time, low byte first, so the result does not depend on
 * the host's byte order. ByteWriter appends to one growing buffer and returns itself, which makes
 * the order of chained calls the layout of the data. ByteReader moves a position through a span it
 * does not own, so the underlying bytes must outlive it.
 */
#include "Bytes.h"

#include <algorithm>

namespace vxeosbody {

ByteWriter& ByteWriter::u8(uint8_t v) {
  bytes_.push_back(v);
  return *this;
}

ByteWriter& ByteWriter::u16(uint16_t v) {
  bytes_.push_back(static_cast<uint8_t>(v));
  bytes_.push_back(static_cast<uint8_t>(v >> 8));
  return *this;
}

ByteWriter& ByteWriter::u32(uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(v >> shift));
  return *this;
}

ByteWriter& ByteWriter::u64(uint64_t v) {
  for (int shift = 0; shift < 64; shift += 8) bytes_.push_back(static_cast<uint8_t>(v >> shift));
  return *this;
}

ByteWriter& ByteWriter::raw(std::span<const uint8_t> data) {
  bytes_.insert(bytes_.end(), data.begin(), data.end());
  return *this;
}

ByteWriter& ByteWriter::cstring(std::string_view text) {
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  bytes_.push_back(0);
  return *this;
}

ByteWriter& ByteWriter::ptpString(std::string_view text) {
  if (text.empty()) return u8(0);
  // A PTP string holds at most 254 characters and its terminator.
  const size_t chars = std::min<size_t>(text.size(), 254);
  // The count includes the terminator: "abc" writes 4, then three characters and a zero, 9 bytes
  // in all. At the limit of 254 characters it is 255, the most one byte can hold.
  u8(static_cast<uint8_t>(chars + 1));
  for (size_t i = 0; i < chars; ++i) u16(static_cast<unsigned char>(text[i]));
  return u16(0);
}

ByteWriter& ByteWriter::u16Array(std::span<const uint16_t> values) {
  u32(static_cast<uint32_t>(values.size()));
  for (uint16_t v : values) u16(v);
  return *this;
}

ByteWriter& ByteWriter::u32Array(std::span<const uint32_t> values) {
  u32(static_cast<uint32_t>(values.size()));
  for (uint32_t v : values) u32(v);
  return *this;
}

void ByteWriter::patchU32(size_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.at(offset + i) = static_cast<uint8_t>(v >> (8 * i));
}

bool ByteReader::need(size_t n) {
  if (remaining() >= n) return true;
  ok_ = false;
  // Jumping to the end makes later reads fail too. With 3 bytes left, u32() returns 0, and a
  // following u8() also returns 0 instead of picking up a leftover byte.
  pos_ = data_.size();
  return false;
}

uint8_t ByteReader::u8() { return need(1) ? data_[pos_++] : 0; }

uint16_t ByteReader::u16() {
  if (!need(2)) return 0;
  const uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

uint32_t ByteReader::u32() {
  if (!need(4)) return 0;
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | data_[pos_ + i];
  pos_ += 4;
  return v;
}

uint64_t ByteReader::u64() {
  // The low half is read in its own statement because the operands of | have no fixed evaluation
  // order.
  const uint64_t low = u32();
  return low | (static_cast<uint64_t>(u32()) << 32);
}

std::string ByteReader::ucs2UntilZero() {
  std::string text;
  // A text that ends without a zero character leaves ok() true, and an odd last byte stays unread.
  while (remaining() >= 2) {
    const uint16_t c = u16();
    if (c == 0) break;
    text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  return text;
}

std::string ByteReader::cstring() {
  std::string text;
  while (remaining() > 0) {
    const char c = static_cast<char>(u8());
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

void ByteReader::skip(size_t n) {
  if (need(n)) pos_ += n;
}

}  // namespace vxeosbody
