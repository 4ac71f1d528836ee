/*
 * Reads, writes and describes camera properties by finding the id in one table of specs, whose
 * type fixes the byte layout and whose form picks the conversion to and from a driver setting's
 * text. Enumerated values pass through the choice tables, chosen by the body's protocol. A write
 * checks access and size, calls the driver where needed, then updates the state kept in Device and
 * queues an event if the value changed. Later reads of live view, zoom and save-to depend on that
 * state, so it must be updated after the driver has accepted the write, not before.
 */
#include "Properties.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <gphoto2/gphoto2-result.h>

#include "Config.h"
#include "Driver.h"
#include "DriverEnvironment.h"
#include "Journal.h"
#include "Library.h"
#include "PropertyTables.h"

namespace gp2 {

using namespace eds;

namespace {

// Zoom and its position are written to the driver, which reads them back as
// "0" and "0,0" whatever the body shows: the library keeps what it last wrote.
enum class Form { Choice, Text, Number, Date, Battery, Model, LiveView, Zoom, ZoomPosition };

// One property: type decides the size the client sees, form how the value is found and converted.
// An empty setting marks a value that is not read from the driver.
struct Spec {
  uint32_t id;
  const char* setting;
  Form form;
  uint32_t type;
  bool writable;
  // A Choice row must name a table that choiceTableFor finds, since the readers and writers use
  // its result without a null test. Zero stands in rows that use no table. The live view white
  // balance borrows the table of the ordinary one.
  uint32_t tableId;  // the property whose choice table it uses
};

// Counts the terminating zero, so an owner name has at most 31 bytes of text.
constexpr uint32_t kOwnerLimit = 32;

// Live view is started and stopped by the output device (0x500) through the
// driver's "viewfinder"; the mode (0x501) is the library's own switch.
constexpr Spec kSpecs[] = {
    {kPropProductName, "", Form::Model, kTypeText, false, 0},
    {kPropOwnerName, "ownername", Form::Text, kTypeText, true, 0},
    {kPropDateTime, "datetime", Form::Date, kTypeTime, true, 0},
    {kPropFirmwareVersion, "deviceversion", Form::Text, kTypeText, false, 0},
    {kPropBatteryLevel, "batterylevel", Form::Battery, kTypeUInt32, false, 0},
    {kPropSaveTo, "capturetarget", Form::Choice, kTypeUInt32, true, kPropSaveTo},
    {kPropBodyIdEx, "eosserialnumber", Form::Text, kTypeText, false, 0},
    {kPropImageQuality, "imageformat", Form::Choice, kTypeUInt32, true, kPropImageQuality},
    {kPropWhiteBalance, "whitebalance", Form::Choice, kTypeInt32, true, kPropWhiteBalance},
    {kPropColorTemperature, "colortemperature", Form::Number, kTypeUInt32, true, 0},
    {kPropColorSpace, "colorspace", Form::Choice, kTypeUInt32, true, kPropColorSpace},
    {kPropShootingMode, "autoexposuremode", Form::Choice, kTypeUInt32, true, kPropShootingMode},
    {kPropDriveMode, "drivemode", Form::Choice, kTypeUInt32, true, kPropDriveMode},
    {kPropIso, "iso", Form::Choice, kTypeUInt32, true, kPropIso},
    {kPropMetering, "meteringmode", Form::Choice, kTypeUInt32, true, kPropMetering},
    {kPropAfMode, "focusmode", Form::Choice, kTypeUInt32, true, kPropAfMode},
    {kPropAv, "aperture", Form::Choice, kTypeUInt32, true, kPropAv},
    {kPropTv, "shutterspeed", Form::Choice, kTypeUInt32, true, kPropTv},
    {kPropExposureComp, "exposurecompensation", Form::Choice, kTypeUInt32, true, kPropExposureComp},
    {kPropAvailableShots, "availableshots", Form::Number, kTypeUInt32, false, 0},
    {kPropEvfOutputDevice, "viewfinder", Form::LiveView, kTypeUInt32, true, 0},
    {kPropEvfMode, "", Form::LiveView, kTypeUInt32, true, 0},
    {kPropEvfWhiteBalance, "whitebalance", Form::Choice, kTypeInt32, true, kPropWhiteBalance},
    {kPropEvfZoom, "eoszoom", Form::Zoom, kTypeUInt32, true, 0},
    {kPropEvfZoomPosition, "eoszoomposition", Form::ZoomPosition, kTypePoint, true, 0},
    {kPropRecord, "movierecordtarget", Form::Choice, kTypeUInt32, true, kPropRecord},
};

// Gives null for an id without a row, which the public functions turn into kErrPropUnavailable
// before they touch the camera.
const Spec* specOf(uint32_t id) {
  for (const Spec& s : kSpecs)
    if (s.id == id) return &s;
  return nullptr;
}

// Sizes of the types whose length does not depend on the value: seven 32-bit date fields make 28
// bytes, two coordinates 8, and a signed or unsigned word 4. Text must not be sent here, as it
// would fall into the default.
uint32_t fixedSize(uint32_t type) {
  switch (type) {
    case kTypeTime:
      return 28;
    case kTypePoint:
      return 8;
    default:
      return 4;
  }
}

// A setting the driver does not know means that this body lacks the property; other failures are
// left to deviceResult.
EdsError settingError(Device& device, int r) {
  if (r == GP_ERROR_NOT_SUPPORTED) return kErrPropUnavailable;
  return deviceResult(device, r);
}

// Whether the body has the setting at all (the driver lists it only then).
EdsError offersSetting(Device& device, const Spec& spec) {
  // The widget is read for the result code alone and dropped on return.
  WidgetPtr widget;
  const int r = readSetting(device, spec.setting, widget);
  return r < GP_OK ? settingError(device, r) : kOk;
}

EdsError readText(Device& device, const Spec& spec, std::string& text) {
  // The product name comes from the device record, so it needs no driver call.
  if (spec.form == Form::Model) {
    text = device.model;
    return kOk;
  }
  WidgetPtr widget;
  if (int r = readSetting(device, spec.setting, widget); r < GP_OK) return settingError(device, r);
  const auto value = valueText(widget.get());
  // A setting that was read but yields no text is reported as unavailable.
  if (!value) return kErrPropUnavailable;
  text = *value;
  return kOk;
}

// The capture target of the driver, with "both" kept by the library.
uint32_t saveToOf(const Device& device, const std::string& text) {
  // The driver shows "Memory card" for both 1 and 3, so the last written value settles which it
  // is. "Internal RAM" gives 2 even if 3 was stored, because the driver's present target wins.
  if (text == "Internal RAM") return 2;
  return device.saveTo == 3 ? 3 : 1;
}

EdsError readWord(Device& device, const Spec& spec, uint32_t& word) {
  // The comma expression stores the word and then returns kOk. Both live view values come from the
  // device record without a driver call.
  if (spec.id == kPropEvfOutputDevice) return word = device.evfOutput, kOk;
  if (spec.id == kPropEvfMode) return word = device.evfMode, kOk;
  if (spec.form == Form::Zoom) {
    // The driver is asked just to learn whether the body has zoom; the number returned is the one
    // kept in the record.
    if (EdsError r = offersSetting(device, spec)) return r;
    return word = device.evfZoom, kOk;
  }
  std::string text;
  if (EdsError r = readText(device, spec, text)) return r;
  switch (spec.form) {
    case Form::Battery:
      word = batteryLevelOf(text);
      return kOk;
    case Form::Number:
      // Conversion stops at the first character that is not a digit, and a text with no leading
      // number gives 0.
      word = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
      return kOk;
    default:
      break;
  }
  // Must come before the table lookup: "Memory card" stands in the rows of both 1 and 3, and the
  // lookup would stop at 1 and lose "both".
  if (spec.id == kPropSaveTo) return word = saveToOf(device, text), kOk;
  const auto code = codeOfChoice(*choiceTableFor(spec.tableId, device.newerProtocol), text);
  // A text with no code makes the property unavailable for now instead of giving the client an
  // invented value.
  if (!code) return kErrPropUnavailable;
  word = *code;
  return kOk;
}

EdsError readDate(Device& device, const Spec& spec, uint32_t (&fields)[7]) {
  std::string text;
  if (EdsError r = readText(device, spec, text)) return r;
  // The driver's text is a decimal count of seconds since 1970, turned into calendar fields in the
  // computer's time zone.
  const time_t seconds = static_cast<time_t>(std::strtoll(text.c_str(), nullptr, 10));
  std::tm local{};
  localtime_r(&seconds, &local);
  // The tm structure counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1. The
  // seventh field has no source and is set to 0.
  const uint32_t values[7] = {uint32_t(local.tm_year + 1900),
                              uint32_t(local.tm_mon + 1),
                              uint32_t(local.tm_mday),
                              uint32_t(local.tm_hour),
                              uint32_t(local.tm_min),
                              uint32_t(local.tm_sec),
                              0};
  std::copy(std::begin(values), std::end(values), fields);
  return kOk;
}

}  // namespace

// Turns the driver's battery text into a number; a text it does not recognise gives 0.
uint32_t batteryLevelOf(const std::string& text) {
  // A percentage as the driver prints it ("99%"); the driver's name of an
  // almost empty EOS battery; mains power.
  unsigned percent = 0;
  // The second character detects trailing text. "99%" fills two fields and gives 99, "99" fills
  // one and "99%x" three, so neither of those counts as a percentage.
  char sign = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%u%c%c", &percent, &sign, &rest) == 2 && sign == '%' &&
      percent <= 100)
    return percent;
  if (text == "Low") return 9;
  if (text == "AC" || text == "AC Power") return 0xFFFFFFFF;
  return 0;
}

// Fixed types are answered from the spec without asking the camera, so success here does not prove
// that the body has the property.
EdsError propertySize(Device& device, uint32_t id, uint32_t& type, uint32_t& size) {
  const Spec* spec = specOf(id);
  if (!spec) return kErrPropUnavailable;
  type = spec->type;
  if (spec->type != kTypeText) return size = fixedSize(spec->type), kOk;
  // The length of a text is known only by reading it; the size includes the terminating zero, so
  // "abc" gives 4.
  std::string text;
  if (EdsError r = readText(device, *spec, text)) return r;
  size = static_cast<uint32_t>(text.size() + 1);
  return kOk;
}

// Here size is the room in the client's buffer and may exceed what is needed. Nothing is written
// to the buffer on an error.
EdsError readProperty(Device& device, uint32_t id, uint32_t size, void* out) {
  const Spec* spec = specOf(id);
  if (!spec) return kErrPropUnavailable;
  if (spec->type == kTypeText) {
    std::string text;
    if (EdsError r = readText(device, *spec, text)) return r;
    if (size < text.size() + 1) return kErrInvalidLength;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return kOk;
  }
  // Fixed sizes are checked before the driver is asked, while a text had to be read first to know
  // its length.
  if (size < fixedSize(spec->type)) return kErrInvalidLength;
  if (spec->type == kTypeTime) {
    uint32_t fields[7] = {};
    if (EdsError r = readDate(device, *spec, fields)) return r;
    std::memcpy(out, fields, sizeof fields);
    return kOk;
  }
  if (spec->form == Form::ZoomPosition) {
    if (EdsError r = offersSetting(device, *spec)) return r;
    std::memcpy(out, device.evfZoomPosition, sizeof device.evfZoomPosition);
    return kOk;
  }
  uint32_t word = 0;
  if (EdsError r = readWord(device, *spec, word)) return r;
  // Signed types such as white balance take this path too, as the same 32 bits.
  std::memcpy(out, &word, sizeof word);
  return kOk;
}

namespace {

// Puts a text into a setting that the camera offers, unless it holds it already.
EdsError putChoice(Device& device, const Spec& spec, const std::string& text, bool& changed) {
  WidgetPtr widget;
  if (int r = readSetting(device, spec.setting, widget); r < GP_OK) return settingError(device, r);
  // Compared before the other checks, so writing back the value already held succeeds even on a
  // read-only setting, with no driver write and with changed left as it was.
  if (valueText(widget.get()) == text) return kOk;
  // An empty list means that the setting names no choices, and then the text is passed on
  // unchecked. With a list, a text outside it is refused before the read-only test.
  const auto offered = choicesOf(widget.get());
  // The body's own answer to a value it does not take.
  if (!offered.empty() && std::find(offered.begin(), offered.end(), text) == offered.end())
    return kErrInvalidPropValue;
  if (isReadOnly(widget.get())) return kErrOperationRefused;
  if (int r = putSetting(device, spec.setting, text); r < GP_OK) return settingError(device, r);
  changed = true;
  return kOk;
}

// Handles both live view properties: the mode is stored alone, while the output device may also
// start or stop the driver's viewfinder.
EdsError writeLiveView(Device& device, const Spec& spec, uint32_t value, bool& changed) {
  if (spec.id == kPropEvfMode) {
    if (value > 1) return kErrInvalidParameter;
    changed = device.evfMode != value;
    device.evfMode = value;
    return kOk;
  }
  if (value > 3) return kErrInvalidParameter;
  // Bit 2 of the output value is the computer. Going from 1 to 3 starts the viewfinder; going from
  // 2 to 3 leaves the driver alone but still counts as a change.
  const bool computerBefore = device.evfOutput & 2;
  const bool computerAfter = value & 2;
  if (computerBefore != computerAfter) {
    const int r = putSetting(device, spec.setting, computerAfter ? "1" : "0");
    if (r < GP_OK) return settingError(device, r);
    // Set on each successful start or stop, and not when the computer bit stays the same.
    device.previewInDoubt = true;
  }
  changed = device.evfOutput != value;
  // Stored after the driver has agreed, so a failed start or stop leaves the old output in place.
  device.evfOutput = value;
  return kOk;
}

// The body's zoom steps of the vendor interface: whole view, 5 and 10 times.
EdsError writeZoom(Device& device, const Spec& spec, uint32_t value, bool& changed) {
  if (value != 1 && value != 5 && value != 10) return kErrInvalidParameter;
  // The factor is sent even when it equals the stored one; changed compares the two afterwards, so
  // a repeat sends no event.
  if (int r = putSetting(device, spec.setting, std::to_string(value)); r < GP_OK)
    return settingError(device, r);
  changed = device.evfZoom != value;
  device.evfZoom = value;
  return kOk;
}

EdsError writeZoomPosition(Device& device, const Spec& spec, const int32_t (&point)[2],
                           bool& changed) {
  // The driver takes the point as "x,y", so 100 and 200 become "100,200".
  const std::string text = std::to_string(point[0]) + "," + std::to_string(point[1]);
  if (int r = putSetting(device, spec.setting, text); r < GP_OK) return settingError(device, r);
  changed = device.evfZoomPosition[0] != point[0] || device.evfZoomPosition[1] != point[1];
  std::copy(std::begin(point), std::end(point), device.evfZoomPosition);
  return kOk;
}

// Chooses the route for a 32-bit value by its form; what is not live view, a number or zoom is
// translated through its choice table.
EdsError writeWord(Device& device, const Spec& spec, uint32_t value, bool& changed) {
  switch (spec.form) {
    case Form::LiveView:
      return writeLiveView(device, spec, value, changed);
    case Form::Number:
      return putChoice(device, spec, std::to_string(value), changed);
    case Form::Zoom:
      return writeZoom(device, spec, value, changed);
    default:
      break;
  }
  const auto text = choiceOfCode(*choiceTableFor(spec.tableId, device.newerProtocol), value);
  // The code cannot be put into words for the driver, so the write fails before the setting is
  // read.
  if (!text) return kErrInvalidPropValue;
  const EdsError r = putChoice(device, spec, *text, changed);
  // Runs whether or not the write worked, and before the result is examined.
  if (spec.id == kPropSaveTo) restoreDriverSettings();  // the driver stored the target
  if (r == kOk && spec.id == kPropSaveTo) {
    // Moving from 1 to 3 leaves the driver's text at "Memory card", so putChoice reports no
    // change. Comparing with the stored value catches the move and lets the event be sent.
    changed = changed || device.saveTo != value;
    device.saveTo = value;
  }
  return r;
}

// The reverse of readDate: the fields are taken as local time and become seconds since 1970. The
// seventh field is not used.
std::string dateText(const uint32_t (&fields)[7]) {
  std::tm local{};
  local.tm_year = static_cast<int>(fields[0]) - 1900;
  local.tm_mon = static_cast<int>(fields[1]) - 1;
  local.tm_mday = static_cast<int>(fields[2]);
  local.tm_hour = static_cast<int>(fields[3]);
  local.tm_min = static_cast<int>(fields[4]);
  local.tm_sec = static_cast<int>(fields[5]);
  // A negative value lets mktime work out whether daylight saving time applies on that date; 0
  // would claim that it does not.
  local.tm_isdst = -1;
  return std::to_string(static_cast<long long>(std::mktime(&local)));
}

}  // namespace

// Each branch sets changed through its helper, and the event at the end depends on it together
// with a kOk result.
EdsError writeProperty(Device& device, uint32_t id, uint32_t size, const void* data) {
  const Spec* spec = specOf(id);
  if (!spec) return kErrPropUnavailable;
  if (!spec->writable) return kErrOperationRefused;
  bool changed = false;
  EdsError r = kOk;
  if (spec->type == kTypeText) {
    const char* text = static_cast<const char*>(data);
    // The zero size is tested first because the last byte is then read at size - 1. The size must
    // include the terminating zero, so an empty name has size 1.
    if (size == 0 || size > kOwnerLimit || text[size - 1] != '\0') return kErrInvalidLength;
    r = putChoice(device, *spec, text, changed);
  } else if (size != fixedSize(spec->type)) {
    return kErrInvalidLength;
  } else if (spec->type == kTypeTime) {
    uint32_t fields[7];
    // Copied byte by byte because the client's pointer need not be aligned for 32-bit access.
    std::memcpy(fields, data, sizeof fields);
    r = putChoice(device, *spec, dateText(fields), changed);
  } else if (spec->type == kTypePoint) {
    int32_t point[2];
    std::memcpy(point, data, sizeof point);
    r = writeZoomPosition(device, *spec, point, changed);
  } else {
    uint32_t value = 0;
    std::memcpy(&value, data, sizeof value);
    r = writeWord(device, *spec, value, changed);
  }
  if (r == kOk && changed) {
    // The event needs the shared pointer, which keeps the device alive while the event waits, but
    // this function has a plain reference. The owner is found by address in the library's list; a
    // device that is not listed queues nothing.
    for (const auto& known : lib().devices)
      if (known.get() == &device)
        lib().queue({PendingEvent::Class::Property, kPropertyEventChanged, known});
  }
  return r;
}

namespace {

// Keeps the list free of duplicates, since several driver texts can share one code ("1" and "1.0"
// are both 0x08). Values beyond the 128th are dropped.
void addElement(EdsPropertyDesc& desc, int32_t value) {
  for (int i = 0; i < desc.numElements; ++i)
    if (desc.elements[i] == value) return;
  if (desc.numElements < 128) desc.elements[desc.numElements++] = value;
}

}  // namespace

EdsError describeProperty(Device& device, uint32_t id, EdsPropertyDesc& desc) {
  const Spec* spec = specOf(id);
  if (!spec) return kErrPropUnavailable;
  desc = EdsPropertyDesc{};
  desc.access = spec->writable ? 1 : 0;
  if (spec->form == Form::LiveView) {
    // The mode can be 0 or 1, the output device 0 to 3, the same limits that writeLiveView
    // enforces.
    for (int32_t v = 0; v <= (id == kPropEvfMode ? 1 : 3); ++v) addElement(desc, v);
    return kOk;
  }
  if (spec->form == Form::Zoom) {
    if (EdsError r = offersSetting(device, *spec)) return r;
    for (int32_t v : {1, 5, 10}) addElement(desc, v);
    return kOk;
  }
  // Text, date, battery and zoom position have no list of values: the client gets the access flag
  // and zero elements, without a driver call.
  if (spec->form != Form::Choice && spec->form != Form::Number) return kOk;
  WidgetPtr widget;
  if (int r = readSetting(device, spec->setting, widget); r < GP_OK) return settingError(device, r);
  // The driver's present state can take away write access that the spec grants, but cannot add it.
  if (isReadOnly(widget.get())) desc.access = 0;
  const ChoiceTable* table =
      spec->form == Form::Choice ? choiceTableFor(spec->tableId, device.newerProtocol) : nullptr;
  for (const std::string& choice : choicesOf(widget.get())) {
    if (spec->form == Form::Number) {
      addElement(desc, static_cast<int32_t>(std::strtol(choice.c_str(), nullptr, 10)));
    } else if (const auto code = codeOfChoice(*table, choice)) {
      addElement(desc, static_cast<int32_t>(*code));
      // The body offers one card choice, which serves two client values: card alone and card with
      // computer.
      if (id == kPropSaveTo && *code == 1) addElement(desc, 3);
    }
  }
  // The 3 was added right after the 1, so a body that lists the card first gives 1, 3, 2; sorting
  // makes it 1, 2, 3.
  if (id == kPropSaveTo) std::sort(desc.elements, desc.elements + desc.numElements);
  return kOk;
}

// Goes through the same lookup as normal reads, so what it notes is what readWord could not
// translate. It changes no setting.
void auditChoiceTables(Device& device) {
  const Protocols spoken = device.newerProtocol ? Protocols::Newer : Protocols::Older;
  for (const ChoiceTable& table : choiceTables()) {
    // Image quality has one table per protocol under the same setting name; the other protocol's
    // table would report valid choices as lacking a code.
    if (table.protocols != Protocols::Both && table.protocols != spoken) continue;
    WidgetPtr widget;
    // A body without this setting is passed over without a note.
    if (readSetting(device, table.setting, widget) < GP_OK) continue;
    for (const std::string& choice : choicesOf(widget.get())) {
      const auto code = codeOfChoice(table, choice);
      if (!code)
        noteDriverCall("  (" + std::string(table.setting) + ": \"" + choice + "\" has no code)");
      else if (choice.rfind("Unknown value ", 0) == 0)
        noteDriverCall("  (" + std::string(table.setting) + ": code " + hex32(*code) +
                       " has no text)");
    }
  }
}

}  // namespace gp2
