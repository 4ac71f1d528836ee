/*
 * Keeps a whole directory tree in memory as a flat map from handle to object, in which folders and
 * files differ only by a flag and the tree exists through parent handles. Loading fills the map
 * from disk; pictures added later join the same map and take handles from the same counter, so
 * handles rise in order of creation. Lookups, listings and the byte count read only the map, and
 * removals never touch the files on disk.
 */
#include "Card.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "PtpCodes.h"

namespace vxeosbody {

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

int64_t fileTime(const std::filesystem::path& path) {
  struct stat status {};
  // A path whose status cannot be read gets time 0, which ptpDate() turns into 19700101T000000.
  return ::stat(path.c_str(), &status) == 0 ? status.st_mtime : 0;
}

Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot be read");
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::string ptpDate(int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &parts);
  return text;
}

uint16_t formatForName(const std::string& name) {
  const std::string ext = lower(std::filesystem::path(name).extension().string());
  if (ext == ".jpg" || ext == ".jpeg") return ofc::kExifJpeg;
  if (ext == ".cr2") return ofc::kCanonCr2;
  if (ext == ".cr3") return ofc::kCanonCr3;
  if (ext == ".mov" || ext == ".mp4") return ofc::kMov;
  if (ext == ".tif" || ext == ".tiff") return ofc::kTiff;
  if (ext == ".txt") return ofc::kText;
  return ofc::kUndefined;
}

void Card::load(const std::filesystem::path& dir) {
  if (!std::filesystem::is_directory(dir))
    throw std::runtime_error(dir.string() + ": not a directory");
  // Sorted, so handles follow the names as a camera numbers its files.
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    entries.push_back(entry.path());
  std::sort(entries.begin(), entries.end());
  std::map<std::filesystem::path, uint32_t> folders;
  // Sorting puts a folder ahead of its contents, so its handle is already in the folders map when
  // its children look it up. Entries directly under dir find no parent there and get 0, the root.
  for (const auto& path : entries) {
    const auto parentIt = folders.find(path.parent_path());
    CardObject object;
    object.handle = nextHandle();
    object.parent = parentIt == folders.end() ? 0 : parentIt->second;
    object.name = path.filename().string();
    object.time = fileTime(path);
    object.date = ptpDate(object.time);
    if (std::filesystem::is_directory(path)) {
      object.folder = true;
      object.format = ofc::kAssociation;
      folders[path] = object.handle;
    } else if (std::filesystem::is_regular_file(path)) {
      object.format = formatForName(object.name);
      object.data = readFile(path);
    } else {
      // Neither a folder nor a regular file: the entry is dropped, but its handle is already used
      // up, which leaves a gap in the numbering.
      continue;
    }
    objects_[object.handle] = std::move(object);
  }
}

const CardObject* Card::find(uint32_t handle) const {
  const auto it = objects_.find(handle);
  return it == objects_.end() ? nullptr : &it->second;
}

std::vector<uint32_t> Card::handles(uint16_t format, uint32_t parent) const {
  std::vector<uint32_t> result;
  for (const auto& [handle, object] : objects_) {
    if (format != 0 && object.format != format) continue;
    // Objects in the root store parent 0, yet 0 as an argument passes both parent tests and lists
    // the whole card. Hence the separate value for asking about the root alone.
    if (parent == kRootParent && object.parent != 0) continue;
    if (parent != 0 && parent != kRootParent && object.parent != parent) continue;
    result.push_back(handle);
  }
  return result;
}

// Returns the existing folder of that name under the parent, or creates it, so repeated calls give
// the same handle while the folder exists.
uint32_t Card::folder(uint32_t parent, const std::string& name) {
  for (const auto& [handle, object] : objects_)
    if (object.folder && object.parent == parent && object.name == name) return handle;
  CardObject created;
  created.handle = nextHandle();
  created.parent = parent;
  created.folder = true;
  created.format = ofc::kAssociation;
  created.name = name;
  const uint32_t handle = created.handle;
  objects_[handle] = std::move(created);
  return handle;
}

std::string Card::nextPictureName(uint32_t folderHandle, const std::string& extension) const {
  int highest = 0;
  for (const auto& [handle, object] : objects_) {
    int number = 0;
    // The extension is not compared, so a number used by a CR2 file also counts when a JPG is
    // named. With IMG_0007.CR2 and IMG_0041.JPG in the folder, the next name has number 0042.
    if (object.parent == folderHandle && std::sscanf(object.name.c_str(), "IMG_%4d", &number) == 1)
      highest = std::max(highest, number);
  }
  char name[32];
  std::snprintf(name, sizeof name, "IMG_%04d.%s", highest % 9999 + 1, extension.c_str());
  return name;
}

const CardObject& Card::addPicture(Bytes data, const std::string& extension, int64_t time) {
  // The folders take their handles before the picture does. On an empty card DCIM becomes
  // 0x90000001, 100CANON 0x90000002 and the picture 0x90000003.
  const uint32_t parent = folder(folder(0, "DCIM"), "100CANON");
  CardObject picture;
  picture.handle = nextHandle();
  picture.parent = parent;
  picture.name = nextPictureName(parent, extension);
  picture.format = formatForName(picture.name);
  picture.time = time;
  picture.date = ptpDate(time);
  picture.data = std::move(data);
  const uint32_t handle = picture.handle;
  objects_[handle] = std::move(picture);
  // The reference stays valid while other objects come and go, because std::map does not move its
  // elements; it ends when this picture is removed.
  return objects_[handle];
}

bool Card::remove(uint32_t handle) {
  const auto it = objects_.find(handle);
  if (it == objects_.end()) return false;
  if (it->second.folder)
    for (uint32_t child : handles(0, handle)) remove(child);
  objects_.erase(handle);
  return true;
}

uint64_t Card::bytesUsed() const {
  uint64_t used = 0;
  for (const auto& [handle, object] : objects_) used += object.data.size();
  return used;
}

}  // namespace vxeosbody
