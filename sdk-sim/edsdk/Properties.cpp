/*
 * Builds the property table of a simulated camera and gives typed access to it. Values are stored
 * as raw bytes: 32-bit words in the host's byte order, or text with a terminating zero. The
 * setters create an entry or overwrite it, and the readers check the stored length before copying.
 * cameraProperties() fills in the defaults for the configured model and then applies the
 * configured overrides.
 */
#include "Properties.h"

#include <cstring>
#include <ctime>

#include "EdsSimTypes.h"

namespace edssim {

using namespace eds;

std::vector<uint8_t> wordsToBytes(const std::vector<int32_t>& words) {
  std::vector<uint8_t> out(words.size() * 4);
  // An empty vector may have a null data pointer, which memcpy must not be given.
  if (!words.empty()) std::memcpy(out.data(), words.data(), out.size());
  return out;
}

Property* PropertyTable::find(uint32_t id) {
  const auto it = props_.find(id);
  return it == props_.end() ? nullptr : &it->second;
}

const Property* PropertyTable::find(uint32_t id) const {
  const auto it = props_.find(id);
  return it == props_.end() ? nullptr : &it->second;
}

void PropertyTable::setInt(uint32_t id, uint32_t type, int32_t value, bool writable) {
  setWords(id, type, {value}, writable);
}

void PropertyTable::setList(uint32_t id, uint32_t type, int32_t value,
                            std::vector<int32_t> allowed) {
  setWords(id, type, {value}, true);
  // setWords() has created the entry by now. It leaves hasList and allowed alone, so a later
  // setInt() or setWords() on the same id keeps the list.
  Property& p = props_[id];
  p.hasList = true;
  p.allowed = std::move(allowed);
}

void PropertyTable::setWords(uint32_t id, uint32_t type, const std::vector<int32_t>& words,
                             bool writable) {
  Property& p = props_[id];
  p.type = type;
  p.data = wordsToBytes(words);
  p.writable = writable;
}

void PropertyTable::setText(uint32_t id, const std::string& text, bool writable, uint32_t maxSize) {
  Property& p = props_[id];
  p.type = kTypeText;
  p.data.assign(text.begin(), text.end());
  // The terminating zero counts as data, so the stored size is one more than the length of the
  // text.
  p.data.push_back(0);
  p.writable = writable;
  p.maxSize = maxSize;
}

void PropertyTable::setBlock(uint32_t id, std::vector<uint8_t> bytes) {
  Property& p = props_[id];
  p.type = kTypeByteBlock;
  p.data = std::move(bytes);
  p.writable = false;
}

int32_t PropertyTable::intValue(uint32_t id, int32_t fallback) const {
  const Property* p = find(id);
  // A missing property and one with less than a whole word both give the fallback.
  if (!p || p->data.size() < 4) return fallback;
  int32_t v;
  std::memcpy(&v, p->data.data(), 4);
  return v;
}

int32_t PropertyTable::word(uint32_t id, int index) const {
  const Property* p = find(id);
  // Index 1 needs at least 8 bytes; anything shorter reads as 0.
  if (!p || p->data.size() < static_cast<size_t>(index + 1) * 4) return 0;
  int32_t v;
  std::memcpy(&v, p->data.data() + index * 4, 4);
  return v;
}

std::string PropertyTable::text(uint32_t id) const {
  const Property* p = find(id);
  if (!p) return {};
  // Stops at the first zero or at the end of the data, so a value without a terminator is not read
  // past its end.
  return std::string(reinterpret_cast<const char*>(p->data.data()),
                     strnlen(reinterpret_cast<const char*>(p->data.data()), p->data.size()));
}

// Overwrites the value from its start, leaving type and access as they are. The data grows if
// needed but is not shortened, so bytes after the new words survive. An unknown id is ignored.
void PropertyTable::storeWords(uint32_t id, const std::vector<int32_t>& words) {
  Property* p = find(id);
  if (!p) return;
  const auto bytes = wordsToBytes(words);
  if (p->data.size() < bytes.size()) p->data.resize(bytes.size());
  std::memcpy(p->data.data(), bytes.data(), bytes.size());
}

namespace {

// Codes with thirds of a stop: 8 per stop, the thirds at +3 and +5.
std::vector<int32_t> thirds(int32_t from, int32_t to) {
  std::vector<int32_t> out;
  // Starts at the whole stop at or below from, and the test drops what falls outside the range.
  // From 0x48 to 0x70 this gives 0x48, 0x4B, 0x4D, 0x50 and so on; 0x70 is the last, as 0x73 is
  // too high.
  for (int32_t stop = from & ~7; stop <= to; stop += 8)
    for (int32_t third : {0, 3, 5})
      if (stop + third >= from && stop + third <= to) out.push_back(stop + third);
  return out;
}

std::vector<int32_t> qualityList(bool newer) {
  std::vector<int32_t> out;
  for (int32_t size : {0, 1, 2})
    for (int32_t q : {3, 2})
      out.push_back((size << 24) | (1 << 20) | (q << 16) | (newer ? 0xFF0F : 0));
  if (newer) {
    out.insert(out.end(), {0x00640F0F, 0x00640013, 0x00640113});
  } else {
    out.insert(out.end(), {0x00240000, 0x00240013});
  }
  return out;
}

std::vector<int32_t> isoList() {
  // Code 0 is automatic. After the thirds come two whole stops, 0x78 and 0x80, which isoText()
  // shows as 6400 and 12800.
  std::vector<int32_t> out{0};
  for (int32_t c : thirds(0x48, 0x70)) out.push_back(c);
  out.insert(out.end(), {0x78, 0x80});
  return out;
}

std::vector<int32_t> exposureList() {
  std::vector<int32_t> out;
  for (int32_t c : thirds(0, 0x18)) {
    out.push_back(c);
    // The negative value as a byte: 3 becomes 253, or 0xFD, which expText() reads back as -3. Zero
    // has no counterpart and is listed once.
    if (c) out.push_back(256 - c);
  }
  return out;
}

std::vector<int32_t> kelvinList() {
  std::vector<int32_t> out;
  for (int32_t k = 2500; k <= 10000; k += 100) out.push_back(k);
  return out;
}

std::vector<uint8_t> dateTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  // tm_year counts from 1900 and tm_mon from 0, hence the additions. The time is UTC, and the
  // seventh word is left 0.
  return wordsToBytes(
      {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 0});
}

void addLiveViewProperties(PropertyTable& p, const std::vector<int32_t>& wbList) {
  p.setList(kPropEvfOutputDevice, kTypeUInt32, 1, {0, 1, 2, 3});
  p.setList(kPropEvfMode, kTypeUInt32, 0, {0, 1});
  p.setList(kPropEvfWhiteBalance, kTypeInt32, 0, wbList);
  p.setInt(kPropEvfDepthOfFieldPreview, kTypeUInt32, 0, true);
  p.setList(kPropEvfZoom, kTypeUInt32, 1, {1, 5, 10});
  p.setWords(kPropEvfZoomPosition, kTypePoint, {2400, 1600}, true);
  p.setList(kPropEvfAfMode, kTypeUInt32, 0, {0, 1, 2});
}

void applyOverride(PropertyTable& p, const PropertyOverride& o) {
  // Removal wins over everything else in the same override.
  if (o.remove) {
    p.remove(o.id);
    return;
  }
  // An id not in the table starts as a writable Int32 with the given value or a single 0, so the
  // lookup below cannot return null. Each remaining field changes the property only when the
  // override sets it; the type of an existing property stays.
  if (!p.find(o.id)) p.setWords(o.id, kTypeInt32, o.value.value_or(std::vector<int32_t>{0}), true);
  Property& prop = *p.find(o.id);
  if (o.value) prop.data = wordsToBytes(*o.value);
  if (o.allowed) {
    prop.hasList = true;
    prop.allowed = *o.allowed;
  }
  if (o.writable) prop.writable = *o.writable;
}

}  // namespace

PropertyTable cameraProperties(const CameraConfig& c) {
  PropertyTable p;
  const std::vector<int32_t> wbList{0, 1, 2, 3, 4, 5, 6, 8, 9};
  p.setText(kPropProductName, c.model, false, 0);
  p.setText(kPropOwnerName, c.owner, true, 32);
  // Creates the entry with its type first; the next line puts in bytes that are already packed.
  p.setWords(kPropDateTime, kTypeTime, {}, true);
  p.find(kPropDateTime)->data = dateTimeNow();
  p.setText(kPropFirmwareVersion, c.firmware, false, 0);
  p.setInt(kPropBatteryLevel, kTypeUInt32, static_cast<int32_t>(c.battery), false);
  p.setList(kPropSaveTo, kTypeUInt32, 1, {1, 2, 3});
  p.setText(kPropBodyIdEx, c.bodyId, false, 0);
  // The current value is the first entry of the list in both variants, so a change in
  // qualityList() has to be matched here.
  p.setList(kPropImageQuality, kTypeUInt32, c.newProtocol ? 0x0013FF0F : 0x00130000,
            qualityList(c.newProtocol));
  p.setBlock(kPropFocusInfo, std::vector<uint8_t>(4120));
  p.setList(kPropWhiteBalance, kTypeInt32, 0, wbList);
  p.setList(kPropColorTemperature, kTypeUInt32, 5200, kelvinList());
  p.setWords(kPropWhiteBalanceShift, kTypeInt32Array, {0, 0}, true);
  p.setList(kPropColorSpace, kTypeUInt32, 1, {1, 2});
  if (!c.newProtocol) p.setList(kPropPhotoEffect, kTypeUInt32, 0, {0, 5});
  p.setList(kPropPictureStyle, kTypeUInt32, 0x81,
            {0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x21, 0x22, 0x23});
  p.setWords(kPropPictureStyleParams, kTypeInt32Array, {0, 3, 0, 0, -1, -1}, true);
  p.setList(kPropShootingMode, kTypeUInt32, 0x3, {0x0, 0x1, 0x2, 0x3, 0x4, 0x9, 0x13, 0x16});
  p.setList(kPropDriveMode, kTypeUInt32, 0x0, {0x0, 0x1, 0x4, 0x5, 0x10, 0x11});
  p.setList(kPropIso, kTypeUInt32, 0x48, isoList());
  p.setList(kPropMetering, kTypeUInt32, 3, {1, 3, 4, 5});
  p.setList(kPropAfMode, kTypeUInt32, 0, {0, 1, 2});
  p.setList(kPropAv, kTypeUInt32, 0x30, thirds(0x20, 0x50));
  // 0x0C is what tvText() shows as "BULB"; the timed speeds start at 0x10.
  std::vector<int32_t> tv{0x0C};
  for (int32_t code : thirds(0x10, 0xA0)) tv.push_back(code);
  p.setList(kPropTv, kTypeUInt32, 0x70, tv);
  p.setList(kPropExposureComp, kTypeUInt32, 0, exposureList());
  p.setInt(kPropAvailableShots, kTypeUInt32, 0, false);
  if (c.liveView) addLiveViewProperties(p, wbList);
  if (c.newProtocol) p.setList(kPropRecord, kTypeUInt32, 0, {0, 4});
  // Runs last, so that an override can change or remove any default. Overrides apply in order, and
  // a later one for the same id builds on the earlier.
  for (const PropertyOverride& o : c.properties) applyOverride(p, o);
  return p;
}

}  // namespace edssim
