// The PTP datasets the body sends: device info, storage info, object info
// and the standard property description.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Bytes.h"

namespace vxeosbody {

struct DeviceInfo {
  uint16_t standardVersion = 100;
  uint32_t vendorExtensionId = 0;
  uint16_t vendorExtensionVersion = 100;
  std::string vendorExtensionDesc;
  uint16_t functionalMode = 0;
  std::vector<uint16_t> operations;
  std::vector<uint16_t> events;
  std::vector<uint16_t> properties;
  std::vector<uint16_t> captureFormats;
  std::vector<uint16_t> imageFormats;
  std::string manufacturer;
  std::string model;
  std::string deviceVersion;
  std::string serialNumber;
};

struct StorageInfo {
  uint16_t storageType = 4;     // removable RAM (a memory card)
  uint16_t filesystemType = 2;  // generic hierarchical
  uint16_t accessCapability = 0;
  uint64_t maxCapacity = 0;
  uint64_t freeBytes = 0;
  uint32_t freeImages = 0;
  std::string description;
  std::string volumeLabel;
};

struct ObjectInfo {
  uint32_t storageId = 0;
  uint16_t format = 0;
  uint32_t compressedSize = 0;
  uint32_t imageWidth = 0;
  uint32_t imageHeight = 0;
  uint32_t parent = 0;
  bool association = false;
  std::string filename;
  std::string captureDate;  // "YYYYMMDDThhmmss"
};

Bytes packDeviceInfo(const DeviceInfo& info);
Bytes packStorageInfo(const StorageInfo& info);
Bytes packObjectInfo(const ObjectInfo& info);
// A GetDevicePropDesc dataset of a read-only property without a form.
Bytes packReadOnlyUint8PropDesc(uint16_t code, uint8_t value);
Bytes packReadOnlyStringPropDesc(uint16_t code, const std::string& value);

}  // namespace vxeosbody
