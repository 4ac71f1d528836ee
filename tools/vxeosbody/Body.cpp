/*
 * Plays the camera's side of a PTP session with Canon's EOS operations. handle() takes one
 * request, journals it, finds its handler in a table and returns the reply, unless a fault from
 * the scenario steps in. Handlers share the scenario's properties, the card, the pictures held in
 * memory and an event queue; what they change is queued as records that the host collects with
 * getEvent. sessionStarted() and sessionEnded() reset the state tied to one connection, while
 * pictures on the card and fault counters live on. Nothing is locked, so calls must not overlap.
 */
#include "Body.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "Datasets.h"
#include "JpegPattern.h"
#include "PtpCodes.h"

namespace vxeosbody {

namespace {

constexpr uint32_t kAllStorages = 0xFFFFFFFF;
// Half and full are bits: 3 means both buttons.
constexpr uint32_t kButtonHalf = 1;
constexpr uint32_t kButtonFull = 2;
constexpr uint32_t kNoAutofocus = 1;
constexpr uint32_t kEvfToPc = 2;
constexpr uint32_t kManualFocus = 3;
constexpr uint32_t kLiveViewJpeg = 1;
constexpr uint32_t kShotsForPc = 9999;  // what the body reports while pictures go to the PC
// An estimate that turns free bytes into a number of shots: 80,000,000 free bytes count as 10.
constexpr uint64_t kAveragePictureBytes = 8 * 1000 * 1000;
constexpr uint16_t kInvalidParameter = 0x201D;
constexpr uint16_t kEosOperationRefused = 0xA005;

std::string hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04x", v);
  return text;
}

// A missing parameter reads as 0, so handlers cannot tell it from a 0 that was sent.
uint32_t param(const Request& r, size_t i) { return i < r.params.size() ? r.params[i] : 0; }

Reply ok() { return Reply{rc::kOk, {}, std::nullopt, std::nullopt}; }
Reply fail(uint16_t code) { return Reply{code, {}, std::nullopt, std::nullopt}; }
Reply withData(Bytes data) { return Reply{rc::kOk, {}, std::move(data), std::nullopt}; }

// The value of a numeric property as SetDevicePropValueEx carries it (zero-padded to 4 bytes).
uint32_t truncated(PropType type, uint32_t raw) {
  // Drops the padding: raw 0x00010005 is 5 for a U16. Signed values stay bit patterns, so -1 in an
  // I8 becomes 0xFF, and the allowed values have to be stored in that form to match.
  switch (type) {
    case PropType::U8:
    case PropType::I8:
      return raw & 0xFF;
    case PropType::U16:
    case PropType::I16:
    case PropType::ImageFormat:
      return raw & 0xFFFF;
    default:
      return raw;
  }
}

// Gives the extension in capitals without its dot: "a.cr2" gives "CR2". A name without one, or
// ending in a bare dot, gives "JPG".
std::string extensionOf(const std::string& path) {
  const std::string ext = std::filesystem::path(path).extension().string();
  if (ext.size() < 2) return "JPG";
  std::string upper = ext.substr(1);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

}  // namespace

// Maps each operation code to its journal name, its handler and whether it needs an open session;
// GetDeviceInfo and OpenSession do not. getDeviceInfo announces the keys of this table, so a new
// entry is also advertised to the host. Where a standard and an EOS operation share a handler,
// both must carry their parameters in the same places.
const std::map<uint16_t, Body::Operation>& Body::operations() {
  // clang-format off
  static const std::map<uint16_t, Operation> table = {
      {op::kGetDeviceInfo,              {"GetDeviceInfo", &Body::getDeviceInfo, false}},
      {op::kOpenSession,                {"OpenSession", &Body::openSession, false}},
      {op::kCloseSession,               {"CloseSession", &Body::closeSession, true}},
      {op::kGetStorageIDs,              {"GetStorageIDs", &Body::getStorageIds, true}},
      {op::kGetStorageInfo,             {"GetStorageInfo", &Body::getStorageInfo, true}},
      {op::kGetNumObjects,              {"GetNumObjects", &Body::getNumObjects, true}},
      {op::kGetObjectHandles,           {"GetObjectHandles", &Body::getObjectHandles, true}},
      {op::kGetObjectInfo,              {"GetObjectInfo", &Body::getObjectInfo, true}},
      {op::kGetObject,                  {"GetObject", &Body::getObject, true}},
      {op::kGetThumb,                   {"GetThumb", &Body::getThumb, true}},
      {op::kDeleteObject,               {"DeleteObject", &Body::deleteObject, true}},
      {op::kGetDevicePropDesc,          {"GetDevicePropDesc", &Body::getDevicePropDesc, true}},
      {op::kGetDevicePropValue,         {"GetDevicePropValue", &Body::getDevicePropValue, true}},
      {op::kGetPartialObject,           {"GetPartialObject", &Body::getPartialObject, true}},
      {op::kEosGetStorageIDs,           {"EosGetStorageIDs", &Body::getStorageIds, true}},
      {op::kEosGetStorageInfo,          {"EosGetStorageInfo", &Body::getStorageInfo, true}},
      {op::kEosGetObject,               {"EosGetObject", &Body::getObject, true}},
      {op::kEosDeleteObject,            {"EosDeleteObject", &Body::deleteObject, true}},
      {op::kEosGetPartialObject,        {"EosGetPartialObject", &Body::getPartialObject, true}},
      {op::kEosGetObjectInfoEx,         {"EosGetObjectInfoEx", &Body::getObjectInfoEx, true}},
      {op::kEosGetDeviceInfoEx,         {"EosGetDeviceInfoEx", &Body::getDeviceInfoEx, true}},
      {op::kEosRemoteRelease,           {"EosRemoteRelease", &Body::remoteRelease, true}},
      {op::kEosSetDevicePropValueEx,    {"EosSetDevicePropValueEx", &Body::setDevicePropValueEx, true}},
      {op::kEosSetRemoteMode,           {"EosSetRemoteMode", &Body::setRemoteMode, true}},
      {op::kEosSetEventMode,            {"EosSetEventMode", &Body::setEventMode, true}},
      {op::kEosGetEvent,                {"EosGetEvent", &Body::getEvent, true}},
      {op::kEosTransferComplete,        {"EosTransferComplete", &Body::transferComplete, true}},
      {op::kEosCancelTransfer,          {"EosCancelTransfer", &Body::transferComplete, true}},
      {op::kEosPCHDDCapacity,           {"EosPCHDDCapacity", &Body::pcHddCapacity, true}},
      {op::kEosSetUILock,               {"EosSetUILock", &Body::setUiLock, true}},
      {op::kEosResetUILock,             {"EosResetUILock", &Body::resetUiLock, true}},
      {op::kEosKeepDeviceOn,            {"EosKeepDeviceOn", &Body::acknowledge, true}},
      {op::kEosRequestDevicePropValue,  {"EosRequestDevicePropValue", &Body::requestDevicePropValue, true}},
      {op::kEosRemoteReleaseOn,         {"EosRemoteReleaseOn", &Body::remoteReleaseOn, true}},
      {op::kEosRemoteReleaseOff,        {"EosRemoteReleaseOff", &Body::remoteReleaseOff, true}},
      {op::kEosSetRequestOLCInfoGroup,  {"EosSetRequestOLCInfoGroup", &Body::setRequestOlcInfoGroup, true}},
      {op::kEosInitiateViewfinder,      {"EosInitiateViewfinder", &Body::acknowledge, true}},
      {op::kEosTerminateViewfinder,     {"EosTerminateViewfinder", &Body::acknowledge, true}},
      {op::kEosGetViewFinderData,       {"EosGetViewFinderData", &Body::getViewFinderData, true}},
      {op::kEosDoAf,                    {"EosDoAf", &Body::doAf, true}},
      {op::kEosDriveLens,               {"EosDriveLens", &Body::driveLens, true}},
      {op::kEosZoom,                    {"EosZoom", &Body::acknowledge, true}},
      {op::kEosZoomPosition,            {"EosZoomPosition", &Body::acknowledge, true}},
      {op::kEosAfCancel,                {"EosAfCancel", &Body::acknowledge, true}},
  };
  // clang-format on
  return table;
}

Body::Body(Scenario scenario, Card card, Journal& journal)
    : scenario_(std::move(scenario)), card_(std::move(card)), journal_(journal) {
  // Counted down in a copy, so the scenario keeps its configured number.
  autofocusFailuresLeft_ = scenario_.faults.autofocusFailures;
  if (!scenario_.captureSource.empty()) pictureBytes();  // a missing source fails at start-up
  updateAvailableShots();
}

// Prepares for a new connection: the host must send OpenSession again, old events are discarded,
// and a full property dump takes their place. operationCount_ and calls_ are kept, so faults count
// across connections.
void Body::sessionStarted() {
  journal_.line("session open");
  sessionOpen_ = false;
  dumpProperties_ = true;
  halfPressed_ = focused_ = false;
  olcRequested_ = false;
  events_ = EventQueue();
}

void Body::sessionEnded() {
  journal_.line("session close");
  sessionOpen_ = false;
  uiLocked_ = false;
  // With the event mode back at 0, the next host that switches it on gets the full dump.
  remoteMode_ = eventMode_ = 0;
  // A body that loses its host stops sending live view to it, drops the
  // pictures the host did not fetch and saves the next ones to the card.
  if (Property* evf = property(eosprop::kEvfOutputDevice)) evf->value &= ~kEvfToPc;
  if (!ram_.empty()) journal_.line("dropped " + std::to_string(ram_.size()) + " ram");
  ram_.clear();
  // Has to change the destination before updateAvailableShots, which reads it to choose between
  // the PC's fixed number and the card's free space. The value is written directly, without an
  // event, as no host is left to read one.
  if (Property* target = property(eosprop::kCaptureDestination); target && captureToRam()) {
    target->value = cardDestination(*target);
    updateAvailableShots();
  }
}

Reply Body::handle(const Request& request) {
  const auto& table = operations();
  const auto it = table.find(request.code);
  std::string line = "op " + hex(request.code) + " " +
                     (it == table.end() ? std::string("Unknown") : it->second.name);
  for (uint32_t p : request.params) line += " " + hex(p);
  journal_.line(line);

  // Compared with ==, so the fault plays once, on the Nth request since the start; 0 turns it off.
  // With N = 3 the third request is journaled, but its handler does not run and no "rc" line
  // follows.
  ++operationCount_;
  if (scenario_.faults.disconnectAfterOperations > 0 &&
      operationCount_ == scenario_.faults.disconnectAfterOperations) {
    journal_.line("fault disconnect-after-operations");
    return Reply{rc::kOk, {}, std::nullopt, size_t{0}};
  }

  // The order matters: an unknown operation or a closed session is refused before busyFault runs,
  // so such requests do not use up its count.
  Reply reply;
  if (it == table.end())
    reply = fail(rc::kOperationNotSupported);
  else if (it->second.needsSession && !sessionOpen_)
    reply = fail(rc::kSessionNotOpen);
  else if (busyFault(request.code))
    reply = fail(rc::kDeviceBusy);
  else
    reply = (this->*(it->second.handler))(request);
  journal_.line("rc " + hex(request.code) + " " + hex(reply.code));
  return reply;
}

// Counts the calls of each operation from 0. With skip 1 and count 2, call 0 passes, calls 1 and 2
// are busy, and call 3 passes again. The count goes up once per request, however many faults name
// the operation.
bool Body::busyFault(uint16_t code) {
  const int call = calls_[code]++;
  for (const BusyFault& fault : scenario_.faults.busy) {
    if (fault.operation == code && call >= fault.skip && call < fault.skip + fault.count) {
      journal_.line("fault busy " + hex(code));
      return true;
    }
  }
  return false;
}

// Returns the first property with this code, or null when the scenario has none, which callers
// must expect. The pointer leads into scenario_.properties and would dangle if that list were
// resized.
Property* Body::property(uint16_t code) {
  for (Property& p : scenario_.properties)
    if (p.code == code) return &p;
  return nullptr;
}

uint32_t Body::propertyValue(uint16_t code, uint32_t fallback) {
  const Property* p = property(code);
  return p ? p->value : fallback;
}

// For changes the body makes itself: it does not check writable or allowed values. An event is
// queued just when the value really changes, and a property the scenario lacks is ignored.
void Body::setNumeric(uint16_t code, uint32_t value) {
  Property* p = property(code);
  if (!p || p->value == value) return;
  p->value = value;
  events_.propertyValue(*p);
}

bool Body::captureToRam() { return propertyValue(eosprop::kCaptureDestination) == kCaptureToRam; }

// Works out the shots left and reports a change to the host. With 100,000,000 bytes free at the
// start and 30,000,000 captured, 70,000,000 / 8,000,000 gives 8. Call it after a change of
// destination or of capturedBytes_.
void Body::updateAvailableShots() {
  uint32_t shots = kShotsForPc;
  if (!captureToRam()) {
    const uint64_t used = capturedBytes_;
    // The comparison keeps the unsigned subtraction from wrapping when the captures exceed the
    // configured free space.
    const uint64_t free = scenario_.cardFree > used ? scenario_.cardFree - used : 0;
    shots = scenario_.faults.cardFull ? 0 : static_cast<uint32_t>(free / kAveragePictureBytes);
  }
  setNumeric(eosprop::kAvailableShots, shots);
}

// --- standard PTP ---

Reply Body::getDeviceInfo(const Request&) {
  DeviceInfo info;
  info.vendorExtensionId = 11;  // Canon
  info.vendorExtensionDesc = "canon.com: 1.0";
  for (const auto& [code, operation] : operations()) info.operations.push_back(code);
  info.events = {0x4002, 0x4004, 0x4005, 0x400C, 0xC181, 0xC182, 0xC186, 0xC189, 0xC18A, 0xC18B};
  info.properties = {ptpprop::kBatteryLevel, ptpprop::kDeviceFriendlyName};
  info.captureFormats = {ofc::kExifJpeg, ofc::kCanonCr2};
  info.imageFormats = {ofc::kAssociation, ofc::kExifJpeg, ofc::kCanonCr2, ofc::kMov,
                       ofc::kUndefined};
  info.manufacturer = scenario_.manufacturer;
  info.model = scenario_.model;
  info.deviceVersion = scenario_.deviceVersion;
  info.serialNumber = scenario_.ptpSerial;
  return withData(packDeviceInfo(info));
}

Reply Body::openSession(const Request& request) {
  if (sessionOpen_) return fail(rc::kSessionAlreadyOpen);
  // Session id 0, which a missing parameter also gives, is refused.
  if (param(request, 0) == 0) return fail(kInvalidParameter);
  sessionOpen_ = true;
  return ok();
}

// Ends the PTP session alone; pictures in memory, modes and queued events stay until
// sessionEnded() or sessionStarted() deals with them.
Reply Body::closeSession(const Request&) {
  sessionOpen_ = false;
  return ok();
}

Reply Body::getStorageIds(const Request&) {
  ByteWriter w;
  const uint32_t ids[] = {Card::kStorageId};
  w.u32Array(ids);
  return withData(w.take());
}

Reply Body::getStorageInfo(const Request& request) {
  if (param(request, 0) != Card::kStorageId) return fail(rc::kInvalidStorageId);
  StorageInfo info;
  info.maxCapacity = scenario_.cardCapacity;
  // Uses the same sum as updateAvailableShots, so both answers agree while pictures go to the
  // card.
  info.freeBytes =
      scenario_.faults.cardFull
          ? 0
          : (scenario_.cardFree > capturedBytes_ ? scenario_.cardFree - capturedBytes_ : 0);
  info.freeImages = static_cast<uint32_t>(info.freeBytes / kAveragePictureBytes);
  info.description = scenario_.cardDescription;
  info.volumeLabel = scenario_.cardLabel;
  return withData(packStorageInfo(info));
}

Reply Body::getNumObjects(const Request& request) {
  const uint32_t storage = param(request, 0);
  if (storage != Card::kStorageId && storage != kAllStorages) return fail(rc::kInvalidStorageId);
  // The second parameter is the format filter and the third the parent folder. Just the card is
  // asked, so pictures waiting in memory are not counted.
  const auto handles = card_.handles(static_cast<uint16_t>(param(request, 1)), param(request, 2));
  return Reply{rc::kOk, {static_cast<uint32_t>(handles.size())}, std::nullopt, std::nullopt};
}

Reply Body::getObjectHandles(const Request& request) {
  const uint32_t storage = param(request, 0);
  if (storage != Card::kStorageId && storage != kAllStorages) return fail(rc::kInvalidStorageId);
  const uint32_t parent = param(request, 2);
  // 0 and kRootParent are no real handles and go to the card unchecked; any other parent must be
  // an existing folder.
  if (parent != 0 && parent != Card::kRootParent) {
    const CardObject* folder = card_.find(parent);
    if (!folder || !folder->folder) return fail(rc::kInvalidObjectHandle);
  }
  ByteWriter w;
  w.u32Array(card_.handles(static_cast<uint16_t>(param(request, 1)), parent));
  return withData(w.take());
}

// Looks on the card first, then among the pictures in memory; null means unknown. A picture in
// memory takes its number from card_.nextHandle(), so both places share one series. A pointer to
// such a picture is good until transferComplete, deleteObject or sessionEnded removes it.
const CardObject* Body::object(uint32_t handle) const {
  if (const CardObject* onCard = card_.find(handle)) return onCard;
  const auto it = ram_.find(handle);
  return it == ram_.end() ? nullptr : &it->second;
}

// The EOS folder listing: a count, then per object its entry size and a
// 52-byte entry (handle, storage, format, flags, size, 8.3 name, time).
Reply Body::getObjectInfoEx(const Request& request) {
  // The 52 bytes of the entry plus the 4 of this size field itself.
  constexpr uint32_t kEntrySize = 56;
  constexpr size_t kNameBytes = 13;
  const uint32_t storage = param(request, 0);
  if (storage != Card::kStorageId && storage != kAllStorages) return fail(rc::kInvalidStorageId);
  // In this listing a parent of 0 means the root, whereas getObjectHandles passes 0 on to the card
  // unchanged.
  const uint32_t parent = param(request, 1) == 0 ? Card::kRootParent : param(request, 1);
  const std::vector<uint32_t> handles = card_.handles(0, parent);
  ByteWriter w;
  w.u32(static_cast<uint32_t>(handles.size()));
  for (uint32_t handle : handles) {
    const CardObject& entry = *card_.find(handle);
    uint8_t name[16] = {};
    // Copies at most 12 characters into the zeroed 16 bytes, so a terminating zero always follows:
    // "IMG_0001.JPG" just fits, and a longer name is cut.
    entry.name.copy(reinterpret_cast<char*>(name), kNameBytes - 1);
    w.u32(kEntrySize)
        .u32(handle)
        .u32(Card::kStorageId)
        .u16(entry.format)
        .u16(0)
        .u32(0)
        .u8(0)  // flags: not read-only
        .u8(0)
        .u16(0)
        .u32(static_cast<uint32_t>(entry.data.size()))
        .u32(0)
        .u32(0)
        .raw(name)
        .u32(static_cast<uint32_t>(entry.time));
  }
  return withData(w.take());
}

Reply Body::getObjectInfo(const Request& request) {
  const CardObject* found = object(param(request, 0));
  if (!found) return fail(rc::kInvalidObjectHandle);
  ObjectInfo info;
  // A picture still in memory belongs to no storage and reports 0.
  info.storageId = card_.find(found->handle) ? Card::kStorageId : 0;
  info.format = found->format;
  info.compressedSize = static_cast<uint32_t>(found->data.size());
  info.parent = found->parent;
  info.association = found->folder;
  info.filename = found->name;
  info.captureDate = found->date;
  return withData(packObjectInfo(info));
}

// Returns the bytes from offset on, cut to the file. For a partial read of 200 bytes at 900 in a
// 1000-byte file, begin is 900, end is 1000 and the reply's parameter is 100. An offset past the
// end gives no bytes, not an error. A full read ignores maxBytes.
Reply Body::objectData(const CardObject& found, uint32_t offset, uint32_t maxBytes, bool partial) {
  const size_t begin = std::min<size_t>(offset, found.data.size());
  const size_t end =
      partial ? std::min<size_t>(found.data.size(), begin + maxBytes) : found.data.size();
  Reply reply = withData(Bytes(found.data.begin() + begin, found.data.begin() + end));
  if (partial) reply.params = {static_cast<uint32_t>(end - begin)};
  // Plays once in the life of the body: a 1000-byte reply is cut after 500 bytes. It returns
  // before the "transfer" line, so a broken transfer is not journaled as complete.
  if (scenario_.faults.disconnectDuringTransfer && !transferFaultPlayed_) {
    transferFaultPlayed_ = true;
    reply.disconnectAfterBytes = (end - begin) / 2;
    journal_.line("fault disconnect-during-transfer " + found.name);
    return reply;
  }
  // For a partial read this holds when the piece reaches the end of the file, so a file fetched in
  // pieces gets its line with the last one.
  if (end == found.data.size())
    journal_.line("transfer " + found.name + " " + std::to_string(found.data.size()));
  return reply;
}

Reply Body::getObject(const Request& request) {
  const CardObject* found = object(param(request, 0));
  if (!found || found->folder) return fail(rc::kInvalidObjectHandle);
  return objectData(*found, 0, 0, false);
}

Reply Body::getPartialObject(const Request& request) {
  const CardObject* found = object(param(request, 0));
  if (!found || found->folder) return fail(rc::kInvalidObjectHandle);
  return objectData(*found, param(request, 1), param(request, 2), true);
}

Reply Body::getThumb(const Request& request) {
  if (!object(param(request, 0))) return fail(rc::kInvalidObjectHandle);
  // No object has a thumbnail here; an unknown handle is told apart by its own code.
  return fail(rc::kNoThumbnailPresent);
}

Reply Body::deleteObject(const Request& request) {
  const uint32_t handle = param(request, 0);
  // Tries memory first and asks the card just when nothing was erased there.
  if (ram_.erase(handle) == 0 && !card_.remove(handle)) return fail(rc::kInvalidObjectHandle);
  events_.objectRemoved(handle);
  return ok();
}

// Serves the two standard properties that getDeviceInfo lists; the scenario's EOS properties reach
// the host as event records instead.
Reply Body::getDevicePropDesc(const Request& request) {
  switch (param(request, 0)) {
    case ptpprop::kBatteryLevel:
      return withData(packReadOnlyUint8PropDesc(ptpprop::kBatteryLevel,
                                                static_cast<uint8_t>(scenario_.batteryPercent)));
    case ptpprop::kDeviceFriendlyName:
      return withData(
          packReadOnlyStringPropDesc(ptpprop::kDeviceFriendlyName, scenario_.friendlyName));
    default:
      return fail(rc::kDevicePropNotSupported);
  }
}

Reply Body::getDevicePropValue(const Request& request) {
  ByteWriter w;
  switch (param(request, 0)) {
    case ptpprop::kBatteryLevel:
      w.u8(static_cast<uint8_t>(scenario_.batteryPercent));
      break;
    case ptpprop::kDeviceFriendlyName:
      w.ptpString(scenario_.friendlyName);
      break;
    default:
      return fail(rc::kDevicePropNotSupported);
  }
  return withData(w.take());
}

// --- Canon EOS ---

Reply Body::getDeviceInfoEx(const Request&) {
  std::vector<uint32_t> events = {eosevent::kObjectAddedEx,         eosevent::kObjectRemoved,
                                  eosevent::kRequestObjectTransfer, eosevent::kPropValueChanged,
                                  eosevent::kAvailListChanged,      eosevent::kCameraStatusChanged,
                                  eosevent::kOLCInfoChanged};
  std::vector<uint32_t> props;
  for (const Property& p : scenario_.properties) props.push_back(p.code);
  // A third list follows whose meaning is unknown; the driver refuses the dataset when it is empty.
  const std::vector<uint32_t> third = {0};
  ByteWriter w;
  // The leading 0 holds the place of the total size, which is known once the lists are written and
  // then includes its own 4 bytes.
  w.u32(0).u32Array(events).u32Array(props).u32Array(third);
  w.patchU32(0, static_cast<uint32_t>(w.size()));
  return withData(w.take());
}

Reply Body::setRemoteMode(const Request& request) {
  remoteMode_ = param(request, 0);
  return ok();
}

Reply Body::setEventMode(const Request& request) {
  const uint32_t mode = param(request, 0);
  // Just the step from 0 to another mode asks for the dump; going from 1 to 2 does not repeat it.
  if (mode != 0 && eventMode_ == 0) dumpProperties_ = true;
  eventMode_ = mode;
  return ok();
}

// Hands over everything queued since the last call and empties the queue. The first call after the
// event mode is switched on also describes all properties.
Reply Body::getEvent(const Request&) {
  if (dumpProperties_) {
    dumpProperties_ = false;
    // Stamped right before the dump, so the host sees the present time and not the scenario's
    // value.
    if (Property* clock = property(eosprop::kCameraTime))
      clock->value = static_cast<uint32_t>(std::time(nullptr));
    // Every value first: the driver learns a property's type from its value record.
    for (const Property& p : scenario_.properties) events_.propertyValue(p);
    for (const Property& p : scenario_.properties) events_.allowedValues(p);
  }
  return withData(events_.drain());
}

// The value comes with the next getEvent, not in this reply. An unknown property is answered with
// OK too, but no record follows.
Reply Body::requestDevicePropValue(const Request& request) {
  if (const Property* p = property(static_cast<uint16_t>(param(request, 0))))
    events_.propertyValue(*p);
  return ok();
}

// The data holds its size, the property code and the value, so a U16 takes 4 + 4 + 4 = 12 bytes.
// Checks of the header, the property and write access come before any change, and a refused
// numeric value leaves the old one in place.
Reply Body::setDevicePropValueEx(const Request& request) {
  ByteReader r(request.data);
  const uint32_t size = r.u32();
  const uint16_t code = static_cast<uint16_t>(r.u32());
  if (!r.ok() || size > request.data.size()) return fail(kInvalidParameter);
  Property* p = property(code);
  if (!p) return fail(rc::kDevicePropNotSupported);
  if (!p->writable) return fail(kEosOperationRefused);

  std::string shown;
  // Kept so that applySideEffects can tell a real switch from a repeated value.
  const uint32_t previous = p->value;
  if (p->type == PropType::String) {
    p->text = r.cstring();
    shown = "\"" + p->text + "\"";
  } else {
    std::optional<uint32_t> value;
    if (p->type == PropType::ImageFormat) {
      value = unpackImageFormat(r);
    } else {
      const uint32_t raw = r.u32();
      if (r.ok()) value = truncated(p->type, raw);
    }
    if (!value) return fail(kInvalidParameter);
    // An empty list allows any value. The comparison uses the truncated value, so padding cannot
    // cause a refusal.
    if (!p->allowed.empty() &&
        std::find(p->allowed.begin(), p->allowed.end(), *value) == p->allowed.end())
      return fail(rc::kInvalidDevicePropValue);
    p->value = *value;
    shown = hex(*value);
  }
  journal_.line("set " + hex(code) + " " + (p->name.empty() ? "-" : p->name) + " " + shown);
  // Queued even when the value is unchanged, unlike in setNumeric, so the host gets a record for
  // each accepted setting. Side effects come after it, as they may queue records of their own.
  events_.propertyValue(*p);
  applySideEffects(*p, previous);
  return ok();
}

void Body::applySideEffects(const Property& p, uint32_t previous) {
  if (p.code == eosprop::kCaptureDestination) updateAvailableShots();
  // Looks at the PC bit alone: going from 1 to 3 starts live view, going from 2 to 3 does not.
  // Each start rearms the not-ready fault and counts its frames from 0.
  if (p.code == eosprop::kEvfOutputDevice && (p.value & kEvfToPc) && !(previous & kEvfToPc)) {
    notReadyLeft_ = scenario_.faults.notReadyFrames;
    liveViewFrames_ = 0;
    journal_.line("liveview on");
  }
  if (p.code == eosprop::kEvfOutputDevice && !(p.value & kEvfToPc) && (previous & kEvfToPc))
    journal_.line("liveview off");
}

// Manual focus succeeds at once, without journal line or event. Otherwise the failure count
// decides: a negative one fails each time, while 2 fails twice and then succeeds. The host is told
// just if it asked for OLC information.
bool Body::focus() {
  if (propertyValue(eosprop::kFocusMode) == kManualFocus) return true;
  bool focused = true;
  if (autofocusFailuresLeft_ < 0) {
    focused = false;
  } else if (autofocusFailuresLeft_ > 0) {
    --autofocusFailuresLeft_;
    focused = false;
  }
  journal_.line(focused ? "focus ok" : "focus fail");
  if (olcRequested_) events_.focusResult(focused);
  return focused;
}

// Without a source file it draws a pattern from the picture number. With one, the file is read
// anew for each picture, so it throws if the file has gone since start-up.
Bytes Body::pictureBytes() {
  if (scenario_.captureSource.empty())
    return encodePattern(scenario_.captureWidth, scenario_.captureHeight, pictures_, 92);
  std::ifstream in(scenario_.captureSource, std::ios::binary);
  if (!in) throw std::runtime_error(scenario_.captureSource + ": cannot be read");
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Takes one picture to memory or card, queues its events and updates the counters. The full-card
// check comes before ++pictures_, so a refused shot uses no number. Status 1 and 0 enclose the
// other events of the shot.
Reply Body::takePicture() {
  const bool toRam = captureToRam();
  if (!toRam && propertyValue(eosprop::kAvailableShots) == 0) {
    journal_.line("fault card-full");
    return fail(rc::kStoreFull);
  }
  ++pictures_;
  Bytes data = pictureBytes();
  const std::string extension =
      scenario_.captureSource.empty() ? "JPG" : extensionOf(scenario_.captureSource);
  events_.cameraStatus(1);
  const CardObject* taken = nullptr;
  if (toRam) {
    CardObject picture;
    picture.handle = card_.nextHandle();
    char name[32];
    // Numbers run from 1 to 9999 and start over: picture 9999 is IMG_9999, picture 10000 is
    // IMG_0001.
    std::snprintf(name, sizeof name, "IMG_%04d.%s", (pictures_ - 1) % 9999 + 1, extension.c_str());
    picture.name = name;
    picture.format = formatForName(picture.name);
    picture.time = std::time(nullptr);
    picture.date = ptpDate(picture.time);
    picture.data = std::move(data);
    // Points at the stored entry, because picture itself has been moved from and ends with this
    // block.
    taken = &(ram_[picture.handle] = std::move(picture));
    events_.requestTransfer(*taken);
  } else {
    taken = &card_.addPicture(std::move(data), extension, std::time(nullptr));
    // Pictures in memory take no card space, so they are not added here. The sum must be up to
    // date before updateAvailableShots below.
    capturedBytes_ += taken->data.size();
    events_.objectAdded(*taken, Card::kStorageId);
  }
  journal_.line("capture " + taken->name + (toRam ? " ram " : " card ") +
                std::to_string(taken->data.size()));
  setNumeric(eosprop::kShutterCounter, propertyValue(eosprop::kShutterCounter) + 1);
  updateAvailableShots();
  events_.cameraStatus(0);
  return ok();
}

// Shoots without looking at focus or at buttons held.
Reply Body::remoteRelease(const Request&) {
  journal_.line("release immediate");
  return takePicture();
}

// Focus is settled once per half press. If it fails, the press stays held and further full presses
// are refused without a new try, until the half button is released or doAf succeeds. Parameter 1
// set to 1 skips autofocus and counts as focused.
Reply Body::remoteReleaseOn(const Request& request) {
  const uint32_t buttons = param(request, 0);
  const bool autofocus = param(request, 1) != kNoAutofocus;
  if (buttons == 0 || buttons > (kButtonHalf | kButtonFull)) return fail(kInvalidParameter);
  // A full press without a half press held half-presses first; a half press
  // while one is held changes nothing.
  if (!halfPressed_) {
    journal_.line("release half");
    halfPressed_ = true;
    focused_ = autofocus ? focus() : true;
  }
  if (!(buttons & kButtonFull)) return ok();
  journal_.line("release full");
  if (!focused_) {
    journal_.line("release refused: not focused");
    // The refusal is still answered with OK; the host learns of it from the focus event or from
    // the picture that does not come.
    return ok();
  }
  return takePicture();
}

// Letting go of the full button alone keeps the half press and its focus, so the next full press
// shoots without focusing again.
Reply Body::remoteReleaseOff(const Request& request) {
  const uint32_t buttons = param(request, 0);
  if (buttons == 0 || buttons > (kButtonHalf | kButtonFull)) return fail(kInvalidParameter);
  if (buttons & kButtonFull) journal_.line("release off-full");
  if (buttons & kButtonHalf) {
    journal_.line("release off-half");
    halfPressed_ = focused_ = false;
  }
  return ok();
}

// Frees a picture the host has fetched or cancelled. A picture on the card is not in ram_, so its
// handle is refused.
Reply Body::transferComplete(const Request& request) {
  const auto it = ram_.find(param(request, 0));
  if (it == ram_.end()) return fail(rc::kInvalidObjectHandle);
  journal_.line("transfer-complete " + it->second.name);
  ram_.erase(it);
  return ok();
}

// The capacity the host sends is not read; the call just brings the number of shots up to date.
Reply Body::pcHddCapacity(const Request&) {
  updateAvailableShots();
  return ok();
}

Reply Body::setUiLock(const Request&) {
  uiLocked_ = true;
  journal_.line("uilock on");
  return ok();
}

Reply Body::resetUiLock(const Request&) {
  uiLocked_ = false;
  journal_.line("uilock off");
  return ok();
}

// Accepts an operation without any effect. The viewfinder operations end here because live view is
// switched by the kEvfOutputDevice property.
Reply Body::acknowledge(const Request&) { return ok(); }

Reply Body::setRequestOlcInfoGroup(const Request&) {
  // From now on focus() queues its results; sessionStarted() turns this off again.
  olcRequested_ = true;
  return ok();
}

Reply Body::getViewFinderData(const Request&) {
  if (!(propertyValue(eosprop::kEvfOutputDevice) & kEvfToPc)) return fail(rc::kEosNotReady);
  // With notReadyAfter 3 and two not-ready frames, three frames are sent, two requests are
  // refused, and then frames go on. Refusals do not raise liveViewFrames_.
  if (notReadyLeft_ > 0 && liveViewFrames_ >= scenario_.faults.notReadyAfter) {
    --notReadyLeft_;
    journal_.line("fault not-ready");
    return fail(rc::kEosNotReady);
  }
  // Runs on over all live views and picks the pattern, while liveViewFrames_ starts over with each
  // one.
  ++frames_;
  ++liveViewFrames_;
  const Bytes jpeg = encodePattern(scenario_.liveViewWidth, scenario_.liveViewHeight, frames_, 70);
  ByteWriter w;
  // The size counts its own field and the type as well: a JPEG of 5000 bytes gives 5008.
  w.u32(static_cast<uint32_t>(jpeg.size() + 8)).u32(kLiveViewJpeg).raw(jpeg);
  journal_.line("frame " + std::to_string(frames_) + " " + std::to_string(scenario_.liveViewWidth) +
                "x" + std::to_string(scenario_.liveViewHeight) + " " + std::to_string(jpeg.size()));
  return withData(w.take());
}

// Focuses again and replaces the result of a held half press; without one held, the next press
// decides anew. A failure shows in the journal and the focus event, not in the reply.
Reply Body::doAf(const Request&) {
  focused_ = focus();
  return ok();
}

Reply Body::driveLens(const Request& request) {
  constexpr uint32_t kFar = 0x8000;
  const uint32_t step = param(request, 0);
  // The top bit of the low 16 gives the direction and the rest the step size: 0x8002 is far 2,
  // 0x0003 is near 3. 0x8000 alone has size 0 and is refused.
  const uint32_t amount = step & ~kFar;
  if (amount < 1 || amount > 3) return fail(kInvalidParameter);
  journal_.line(std::string("lens ") + (step & kFar ? "far " : "near ") + std::to_string(amount));
  return ok();
}

}  // namespace vxeosbody
