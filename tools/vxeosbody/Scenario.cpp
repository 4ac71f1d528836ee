/*
 * Turns JSON text into a Scenario. loadScenario() lays a file over the built-in defaults, matching
 * properties by code, and passes the merged object to fromJson(), while defaultScenario() passes
 * the defaults alone. fromJson() parses the property list before it calls applyShortcuts(),
 * because the shortcut keys write into properties that must already exist. Malformed JSON and
 * unknown top-level keys end in a std::runtime_error.
 */
#include "Scenario.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "PtpCodes.h"

namespace vxeosbody {

namespace {

using nlohmann::json;

// A number written as a JSON number or as a "0x.." / decimal string.
uint32_t number(const json& value, const std::string& what) {
  // Goes through a signed 64-bit value and keeps the low 32 bits, so -1 becomes 0xFFFFFFFF; a
  // floating-point number is refused.
  if (value.is_number_integer()) return static_cast<uint32_t>(value.get<int64_t>());
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    size_t used = 0;
    try {
      // Base 0 follows the C prefixes: "0x10" and "16" are both 16, while "010" is 8. The test of
      // used rejects trailing characters as in "16x", and an exception from stoul leads to the
      // same error below.
      const unsigned long n = std::stoul(text, &used, 0);
      if (used == text.size()) return static_cast<uint32_t>(n);
    } catch (const std::exception&) {
    }
  }
  throw std::runtime_error(what + ": not a number: " + value.dump());
}

PropType propType(const std::string& name) {
  static const std::map<std::string, PropType> types = {
      {"u8", PropType::U8},         {"i8", PropType::I8},
      {"u16", PropType::U16},       {"i16", PropType::I16},
      {"u32", PropType::U32},       {"i32", PropType::I32},
      {"string", PropType::String}, {"imageformat", PropType::ImageFormat}};
  const auto it = types.find(name);
  if (it == types.end()) throw std::runtime_error("unknown property type \"" + name + "\"");
  return it->second;
}

Property parseProperty(const json& entry) {
  Property p;
  p.code = static_cast<uint16_t>(number(entry.at("code"), "property code"));
  const std::string what = "property " + entry.at("code").dump();
  p.name = entry.value("name", "");
  p.type = propType(entry.value("type", "u32"));
  p.writable = entry.value("writable", true);
  // Strings live in text and the other types in value; a numeric property without a value keeps
  // the default from Property.
  if (p.type == PropType::String)
    p.text = entry.value("value", "");
  else if (entry.contains("value"))
    p.value = number(entry.at("value"), what);
  for (const json& v : entry.value("allowed", json::array())) p.allowed.push_back(number(v, what));
  return p;
}

// Properties of `overrides` replace those of `base` with the same code; new ones are appended.
json mergeProperties(json base, const json& overrides) {
  for (const json& entry : overrides) {
    const uint32_t code = number(entry.at("code"), "property code");
    bool replaced = false;
    for (json& existing : base) {
      // Compares numbers, not spelling, so "0xD101" matches 53505. The whole entry is replaced: a
      // field left out of the override takes parseProperty()'s default, not the base entry's
      // value.
      if (number(existing.at("code"), "property code") == code) {
        existing = entry;
        replaced = true;
      }
    }
    // Appended entries join the search, so a later override with the same code replaces the
    // earlier one.
    if (!replaced) base.push_back(entry);
  }
  return base;
}

Property* find(std::vector<Property>& properties, uint16_t code) {
  // Returns the first match; the pointer stays valid only until the vector grows.
  for (Property& p : properties)
    if (p.code == code) return &p;
  return nullptr;
}

// A misspelt key would silently leave a fault or setting out: every key must be known.
void requireKnownKeys(const json& j, std::initializer_list<const char*> known,
                      const std::string& where) {
  if (!j.is_object()) throw std::runtime_error(where + " must be a JSON object");
  for (const auto& [key, value] : j.items()) {
    bool found = false;
    for (const char* k : known) found = found || key == k;
    if (!found) throw std::runtime_error("unknown key \"" + key + "\" in " + where);
  }
}

void parseFaults(const json& j, Faults& faults) {
  requireKnownKeys(j,
                   {"busy", "not_ready_frames", "autofocus_failures", "card_full",
                    "disconnect_after_operations", "disconnect_during_transfer"},
                   "faults");
  for (const json& b : j.value("busy", json::array())) {
    BusyFault fault;
    fault.operation = static_cast<uint16_t>(number(b.at("operation"), "busy operation"));
    fault.skip = b.value("skip", 0);
    fault.count = b.value("count", 1);
    faults.busy.push_back(fault);
  }
  const json& notReady = j.value("not_ready_frames", json(0));
  // Accepts either a plain count, such as 3, or an object with after and count; the plain form
  // leaves notReadyAfter untouched.
  if (notReady.is_object()) {
    requireKnownKeys(notReady, {"after", "count"}, "not_ready_frames");
    faults.notReadyAfter = notReady.value("after", 0);
    faults.notReadyFrames = notReady.value("count", 1);
  } else {
    faults.notReadyFrames = notReady.get<int>();
  }
  const json& af = j.value("autofocus_failures", json(0));
  // A boolean is allowed as well as a count: true becomes -1, false becomes 0, and a number is
  // kept as it is.
  faults.autofocusFailures = af.is_boolean() ? (af.get<bool>() ? -1 : 0) : af.get<int>();
  faults.cardFull = j.value("card_full", false);
  faults.disconnectAfterOperations = j.value("disconnect_after_operations", 0);
  faults.disconnectDuringTransfer = j.value("disconnect_during_transfer", false);
}

// The identity keys that fill properties: owner, body serial number, battery, capture target.
void applyShortcuts(const json& j, Scenario& s) {
  // A shortcut whose property is absent from the list is ignored, which can happen when a file
  // replaces the whole list.
  if (Property* p = find(s.properties, 0xD115); p && j.contains("owner"))
    p->text = j.at("owner").get<std::string>();
  if (Property* p = find(s.properties, eosprop::kSerialNumber); p && j.contains("serial_number"))
    p->text = j.at("serial_number").get<std::string>();
  if (Property* p = find(s.properties, 0xD111); p && j.contains("battery"))
    p->value = number(j.at("battery"), "battery");
  Property* target = find(s.properties, eosprop::kCaptureDestination);
  if (target && j.contains("capture_target")) {
    const std::string where = j.at("capture_target").get<std::string>();
    if (where == "ram") {
      target->value = kCaptureToRam;
    } else if (where == "card") {
      target->value = cardDestination(*target);
    } else {
      throw std::runtime_error("capture_target must be \"card\" or \"ram\"");
    }
  }
}

Scenario fromJson(const json& j) {
  // replace_properties has to be listed although only loadScenario() reads it, because the merge
  // copies it in with the file's other keys.
  requireKnownKeys(
      j,
      {"manufacturer", "model", "device_version", "ptp_serial", "friendly_name", "guid",
       "battery_percent", "owner", "serial_number", "battery", "capture_target", "liveview", "card",
       "capture", "faults", "properties", "replace_properties"},
      "the scenario");
  Scenario s;
  s.manufacturer = j.value("manufacturer", "");
  s.model = j.value("model", "");
  s.deviceVersion = j.value("device_version", "");
  s.ptpSerial = j.value("ptp_serial", "");
  s.friendlyName = j.value("friendly_name", "");
  s.guid = j.value("guid", "");
  s.batteryPercent = j.value("battery_percent", 100);
  for (const json& entry : j.value("properties", json::array()))
    s.properties.push_back(parseProperty(entry));
  const json& live = j.value("liveview", json::object());
  s.liveViewWidth = live.value("width", 960);
  s.liveViewHeight = live.value("height", 640);
  const json& capture = j.value("capture", json::object());
  s.captureWidth = capture.value("width", 1920);
  s.captureHeight = capture.value("height", 1280);
  s.captureSource = capture.value("source", "");
  const json& card = j.value("card", json::object());
  // The default's type decides what value() returns; uint64_t holds byte counts beyond 32 bits.
  s.cardCapacity = card.value("capacity_bytes", uint64_t{32000000000});
  s.cardFree = card.value("free_bytes", uint64_t{30000000000});
  s.cardDescription = card.value("description", "SD");
  s.cardLabel = card.value("label", "EOS_DIGITAL");
  parseFaults(j.value("faults", json::object()), s.faults);
  applyShortcuts(j, s);
  // encodePattern() draws a bar of width / 16 pixels, which would vanish below 16, and it divides
  // by both sizes, so zero must not reach it.
  if (s.liveViewWidth < 16 || s.liveViewHeight < 16 || s.captureWidth < 16 || s.captureHeight < 16)
    throw std::runtime_error("live-view and capture sizes must be at least 16x16");
  return s;
}

json parseText(const std::string& text, const std::string& what) {
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    throw std::runtime_error(what + ": " + e.what());
  }
}

}  // namespace

uint32_t cardDestination(const Property& captureDestination) {
  // Takes the first allowed value that is not RAM: a list of 4 and 2 gives 2. An empty or RAM-only
  // list falls back to 2.
  for (uint32_t v : captureDestination.allowed)
    if (v != kCaptureToRam) return v;
  return 2;
}

Scenario defaultScenario() {
  return fromJson(parseText(defaultScenarioJson(), "default scenario"));
}

Scenario loadScenario(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  json merged = parseText(defaultScenarioJson(), "default scenario");
  const json file = parseText(text, path);
  if (!file.is_object()) throw std::runtime_error(path + ": not a JSON object");
  // Apart from properties, each top-level key replaces the default whole. A file's faults object
  // that holds only busy therefore gets parseFaults() defaults for the rest, not those of the
  // built-in scenario.
  for (const auto& [key, value] : file.items()) {
    if (key == "properties")
      merged[key] = file.value("replace_properties", false)
                        ? value
                        : mergeProperties(merged.at("properties"), value);
    else
      merged[key] = value;
  }
  // A capture source given relative to the scenario file is found next to it.
  json& capture = merged["capture"];
  // For scenarios/a.json a source of shot.jpg becomes scenarios/shot.jpg; an absolute path is
  // kept.
  if (capture.is_object() && capture.contains("source")) {
    const std::filesystem::path source = capture["source"].get<std::string>();
    if (source.is_relative())
      capture["source"] = (std::filesystem::path(path).parent_path() / source).string();
  }
  // json::exception does not derive from std::runtime_error, so a missing key or a wrong type
  // found by fromJson() is converted here; its own runtime errors pass through unchanged.
  try {
    return fromJson(merged);
  } catch (const json::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace vxeosbody
