#include "Scenario.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace edssim {
namespace {

using nlohmann::json;

const char kDefaultScenario[] = R"({
  "cameras": [
    {
      "model": "Canon EOS 5D Mark III",
      "newProtocol": true,
      "liveView": true,
      "card": {
        "folders": [
          {"name": "DCIM", "folders": [
            {"name": "100CANON", "files": [
              {"name": "IMG_0001.JPG"}, {"name": "IMG_0002.JPG"}, {"name": "IMG_0003.CR2"}
            ]},
            {"name": "101CANON", "files": [{"name": "IMG_0101.JPG"}]}
          ]}
        ]
      }
    }
  ]
})";

// Numbers may be written as JSON numbers or as texts ("0x81", "-1").
int64_t number(const json& v, const char* what) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    try {
      size_t used = 0;
      const long long n = std::stoll(s, &used, 0);
      if (used == s.size()) return n;
    } catch (const std::exception&) {
    }
  }
  throw std::runtime_error(std::string("not a number: ") + what);
}

template <class T>
void readString(const json& obj, const char* key, T& out) {
  if (obj.contains(key)) out = obj.at(key).get<std::string>();
}

void readInt(const json& obj, const char* key, int& out) {
  if (obj.contains(key)) out = static_cast<int>(number(obj.at(key), key));
}

std::vector<int32_t> words(const json& v, const char* what) {
  std::vector<int32_t> out;
  if (v.is_array()) {
    for (const auto& e : v) out.push_back(static_cast<int32_t>(number(e, what)));
  } else {
    out.push_back(static_cast<int32_t>(number(v, what)));
  }
  return out;
}

FaultConfig parseFault(const json& j) {
  FaultConfig f;
  f.call = j.at("call").get<std::string>();
  if (j.contains("match")) f.match = number(j.at("match"), "match");
  f.result = static_cast<uint32_t>(number(j.at("result"), "result"));
  if (j.contains("first")) {
    f.from = 1;
    f.count = static_cast<uint32_t>(number(j.at("first"), "first"));
  } else if (j.contains("nth")) {
    f.from = static_cast<uint32_t>(number(j.at("nth"), "nth"));
    f.count = 1;
  } else if (j.contains("from")) {
    f.from = static_cast<uint32_t>(number(j.at("from"), "from"));
  }
  if (j.contains("count")) f.count = static_cast<uint32_t>(number(j.at("count"), "count"));
  if (f.from == 0) throw std::runtime_error("fault calls count from 1");
  return f;
}

FolderConfig parseFolder(const json& j) {
  FolderConfig folder;
  folder.name = j.at("name").get<std::string>();
  for (const auto& sub : j.value("folders", json::array())) folder.folders.push_back(parseFolder(sub));
  for (const auto& f : j.value("files", json::array())) {
    FileConfig file;
    file.name = f.at("name").get<std::string>();
    readInt(f, "width", file.width);
    readInt(f, "height", file.height);
    if (f.contains("size")) file.size = static_cast<uint32_t>(number(f.at("size"), "size"));
    if (f.contains("attributes"))
      file.attributes = static_cast<uint32_t>(number(f.at("attributes"), "attributes"));
    if (file.width <= 0 || file.height <= 0) throw std::runtime_error("bad picture size");
    folder.files.push_back(file);
  }
  return folder;
}

CardConfig parseCard(const json& j) {
  CardConfig card;
  if (j.is_null()) {
    card.present = false;
    return card;
  }
  readString(j, "label", card.label);
  if (j.contains("capacity")) card.capacity = static_cast<uint64_t>(number(j.at("capacity"), "capacity"));
  for (const auto& f : j.value("folders", json::array())) card.folders.push_back(parseFolder(f));
  return card;
}

std::vector<PropertyOverride> parseProperties(const json& j) {
  std::vector<PropertyOverride> out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    PropertyOverride p;
    p.id = static_cast<uint32_t>(number(json(it.key()), "property id"));
    const json& v = it.value();
    if (v.is_null()) {
      p.remove = true;
    } else {
      if (v.contains("value")) p.value = words(v.at("value"), "value");
      if (v.contains("allowed")) p.allowed = words(v.at("allowed"), "allowed");
      if (v.contains("writable")) p.writable = v.at("writable").get<bool>();
    }
    out.push_back(p);
  }
  return out;
}

CameraConfig parseCamera(const json& j, int index, Scenario& scenario) {
  CameraConfig c;
  readString(j, "model", c.model);
  readString(j, "port", c.port);
  readString(j, "owner", c.owner);
  readString(j, "firmware", c.firmware);
  readString(j, "bodyId", c.bodyId);
  if (j.contains("newProtocol")) c.newProtocol = j.at("newProtocol").get<bool>();
  if (j.contains("liveView")) c.liveView = j.at("liveView").get<bool>();
  if (j.contains("battery")) c.battery = static_cast<uint32_t>(number(j.at("battery"), "battery"));
  readInt(j, "pictureWidth", c.pictureWidth);
  readInt(j, "pictureHeight", c.pictureHeight);
  readInt(j, "rawWidth", c.rawWidth);
  readInt(j, "rawHeight", c.rawHeight);
  readInt(j, "shutterDelayMs", c.shutterDelayMs);
  readInt(j, "evfNotReadyFrames", c.evfNotReadyFrames);
  readInt(j, "focusPoints", c.focusPoints);
  if (j.contains("evfStillFrame")) c.evfStillFrame = j.at("evfStillFrame").get<bool>();
  if (c.pictureWidth < 16 || c.pictureHeight < 16 || c.pictureWidth > 10000 ||
      c.pictureHeight > 10000 || c.rawWidth < 16 || c.rawHeight < 16 || c.rawWidth > 4000 ||
      c.rawHeight > 4000)
    throw std::runtime_error("picture size out of range");
  if (c.focusPoints < 0 || c.focusPoints > 100000) throw std::runtime_error("bad focusPoints");
  if (c.shutterDelayMs < 0 || c.shutterDelayMs > 60000) throw std::runtime_error("bad shutterDelayMs");
  if (c.model.size() > 255 || c.port.size() > 255) throw std::runtime_error("text too long");
  if (j.contains("card")) c.card = parseCard(j.at("card"));
  if (j.contains("properties")) c.properties = parseProperties(j.at("properties"));
  for (const auto& f : j.value("faults", json::array())) {
    FaultConfig fault = parseFault(f);
    fault.camera = index;
    scenario.faults.push_back(fault);
  }
  return c;
}

}  // namespace

Scenario parseScenario(const std::string& jsonText) {
  try {
    const json root = json::parse(jsonText);
    Scenario scenario;
    // Without a camera list the default cameras are used, so a scenario may set faults only.
    const json cameras =
        root.contains("cameras") ? root.at("cameras") : json::parse(kDefaultScenario).at("cameras");
    if (!cameras.is_array()) throw std::runtime_error("scenario: cameras must be a list");
    for (const auto& cam : cameras) {
      const int index = static_cast<int>(scenario.cameras.size());
      CameraConfig config = parseCamera(cam, index, scenario);
      scenario.cameras.push_back(std::move(config));
    }
    for (const auto& f : root.value("faults", json::array())) scenario.faults.push_back(parseFault(f));
    return scenario;
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("scenario: ") + e.what());
  }
}

const char* defaultScenarioText() { return kDefaultScenario; }

}  // namespace edssim
