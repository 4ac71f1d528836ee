/*
 * Turns libgphoto2's answers about storages, folders and files into this library's structures and
 * error codes. Requests to the camera run on device.session, which must be open beforehand, and
 * pass through driver(); failures become an EdsError through deviceResult. Results are appended to
 * the caller's vector or written into the given item, so earlier contents remain. The path and
 * file name functions work on text alone.
 */
#include "Card.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <gphoto2/gphoto2-camera.h>
#include <gphoto2/gphoto2-list.h>
#include <gphoto2/gphoto2-result.h>

#include "Driver.h"
#include "Library.h"

namespace gp2 {

namespace {

constexpr uint32_t kFormatJpeg = 0x3801;
constexpr uint32_t kFormatCr2 = 0xB103;
constexpr uint32_t kFormatCr3 = 0xB108;
constexpr uint32_t kFormatMovie = 0xB104;
constexpr uint32_t kFormatOther = 0x3000;

std::string upper(std::string text) {
  // The unsigned char parameter matters: std::toupper is undefined for negative char values other
  // than EOF.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// A member of info is valid only if its bit in fields is set. Without the bits the storage keeps
// its defaults: base "/", sizes 0 and writable. The description serves only when the label is
// empty.
Storage storageFrom(const CameraStorageInformation& info) {
  Storage s;
  s.basedir = (info.fields & GP_STORAGEINFO_BASE) ? info.basedir : "/";
  if (info.fields & GP_STORAGEINFO_LABEL) s.label = info.label;
  if (s.label.empty() && (info.fields & GP_STORAGEINFO_DESCRIPTION)) s.label = info.description;
  if (info.fields & GP_STORAGEINFO_MAXCAPACITY) s.totalBytes = info.capacitykbytes * 1024;
  if (info.fields & GP_STORAGEINFO_FREESPACEKBYTES) s.freeBytes = info.freekbytes * 1024;
  if (info.fields & GP_STORAGEINFO_ACCESS) s.writable = info.access == GP_STORAGEINFO_AC_READWRITE;
  return s;
}

int listNames(Device& device, const std::string& folder, bool folders, std::vector<Entry>& out) {
  CameraList* list = nullptr;
  int r = gp_list_new(&list);
  if (r < GP_OK) return r;
  const std::string call =
      std::string(folders ? "gp_camera_folder_list_folders(" : "gp_camera_folder_list_files(") +
      folder + ")";
  r = driver(
      call, folders
                ? gp_camera_folder_list_folders(device.session, folder.c_str(), list, lib().context)
                : gp_camera_folder_list_files(device.session, folder.c_str(), list, lib().context));
  // A failed call counts as no names, so both outcomes reach gp_list_free. The names belong to the
  // list and are copied into the entries before it is freed.
  const int count = r >= GP_OK ? gp_list_count(list) : 0;
  for (int i = 0; i < count; ++i) {
    const char* name = nullptr;
    if (gp_list_get_name(list, i, &name) >= GP_OK && name) out.push_back({name, folders});
  }
  gp_list_free(list);
  return r;
}

}  // namespace

EdsError storagesOf(Device& device, std::vector<Storage>& out) {
  CameraStorageInformation* infos = nullptr;
  int count = 0;
  const int r = driver("gp_camera_get_storageinfo()",
                       gp_camera_get_storageinfo(device.session, &infos, &count, lib().context));
  // One writable storage with unknown sizes (0) lets callers browse from "/" even when the driver
  // cannot list storages.
  if (r == GP_ERROR_NOT_SUPPORTED || (r >= GP_OK && count == 0)) {
    out.push_back({"/", "", 0, 0, true});
  } else if (r < GP_OK) {
    return deviceResult(device, r);
  }
  for (int i = 0; i < count; ++i) out.push_back(storageFrom(infos[i]));
  // libgphoto2 allocates the array and leaves freeing it to the caller.
  std::free(infos);
  return eds::kOk;
}

EdsError entriesOf(Device& device, const std::string& folder, std::vector<Entry>& out) {
  int r = listNames(device, folder, true, out);
  // Files are asked for only if the folders could be listed. If this second call fails, out
  // already holds the folders.
  if (r >= GP_OK) r = listNames(device, folder, false, out);
  return deviceResult(device, r);
}

EdsError readFileInfo(ItemObject& item) {
  CameraFileInfo info{};
  const int r = driver("gp_camera_file_get_info(" + item.folder + ", " + item.name + ")",
                       gp_camera_file_get_info(item.device->session, item.folder.c_str(),
                                               item.name.c_str(), &info, lib().context));
  if (r < GP_OK) return deviceResult(*item.device, r);
  // As with storages, only flagged members are taken over. sizeKnown tells a reported size of 0
  // from a size that was not given.
  if (info.file.fields & GP_FILE_INFO_SIZE) {
    item.size = info.file.size;
    item.sizeKnown = true;
  }
  if (info.file.fields & GP_FILE_INFO_MTIME) item.dateTime = static_cast<uint32_t>(info.file.mtime);
  if (info.file.fields & GP_FILE_INFO_PERMISSIONS)
    item.deletable = (info.file.permissions & GP_FILE_PERM_DELETE) != 0;
  return eds::kOk;
}

std::string parentFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "/DCIM/100" gives "/DCIM"; "/DCIM", with its slash at 0, and a name without a slash both give
  // "/".
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string lastName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

uint32_t formatOfName(const std::string& name) {
  // Only the text after the last dot counts, in either case: "a.jpg.cr2" is a CR2, and a name
  // without a dot falls through to the other format.
  const size_t dot = name.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : upper(name.substr(dot + 1));
  if (ext == "JPG" || ext == "JPEG") return kFormatJpeg;
  if (ext == "CR2") return kFormatCr2;
  if (ext == "CR3") return kFormatCr3;
  if (ext == "MOV" || ext == "MP4") return kFormatMovie;
  return kFormatOther;
}

}  // namespace gp2
