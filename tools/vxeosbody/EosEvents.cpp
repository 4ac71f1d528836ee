/*
 * Builds the byte records a host collects through GetEvent. The reporting methods pack their
 * arguments into a ByteWriter and hand it to push(), which adds the size and type words and stores
 * the finished record. drain() joins the stored records in the order they were queued, empties the
 * queue and adds the end marker. The image format functions convert between a 16-bit value and a
 * longer entry form, which property records also use.
 */
#include "EosEvents.h"

#include "PtpCodes.h"

namespace vxeosbody {

namespace {

constexpr uint32_t kImageEntrySize = 0x10;
constexpr uint32_t kJpegType = 1;
constexpr uint32_t kRawType = 6;
constexpr uint32_t kRawFlag = 8;
constexpr uint32_t kEnumerationForm = 3;
constexpr uint16_t kOlcFocusInfo = 0x0100;

// The size nibble skips 0xd in the condensed form (the S1/S2/S3 sizes follow Small).
uint32_t packedSize(uint32_t nibble) { return nibble >= 0xd ? nibble + 1 : nibble; }

// Bit 3 of the compression nibble selects raw; it travels as the entry type and is stripped from
// the compression word, so nibble 0xC gives type 6 and compression 4.
void packImageEntry(ByteWriter& w, uint32_t sizeNibble, uint32_t compressionNibble) {
  w.u32(kImageEntrySize)
      .u32(compressionNibble & kRawFlag ? kRawType : kJpegType)
      .u32(packedSize(sizeNibble))
      .u32(compressionNibble & ~kRawFlag);
}

bool isImageFormat(const Property& p) { return p.type == PropType::ImageFormat; }

void packValue(ByteWriter& w, const Property& p, uint32_t value) {
  if (isImageFormat(p))
    packImageFormat(w, static_cast<uint16_t>(value));
  else
    w.u32(value);  // every numeric EOS value takes four bytes, whatever its type
}

}  // namespace

// The high byte describes the first image and the low byte an optional second, zero meaning none.
// 0x0C03 gives a count of 2, a raw entry with size 0 and compression 4, then a JPEG entry with
// size 0 and compression 3.
void packImageFormat(ByteWriter& w, uint16_t value) {
  const bool two = (value & 0xFF) != 0;
  w.u32(two ? 2 : 1);
  packImageEntry(w, (value >> 12) & 0xF, (value >> 8) & 0xF);
  if (two) packImageEntry(w, (value >> 4) & 0xF, value & 0xF);
}

std::optional<uint16_t> unpackImageFormat(ByteReader& r) {
  const uint32_t count = r.u32();
  if (count != 1 && count != 2) return std::nullopt;
  uint16_t value = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (r.u32() != kImageEntrySize) return std::nullopt;
    const uint32_t type = r.u32();
    uint32_t size = r.u32();
    const uint32_t compression = r.u32() | (type == kRawType ? kRawFlag : 0);
    // Undoes packedSize(): 0xe becomes 0xd again, while sizes up to 0xc stay as they are.
    if (size >= 0xe) --size;
    const int shift = i == 0 ? 8 : 0;
    value |= static_cast<uint16_t>(((size & 0xF) << (shift + 4)) | ((compression & 0xF) << shift));
  }
  if (!r.ok()) return std::nullopt;
  return value;
}

void EventQueue::push(uint32_t type, ByteWriter content) {
  ByteWriter record;
  // The size word counts its own header, so empty content gives 8, and a four-byte value after a
  // four-byte code gives 16.
  record.u32(static_cast<uint32_t>(content.size() + 8)).u32(type).raw(content.bytes());
  records_.push_back(record.take());
}

void EventQueue::propertyValue(const Property& p) {
  ByteWriter w;
  w.u32(p.code);
  if (p.type == PropType::String)
    w.cstring(p.text);
  else
    packValue(w, p, p.value);
  push(eosevent::kPropValueChanged, std::move(w));
}

void EventQueue::allowedValues(const Property& p) {
  if (p.allowed.empty()) return;
  ByteWriter w;
  w.u32(p.code).u32(kEnumerationForm).u32(static_cast<uint32_t>(p.allowed.size()));
  for (uint32_t v : p.allowed) packValue(w, p, v);
  push(eosevent::kAvailListChanged, std::move(w));
}

void EventQueue::objectAdded(const CardObject& object, uint32_t storageId) {
  ByteWriter w;
  w.u32(object.handle)
      .u32(storageId)
      .u16(object.format)
      .u16(0)
      .u32(0)
      .u32(0)
      .u32(static_cast<uint32_t>(object.data.size()))
      .u32(object.parent)
      .u32(0)
      .cstring(object.name);
  push(eosevent::kObjectAddedEx, std::move(w));
}

void EventQueue::requestTransfer(const CardObject& object) {
  ByteWriter w;
  w.u32(object.handle)
      .u16(object.format)
      .u16(0)
      .u32(0)
      .u32(static_cast<uint32_t>(object.data.size()))
      .u32(0)
      .cstring(object.name);
  push(eosevent::kRequestObjectTransfer, std::move(w));
}

void EventQueue::objectRemoved(uint32_t handle) {
  ByteWriter w;
  w.u32(handle);
  push(eosevent::kObjectRemoved, std::move(w));
}

void EventQueue::cameraStatus(uint32_t status) {
  ByteWriter w;
  w.u32(status);
  push(eosevent::kCameraStatusChanged, std::move(w));
}

void EventQueue::focusResult(bool focused) {
  // Six bytes of focus information; the fifth reads 0x01 when focused and 0x20 when not.
  constexpr uint32_t kBlobHeader = 8;
  ByteWriter w;
  // The leading size counts itself, the two 16-bit words and the six bytes: 4 + 2 + 2 + 6 = 14.
  w.u32(kBlobHeader + 6).u16(kOlcFocusInfo).u16(0);
  const uint8_t info[6] = {0, 0, 0, 0, static_cast<uint8_t>(focused ? 0x01 : 0x20), 0};
  w.raw(info);
  push(eosevent::kOLCInfoChanged, std::move(w));
}

void EventQueue::willSoonShutdown() { push(eosevent::kWillSoonShutdown, ByteWriter()); }

Bytes EventQueue::drain() {
  ByteWriter all;
  for (const Bytes& record : records_) all.raw(record);
  records_.clear();
  // With nothing queued the result is still this 8-byte marker.
  all.u32(8).u32(0);
  return all.take();
}

}  // namespace vxeosbody
