// The camera's storages, folders and files through libgphoto2's folder calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Device.h"
#include "EdsSimTypes.h"
#include "SdkObjects.h"

namespace gp2 {

struct Storage {
  std::string basedir;
  std::string label;
  uint64_t totalBytes = 0;
  uint64_t freeBytes = 0;
  bool writable = true;
};

// The storages the camera reports; a driver that reports none has one at "/".
EdsError storagesOf(Device& device, std::vector<Storage>& out);

struct Entry {
  std::string name;
  bool folder = false;
};

// The folders, then the files, of a folder.
EdsError entriesOf(Device& device, const std::string& folder, std::vector<Entry>& out);

// Size, time and permissions of a file item.
EdsError readFileInfo(ItemObject& item);

// The folder above a path ("/" above "/DCIM").
std::string parentFolder(const std::string& path);
std::string lastName(const std::string& path);

// The vendor's object format of a file name: JPEG, CR2, CR3, movie, other.
uint32_t formatOfName(const std::string& name);

}  // namespace gp2
