/*
 * Turns the info structs into the byte layouts PTP defines for them. Fields follow each other
 * without tags or padding, so a receiver locates each one only by what precedes it: adding,
 * dropping or reordering a call in a chain shifts everything after it.
 */
#include "Datasets.h"

namespace vxeosbody {

namespace {
constexpr uint16_t kTypeUint8 = 0x0002;
constexpr uint16_t kTypeString = 0xFFFF;
constexpr uint8_t kGetOnly = 0;
constexpr uint8_t kFormNone = 0;
}  // namespace

Bytes packDeviceInfo(const DeviceInfo& info) {
  ByteWriter w;
  w.u16(info.standardVersion)
      .u32(info.vendorExtensionId)
      .u16(info.vendorExtensionVersion)
      .ptpString(info.vendorExtensionDesc)
      .u16(info.functionalMode)
      .u16Array(info.operations)
      .u16Array(info.events)
      .u16Array(info.properties)
      .u16Array(info.captureFormats)
      .u16Array(info.imageFormats)
      .ptpString(info.manufacturer)
      .ptpString(info.model)
      .ptpString(info.deviceVersion)
      .ptpString(info.serialNumber);
  return w.take();
}

Bytes packStorageInfo(const StorageInfo& info) {
  ByteWriter w;
  w.u16(info.storageType)
      .u16(info.filesystemType)
      .u16(info.accessCapability)
      .u64(info.maxCapacity)
      .u64(info.freeBytes)
      .u32(info.freeImages)
      .ptpString(info.description)
      .ptpString(info.volumeLabel);
  return w.take();
}

Bytes packObjectInfo(const ObjectInfo& info) {
  constexpr uint16_t kGenericFolder = 0x0001;
  ByteWriter w;
  // Thumbnail format, size, width and height are all zero. The bit depth is 24 only when a width
  // is known. The capture date fills both the capture and the modification date, and the empty
  // string at the end is the keywords field, a single zero byte.
  w.u32(info.storageId)
      .u16(info.format)
      .u16(0)  // protection status: none
      .u32(info.compressedSize)
      .u16(0)  // thumb format: none
      .u32(0)
      .u32(0)
      .u32(0)
      .u32(info.imageWidth)
      .u32(info.imageHeight)
      .u32(info.imageWidth ? 24 : 0)
      .u32(info.parent)
      .u16(info.association ? kGenericFolder : 0)
      .u32(0)  // association description
      .u32(0)  // sequence number
      .ptpString(info.filename)
      .ptpString(info.captureDate)
      .ptpString(info.captureDate)
      .ptpString("");
  return w.take();
}

Bytes packReadOnlyUint8PropDesc(uint16_t code, uint8_t value) {
  ByteWriter w;
  // The value goes out twice, as the factory default and as the current value. The whole dataset
  // is 8 bytes.
  w.u16(code).u16(kTypeUint8).u8(kGetOnly).u8(value).u8(value).u8(kFormNone);
  return w.take();
}

Bytes packReadOnlyStringPropDesc(uint16_t code, const std::string& value) {
  ByteWriter w;
  // Both copies carry their own length, so the size varies: 8 bytes for an empty value, 16 for
  // "1".
  w.u16(code).u16(kTypeString).u8(kGetOnly).ptpString(value).ptpString(value).u8(kFormNone);
  return w.take();
}

}  // namespace vxeosbody
