// The memory card: folders and files read from a directory at start-up
// (served byte for byte), plus the pictures the body takes. Folders are PTP
// associations; handles are unique for the body's lifetime.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Bytes.h"

namespace vxeosbody {

struct CardObject {
  uint32_t handle = 0;
  uint32_t parent = 0;  // 0 = the card's root
  bool folder = false;
  uint16_t format = 0;
  std::string name;
  std::string date;  // "YYYYMMDDThhmmss"
  int64_t time = 0;  // the same as seconds since the epoch
  Bytes data;
};

// The object format a file name stands for (JPEG, CR2, CR3, MOV, ... or undefined).
uint16_t formatForName(const std::string& name);
// A time as PTP datasets write it: "YYYYMMDDThhmmss" (UTC).
std::string ptpDate(int64_t time);

class Card {
 public:
  static constexpr uint32_t kStorageId = 0x00020001;
  static constexpr uint32_t kRootParent = 0xFFFFFFFF;  // GetObjectHandles: objects in the root

  // Reads every file and folder under `dir`; throws std::runtime_error when it cannot.
  void load(const std::filesystem::path& dir);

  const CardObject* find(uint32_t handle) const;
  // GetObjectHandles: parent 0 = all objects, kRootParent = those in the root; format 0 = any.
  std::vector<uint32_t> handles(uint16_t format, uint32_t parent) const;
  // Stores a new picture in DCIM/100CANON (created when missing) under the next IMG_nnnn name.
  const CardObject& addPicture(Bytes data, const std::string& extension, int64_t time);
  bool remove(uint32_t handle);
  uint64_t bytesUsed() const;
  uint32_t nextHandle() { return nextHandle_++; }

 private:
  uint32_t folder(uint32_t parent, const std::string& name);
  std::string nextPictureName(uint32_t folderHandle, const std::string& extension) const;
  std::map<uint32_t, CardObject> objects_;
  uint32_t nextHandle_ = 0x90000001;
};

}  // namespace vxeosbody
