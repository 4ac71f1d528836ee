// Exports: volumes and directory items (card entries and pictures just taken).
#include <cstring>

#include <gphoto2/gphoto2-camera.h>
#include <gphoto2/gphoto2-result.h>

#include "Call.h"
#include "Card.h"
#include "Driver.h"
#include "Journal.h"
#include "Transfer.h"

using namespace gp2;
using namespace eds;

namespace {

// The common entry of the calls on a directory item. It resolves the handle and refuses a camera
// that is gone or has no session, so work can pass the session straight to the driver. Arguments
// that only one call has are added to the journal line inside its work.
template <class Work>
EdsError onItem(const char* name, EdsBaseRef ref, Work&& work) {
  return guarded(name, [&](Call& c) -> EdsError {
    c.ref(ref);
    if (auto r = c.refusal()) return *r;
    auto item = c.get<ItemObject>(ref);
    if (!item) return kErrInvalidHandle;
    if (!item->device->connected) return kErrDisconnected;
    if (!item->device->session) return kErrSessionNotOpen;
    return work(c, *item);
  });
}

EdsError fillInfo(ItemObject& item, EdsDirectoryItemInfo& info) {
  // Info is read from the camera only when still missing; folders need none. If reading fails, the
  // client's struct is left as it was.
  if (!item.isFolder && !item.sizeKnown) {
    if (EdsError r = readFileInfo(item)) return r;
  }
  // Zeroing first matters for the name as well: strncpy copies one byte less than the field holds
  // and adds no terminator to a name that fills it, so the last byte must already be 0.
  info = EdsDirectoryItemInfo{};
  info.size = static_cast<uint32_t>(item.size);
  info.isFolder = item.isFolder ? 1 : 0;
  std::strncpy(info.fileName, item.name.c_str(), sizeof info.fileName - 1);
  info.format = item.isFolder ? 0 : formatOfName(item.name);
  info.dateTime = item.dateTime;
  return kOk;
}

// Shared by EdsDeleteDirectoryItem and EdsDownloadComplete. It does not look at deletable or
// isFolder; the callers decide whether the file may go.
EdsError deleteFile(ItemObject& item) {
  return deviceResult(*item.device,
                      driver("gp_camera_file_delete(" + item.folder + ", " + item.name + ")",
                             gp_camera_file_delete(item.device->session, item.folder.c_str(),
                                                   item.name.c_str(), lib().context)));
}

// A file the driver makes no thumbnail of has none (the reason is in the
// journal); a camera that is gone or busy says so.
EdsError thumbnailRefusal(EdsError r) {
  // These codes tell the client something about the camera and pass unchanged. Others are folded
  // into one: kErrFileNotFound, for example, comes out as kErrNotSupported.
  const bool telling = r == kErrDisconnected || r == kErrDeviceBusy || r == 0xC4;
  return telling ? r : kErrNotSupported;
}

}  // namespace

EDS_EXPORT EdsError EdsGetVolumeInfo(EdsBaseRef volume, EdsVolumeInfo* outInfo) {
  return guarded("EdsGetVolumeInfo", [&](Call& c) -> EdsError {
    c.ref(volume);
    if (auto r = c.refusal()) return *r;
    if (!outInfo) return kErrInvalidPointer;
    auto v = c.get<VolumeObject>(volume);
    if (!v) return kErrInvalidHandle;
    if (!v->device->connected) return kErrDisconnected;
    if (!v->device->session) return kErrSessionNotOpen;
    std::vector<Storage> storages;
    // The handle keeps only the storage's base folder, so the storages are asked for again and the
    // one with that folder is used. This way the free space is not a value from when the handle
    // was made.
    if (EdsError r = storagesOf(*v->device, storages)) return r;
    for (const Storage& s : storages) {
      if (s.basedir != v->basedir) continue;
      *outInfo = EdsVolumeInfo{};
      outInfo->kind = 2;
      outInfo->access = s.writable ? 2 : 0;
      outInfo->totalBytes = s.totalBytes;
      outInfo->freeBytes = s.freeBytes;
      std::strncpy(outInfo->label, s.label.c_str(), sizeof outInfo->label - 1);
      c.out = quoted(outInfo->label) + ", " + std::to_string(s.totalBytes) + ", " +
              std::to_string(s.freeBytes);
      return kOk;
    }
    // Reached when no storage has this base folder any more, for instance after the card was taken
    // out.
    return kErrDirNotFound;
  });
}

// libgphoto2 has no call that formats a card.
EDS_EXPORT EdsError EdsFormatVolume(EdsBaseRef volume) {
  return guarded("EdsFormatVolume", [&](Call& c) -> EdsError {
    c.ref(volume);
    if (auto r = c.refusal()) return *r;
    // A wrong handle is still told apart from a volume that cannot be formatted.
    return c.get<VolumeObject>(volume) ? kErrNotSupported : kErrInvalidHandle;
  });
}

EDS_EXPORT EdsError EdsGetDirectoryItemInfo(EdsBaseRef ref, EdsDirectoryItemInfo* outInfo) {
  return onItem("EdsGetDirectoryItemInfo", ref, [&](Call& c, ItemObject& item) -> EdsError {
    if (!outInfo) return kErrInvalidPointer;
    if (EdsError r = fillInfo(item, *outInfo)) return r;
    c.out = quoted(outInfo->fileName) + ", " + std::to_string(outInfo->size);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsDeleteDirectoryItem(EdsBaseRef ref) {
  return onItem("EdsDeleteDirectoryItem", ref, [&](Call&, ItemObject& item) -> EdsError {
    if (item.isFolder) return kErrNotSupported;
    // The check below relies on deletable, so missing info is read first. A failed read is not
    // returned; the flag as it then stands and the driver's own answer decide.
    if (!item.sizeKnown) readFileInfo(item);
    if (!item.deletable) return kErrFilePermission;
    return deleteFile(item);
  });
}

EDS_EXPORT EdsError EdsDownload(EdsBaseRef ref, uint32_t readSize, EdsBaseRef destStream) {
  return onItem("EdsDownload", ref, [&](Call& c, ItemObject& item) -> EdsError {
    c.dec(readSize).ref(destStream);
    auto stream = c.get<Stream>(destStream);
    if (!stream) return kErrInvalidHandle;
    if (item.isFolder) return kErrInvalidParameter;
    // The file is fetched whole, so a known size has to be matched exactly: for 5000 bytes, a
    // readSize of 4096 is refused.
    if (item.sizeKnown && readSize != item.size) return kErrInvalidLength;
    std::vector<uint8_t> bytes;
    if (EdsError r = fetchFile(item, GP_FILE_TYPE_NORMAL, bytes)) return r;
    // With a known size, the client never gets more than it asked for. With an unknown size,
    // readSize could not be checked, and cutting the file to it might lose data, so all of it is
    // written.
    if (bytes.size() > readSize && item.sizeKnown) bytes.resize(readSize);
    return writeWithProgress(c, *stream, bytes);
  });
}

EDS_EXPORT EdsError EdsDownloadCancel(EdsBaseRef ref) {
  // Changes nothing; beyond the checks of onItem, it simply reports success.
  return onItem("EdsDownloadCancel", ref, [&](Call&, ItemObject&) -> EdsError { return kOk; });
}

// A picture taken to the computer leaves the camera's memory once its transfer ends.
EDS_EXPORT EdsError EdsDownloadComplete(EdsBaseRef ref) {
  return onItem("EdsDownloadComplete", ref, [&](Call&, ItemObject& item) -> EdsError {
    // Pictures on the card stay where they are; for them this call has no effect.
    if (!item.inCameraMemory) return kOk;
    // Cleared before the delete, so a second call returns kOk without asking the camera again,
    // even if the first delete failed.
    item.inCameraMemory = false;
    const EdsError r = deleteFile(item);
    // A file that is already gone is the outcome wanted here, so it counts as success.
    return r == kErrFileNotFound ? kOk : r;
  });
}

EDS_EXPORT EdsError EdsDownloadThumbnail(EdsBaseRef ref, EdsBaseRef destStream) {
  return onItem("EdsDownloadThumbnail", ref, [&](Call& c, ItemObject& item) -> EdsError {
    c.ref(destStream);
    auto stream = c.get<Stream>(destStream);
    if (!stream) return kErrInvalidHandle;
    if (item.isFolder) return kErrInvalidParameter;
    std::vector<uint8_t> bytes;
    const EdsError r = fetchFile(item, GP_FILE_TYPE_PREVIEW, bytes);
    // Nothing has been written to the stream at this point, so a refusal leaves it untouched.
    if (r != kOk) return thumbnailRefusal(r);
    return stream->writeAll(bytes);
  });
}

EDS_EXPORT EdsError EdsGetAttribute(EdsBaseRef ref, uint32_t* outAttribute) {
  return onItem("EdsGetAttribute", ref, [&](Call& c, ItemObject& item) -> EdsError {
    if (!outAttribute) return kErrInvalidPointer;
    // As in fillInfo, a file's info is read once when missing, while a folder is judged by the
    // flag it already has.
    if (!item.isFolder && !item.sizeKnown) {
      if (EdsError r = readFileInfo(item)) return r;
    }
    *outAttribute = item.deletable ? kAttributeArchive : kAttributeReadOnly;
    c.out = hex32(*outAttribute);
    return kOk;
  });
}

// libgphoto2 sets no attributes through its file calls.
EDS_EXPORT EdsError EdsSetAttribute(EdsBaseRef ref, uint32_t attribute) {
  return onItem("EdsSetAttribute", ref, [&](Call& c, ItemObject&) -> EdsError {
    c.hex(attribute);
    return kErrNotSupported;
  });
}
