// Exports: the memory card, directory items and downloads.
#include <chrono>
#include <cstring>
#include <thread>

#include "Call.h"

using namespace edssim;
using namespace eds;

namespace {

constexpr EdsError kErrEntryNotFound = 0x42;

// Shared checks for exports that take an item. A client can still hold a reference to a node that
// has been deleted, so finding the handle is not enough: the removed flag has to be tested too. An
// unplugged camera is reported before a removed item.
EdsError itemOf(Call& c, const void* ref, std::shared_ptr<ItemObject>& item) {
  item = c.get<ItemObject>(ref);
  if (!item) return kErrInvalidHandle;
  if (!item->cam->connected) return kErrDisconnected;
  if (item->node->removed) return kErrEntryNotFound;
  return kOk;
}

// For exports that make sense for files only. Those that accept folders as well, such as item
// information and deletion, call itemOf directly.
EdsError fileOf(Call& c, const void* ref, std::shared_ptr<ItemObject>& item) {
  if (const EdsError r = itemOf(c, ref, item)) return r;
  return item->node->folder ? kErrInvalidParameter : kOk;
}

// A file and the client's stream it goes into.
EdsError fileAndStream(Call& c, const void* ref, const void* streamRef,
                       std::shared_ptr<ItemObject>& item, std::shared_ptr<Stream>& stream) {
  if (const EdsError r = fileOf(c, ref, item)) return r;
  stream = c.get<Stream>(streamRef);
  return stream ? kOk : kErrInvalidHandle;
}

using Clock = std::chrono::steady_clock;

// A camera with a download speed hands over the first `bytes` only once the time they need
// has passed since the start; the library is unlocked meanwhile. An unplugged camera ends it.
EdsError awaitLink(Call& c, const SimCamera& cam, Clock::time_point start, uint64_t bytes) {
  // A speed of 0 means no limit: there is no wait, and the library stays locked.
  if (const uint64_t speed = cam.config().downloadBytesPerSecond) {
    // The byte count is the total since the start, not the size of one part, so late wake-ups
    // don't add up. At 2000000 bytes a second, the first 500000 bytes are due 250000 microseconds
    // after the start. Multiplying before dividing keeps the fractions of a second.
    const auto due = start + std::chrono::microseconds(bytes * 1000000 / speed);
    c.unlocked([&] {
      std::this_thread::sleep_until(due);
      return 0;
    });
  }
  // Tested after the wait, since the camera can be unplugged while the library is unlocked.
  return cam.connected ? kOk : kErrDisconnected;
}

// Writes the bytes in ten parts, with progress reports as the stream asks for them.
EdsError transfer(Call& c, const SimCamera& cam, const std::vector<uint8_t>& bytes, uint64_t size,
                  const std::shared_ptr<Stream>& stream) {
  // Taken once for the whole transfer, as each part's due time is measured from here.
  const Clock::time_point start = Clock::now();
  return writeWithProgress(c, *stream, size, [&](uint64_t from, uint64_t n) {
    // A part is written only when its last byte is due: one that starts at 200 and has 100 bytes
    // waits for the time of 300.
    if (const EdsError r = awaitLink(c, cam, start, from + n)) return r;
    uint64_t written = 0;
    const EdsError r = stream->write(n, bytes.data() + from, &written);
    // An error from the stream is passed on as it is; a write that succeeds but takes fewer bytes
    // than offered counts as a failure as well.
    return r ? r : (written == n ? kOk : kErrStreamWrite);
  });
}

}  // namespace

EDS_EXPORT EdsError EdsGetVolumeInfo(EdsBaseRef volume, EdsVolumeInfo* outInfo) {
  return guarded("EdsGetVolumeInfo", [&](Call& c) -> EdsError {
    c.ref(volume);
    if (auto b = c.blocked()) return *b;
    const auto vol = c.get<VolumeObject>(volume);
    if (!vol) return kErrInvalidHandle;
    if (!outInfo) return kErrInvalidPointer;
    if (!vol->cam->connected) return kErrDisconnected;
    const Volume& v = *vol->cam->card;
    // Clears the whole structure first, so the rest of the label behind its end is zero and not
    // leftover memory of the client.
    std::memset(outInfo, 0, sizeof *outInfo);
    outInfo->kind = 2;
    outInfo->access = 2;
    outInfo->totalBytes = v.capacity;
    outInfo->freeBytes = v.freeBytes();
    // A label too long for the field is cut to fit and still ends in a zero.
    std::snprintf(outInfo->label, sizeof outInfo->label, "%s", v.label.c_str());
    c.out = "\"" + v.label + "\"";
    return kOk;
  });
}

EDS_EXPORT EdsError EdsFormatVolume(EdsBaseRef volume) {
  return guarded("EdsFormatVolume", [&](Call& c) -> EdsError {
    c.ref(volume);
    if (auto b = c.blocked()) return *b;
    const auto vol = c.get<VolumeObject>(volume);
    if (!vol) return kErrInvalidHandle;
    if (!vol->cam->connected) return kErrDisconnected;
    return vol->cam->formatCard(c.sim);
  });
}

EDS_EXPORT EdsError EdsGetDirectoryItemInfo(EdsBaseRef item, EdsDirectoryItemInfo* outInfo) {
  return guarded("EdsGetDirectoryItemInfo", [&](Call& c) -> EdsError {
    c.ref(item);
    if (auto b = c.blocked()) return *b;
    std::shared_ptr<ItemObject> obj;
    if (const EdsError r = itemOf(c, item, obj)) return r;
    if (!outInfo) return kErrInvalidPointer;
    const CardNode& n = *obj->node;
    std::memset(outInfo, 0, sizeof *outInfo);
    // This is the length EdsDownload expects as its read size.
    outInfo->size = static_cast<uint32_t>(n.data.size());
    outInfo->isFolder = n.folder ? 1 : 0;
    std::snprintf(outInfo->fileName, sizeof outInfo->fileName, "%s", n.name.c_str());
    outInfo->format = n.format;
    outInfo->dateTime = n.time;
    c.out = "\"" + n.name + "\", " + std::to_string(outInfo->size) + (n.folder ? ", folder" : "");
    return kOk;
  });
}

EDS_EXPORT EdsError EdsDeleteDirectoryItem(EdsBaseRef item) {
  return guarded("EdsDeleteDirectoryItem", [&](Call& c) -> EdsError {
    c.ref(item);
    if (auto b = c.blocked()) return *b;
    std::shared_ptr<ItemObject> obj;
    if (const EdsError r = itemOf(c, item, obj)) return r;
    // A read-only item stays until EdsSetAttribute has cleared that bit.
    if (obj->node->attributes & kAttributeReadOnly) return kErrFilePermission;
    // Removed first and reported second, so by the time of the event the item is already gone. The
    // node object itself lives on through obj, which is why it can still be passed along.
    removeNode(*obj->node);
    c.sim.objectEvent(*obj->cam, kObjectEventItemRemoved, obj->node);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsDownload(EdsBaseRef item, uint32_t readSize, EdsBaseRef destStream) {
  return guarded("EdsDownload", [&](Call& c) -> EdsError {
    c.ref(item).dec(readSize).ref(destStream);
    if (auto b = c.blocked()) return *b;
    std::shared_ptr<ItemObject> obj;
    std::shared_ptr<Stream> stream;
    if (const EdsError r = fileAndStream(c, item, destStream, obj, stream)) return r;
    const std::vector<uint8_t> bytes = obj->node->data;  // the node may go while unlocked
    // Only whole files are handed over: for a file of 1000 bytes, both 999 and 1001 are refused.
    if (readSize != bytes.size()) return kErrInvalidLength;
    // The library may be unlocked during the transfer; obj and stream are shared owners, so both
    // objects outlast a release by another thread.
    return transfer(c, *obj->cam, bytes, readSize, stream);
  });
}

EDS_EXPORT EdsError EdsDownloadCancel(EdsBaseRef item) {
  return guarded("EdsDownloadCancel", [&](Call& c) -> EdsError {
    c.ref(item);
    if (auto b = c.blocked()) return *b;
    std::shared_ptr<ItemObject> obj;
    // Only checks the reference. EdsDownload does its whole transfer within one call and keeps no
    // state on the item that would have to be undone here.
    return fileOf(c, item, obj);
  });
}

EDS_EXPORT EdsError EdsDownloadComplete(EdsBaseRef item) {
  return guarded("EdsDownloadComplete", [&](Call& c) -> EdsError {
    c.ref(item);
    if (auto b = c.blocked()) return *b;
    std::shared_ptr<ItemObject> obj;
    // A file on the card is left as it is, so completing it twice succeeds. For a picture in
    // memory the second call gives kErrEntryNotFound, because itemOf then sees it as removed.
    if (const EdsError r = fileOf(c, item, obj)) return r;
    // A picture waiting in the camera's memory is gone once fetched.
    if (obj->node->inMemory) obj->node->removed = true;
    return kOk;
  });
}

EDS_EXPORT EdsError EdsDownloadThumbnail(EdsBaseRef item, EdsBaseRef destStream) {
  return guarded("EdsDownloadThumbnail", [&](Call& c) -> EdsError {
    c.ref(item).ref(destStream);
    if (auto b = c.blocked()) return *b;
    std::shared_ptr<ItemObject> obj;
    std::shared_ptr<Stream> stream;
    if (const EdsError r = fileAndStream(c, item, destStream, obj, stream)) return r;
    if (obj->node->thumbnail.empty()) return kErrNotSupported;
    c.out = std::to_string(obj->node->thumbnail.size()) + " bytes";
    // Written in one go, without the download speed or progress reports that apply to EdsDownload.
    return stream->writeAll(obj->node->thumbnail);
  });
}

EDS_EXPORT EdsError EdsGetAttribute(EdsBaseRef item, uint32_t* outAttribute) {
  return guarded("EdsGetAttribute", [&](Call& c) -> EdsError {
    c.ref(item);
    if (auto b = c.blocked()) return *b;
    std::shared_ptr<ItemObject> obj;
    if (const EdsError r = fileOf(c, item, obj)) return r;
    if (!outAttribute) return kErrInvalidPointer;
    *outAttribute = obj->node->attributes;
    c.out = hex32(*outAttribute);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsSetAttribute(EdsBaseRef item, uint32_t attribute) {
  return guarded("EdsSetAttribute", [&](Call& c) -> EdsError {
    c.ref(item).hex(attribute);
    if (auto b = c.blocked()) return *b;
    std::shared_ptr<ItemObject> obj;
    if (const EdsError r = fileOf(c, item, obj)) return r;
    // One unknown bit refuses the whole call, and the attributes stay as they were.
    if (attribute & ~uint32_t(kAttributeReadOnly | kAttributeHidden | kAttributeArchive))
      return kErrInvalidParameter;
    // Replaces the old attributes instead of adding to them: 0 clears them all, read-only
    // included, after which the file can be deleted.
    obj->node->attributes = attribute;
    return kOk;
  });
}
