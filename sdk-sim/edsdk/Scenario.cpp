/*
 * Turns the JSON text of a scenario into camera configurations and a list of faults. parseScenario
 * parses the text and parseRoot walks down through parseCamera to the card, event, fault and
 * property parsers. Optional keys go through small readers that leave the default of the
 * configuration struct in place when the key is absent. Faults set on a camera and faults set at
 * the root end in the same scenario list, the former marked with the camera's index. The parsers
 * carry on after a refuse call as if the value were good, so refuse must not return.
 */
#include "Scenario.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "ExportNames.h"
#include "ScenarioField.h"

namespace edssim {
namespace {

using nlohmann::json;

// parseRoot also parses this text whenever it runs, so it has to stay valid JSON with a "cameras"
// list that the parsers below accept.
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

// The limits are held as int64_t to match the bounds of readInt, so the largest uint32_t stays
// positive.
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kUInt32Max = std::numeric_limits<uint32_t>::max();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr size_t kTextLimit = 255;  // bytes of the texts the records hold

// The bounds must fit T, because the cast does not check. An absent key leaves out as it was.
template <class T>
void readInt(const Field& obj, const char* key, T& out, int64_t min, int64_t max) {
  if (obj.has(key)) out = static_cast<T>(obj.member(key).integer(min, max));
}

void readText(const Field& obj, const char* key, std::string& out,
              size_t maxBytes = std::numeric_limits<size_t>::max()) {
  if (obj.has(key)) out = obj.member(key).text(maxBytes);
}

void readBool(const Field& obj, const char* key, bool& out) {
  if (obj.has(key)) out = obj.member(key).boolean();
}

// Checking the name here reports a misspelled export while the scenario is read, instead of
// leaving an entry that matches no call.
std::string exportName(const Field& f) {
  std::string name = f.text();
  if (!isExportName(name)) f.refuse("unknown export \"" + name + "\"");
  return name;
}

// A 32-bit word, written signed or unsigned.
int32_t word(const Field& f) { return static_cast<int32_t>(f.integer(kInt32Min, kUInt32Max)); }

std::vector<int32_t> wordList(const Field& f) {
  std::vector<int32_t> out;
  for (const Field& e : f.list()) out.push_back(word(e));
  return out;
}

FaultConfig parseFault(const Field& f) {
  f.allowKeys({"call", "match", "result", "first", "nth", "from", "count"});
  FaultConfig fault;
  fault.call = exportName(f.member("call"));
  readInt(f, "match", fault.match, kInt64Min, kInt64Max);
  fault.result = static_cast<uint32_t>(f.member("result").integer(0, kUInt32Max));
  // Each has() adds 0 or 1, so a sum above 1 means that two ways of choosing the calls were mixed.
  if (f.has("first") + f.has("nth") + f.has("from") > 1)
    f.refuse("first, nth and from exclude each other");
  // first and nth set the count themselves, so a separate count makes sense beside from alone.
  if (f.has("count") && !f.has("from")) f.member("count").refuse("needs from");
  // "first": 3 sets count to 3 and leaves from at its default, while "nth": 3 sets from to 3 and
  // count to 1.
  if (f.has("first")) fault.count = static_cast<uint32_t>(f.member("first").integer(1, kUInt32Max));
  if (f.has("nth")) {
    fault.from = static_cast<uint32_t>(f.member("nth").integer(1, kUInt32Max));
    fault.count = 1;
  }
  // These two cannot overwrite the values set by first or nth, because the checks above exclude
  // such mixtures.
  readInt(f, "from", fault.from, 1, kUInt32Max);
  readInt(f, "count", fault.count, 1, kUInt32Max);
  return fault;
}

// The keys an event may have: those of its trigger and of its action.
std::vector<std::string_view> eventKeys(const Field& f) {
  std::vector<std::string_view> keys{"do"};
  // Equal answers mean that both triggers or neither were given; an event needs exactly one.
  if (f.has("after") == f.has("afterMs")) f.refuse("needs either \"after\" or \"afterMs\"");
  if (f.has("after"))
    keys.insert(keys.end(), {"after", "calls", "match"});
  else
    keys.insert(keys.end(), {"afterMs", "since"});
  // The action decides the one further key, so a "level" beside "stateEvent" is not in the
  // returned list. A disconnect adds no key.
  const std::string action = f.member("do").text();
  if (action == "stateEvent")
    keys.push_back("event");
  else if (action == "battery")
    keys.push_back("level");
  else if (action != "disconnect")
    f.member("do").refuse("unknown action \"" + action + "\"");
  return keys;
}

EventConfig::Since parseSince(const Field& f) {
  const std::string since = f.text();
  if (since == "init") return EventConfig::Since::Init;
  if (since != "session") f.refuse("expected \"init\" or \"session\"");
  return EventConfig::Since::Session;
}

EventConfig parseEvent(const Field& f) {
  // eventKeys has to run first: it refuses a wrong trigger or an unknown action, which lets the
  // branches below do without error cases of their own.
  f.allowKeys(eventKeys(f));
  EventConfig e;
  if (f.has("after")) {
    e.afterCall = exportName(f.member("after"));
    readInt(f, "calls", e.calls, 1, kUInt32Max);
    readInt(f, "match", e.match, kInt64Min, kInt64Max);
  } else {
    // The limit is one day, 86,400,000 ms, which fits an int.
    e.afterMs = static_cast<int>(f.member("afterMs").integer(0, 24 * 3600 * 1000));
    if (f.has("since")) e.since = parseSince(f.member("since"));
  }
  // A disconnect matches neither branch and keeps the action and value that EventConfig starts
  // with.
  const std::string action = f.member("do").text();
  if (action == "stateEvent") {
    e.action = EventConfig::Action::StateEvent;
    e.value = static_cast<uint32_t>(f.member("event").integer(0x301, 0x3FF));
  } else if (action == "battery") {
    e.action = EventConfig::Action::Battery;
    e.value = static_cast<uint32_t>(f.member("level").integer(0, kUInt32Max));
  }
  return e;
}

FileConfig parseFile(const Field& f) {
  f.allowKeys({"name", "width", "height", "size", "attributes"});
  FileConfig file;
  file.name = f.member("name").text(kTextLimit);
  readInt(f, "width", file.width, 1, 10000);
  readInt(f, "height", file.height, 1, 10000);
  readInt(f, "size", file.size, 0, kUInt32Max);
  readInt(f, "attributes", file.attributes, 0, 0x23);
  // The range alone would let through values such as 0x04 or 0x10, which lie below 0x23 but have
  // bits outside it. 0x21 passes, being 0x20 and 0x01 together.
  if (file.attributes & ~0x23u)
    f.member("attributes").refuse("only 0x01, 0x02 and 0x20 are attributes");
  return file;
}

// Calls itself for subfolders, so the tree may be as deep as the JSON; folders and files keep
// their order there.
FolderConfig parseFolder(const Field& f) {
  f.allowKeys({"name", "folders", "files"});
  FolderConfig folder;
  folder.name = f.member("name").text(kTextLimit);
  if (f.has("folders"))
    for (const Field& sub : f.member("folders").list()) folder.folders.push_back(parseFolder(sub));
  if (f.has("files"))
    for (const Field& file : f.member("files").list()) folder.files.push_back(parseFile(file));
  return folder;
}

CardConfig parseCard(const Field& f) {
  CardConfig card;
  // A null card means an empty slot, which differs from leaving the key out: then parseCamera
  // keeps the default card of CameraConfig.
  if (f.isNull()) {
    card.present = false;
    return card;
  }
  f.allowKeys({"label", "capacity", "shotSize", "folders"});
  readText(f, "label", card.label, kTextLimit);
  readInt(f, "capacity", card.capacity, 0, kInt64Max);
  readInt(f, "shotSize", card.shotSize, 0, kInt64Max);
  if (f.has("folders"))
    for (const Field& folder : f.member("folders").list())
      card.folders.push_back(parseFolder(folder));
  return card;
}

PropertyOverride parseProperty(const std::string& key, const Field& f) {
  PropertyOverride p;
  int64_t id = 0;
  // The property id is the JSON key, hence a text to be converted. The range is tested on the
  // 64-bit number, before the cast could cut it down.
  if (!numberFromText(key, id) || id < 0 || id > kUInt32Max) f.refuse("not a property id");
  p.id = static_cast<uint32_t>(id);
  // A null value asks for the property to be removed, so there are no further keys to read.
  if (f.isNull()) {
    p.remove = true;
    return p;
  }
  f.allowKeys({"value", "allowed", "writable"});
  if (f.has("value")) {
    const Field value = f.member("value");
    // A single number becomes a list of one word, so that both spellings end in the same form.
    p.value = value.isList() ? wordList(value) : std::vector<int32_t>{word(value)};
  }
  if (f.has("allowed")) p.allowed = wordList(f.member("allowed"));
  if (f.has("writable")) p.writable = f.member("writable").boolean();
  return p;
}

// A key read by parseCamera or its helpers must be listed here as well, since this is the list
// given to allowKeys.
const std::vector<std::string_view> kCameraKeys{"model",
                                                "port",
                                                "newProtocol",
                                                "liveView",
                                                "owner",
                                                "firmware",
                                                "bodyId",
                                                "battery",
                                                "pictureWidth",
                                                "pictureHeight",
                                                "rawWidth",
                                                "rawHeight",
                                                "shutterDelayMs",
                                                "evfWidth",
                                                "evfHeight",
                                                "evfNotReadyFrames",
                                                "evfStillFrame",
                                                "focusPoints",
                                                "downloadBytesPerSecond",
                                                "busyWhileShooting",
                                                "scene",
                                                "faults",
                                                "events",
                                                "properties",
                                                "card"};

void readTexts(const Field& f, CameraConfig& c) {
  readText(f, "model", c.model, kTextLimit);
  readText(f, "port", c.port, kTextLimit);
  readText(f, "owner", c.owner);
  readText(f, "firmware", c.firmware);
  readText(f, "bodyId", c.bodyId);
}

// Delays, counts and rates may be 0, but picture sizes start at 16, so a width or height from the
// scenario cannot be zero.
void readNumbers(const Field& f, CameraConfig& c) {
  readInt(f, "battery", c.battery, 0, kUInt32Max);
  readInt(f, "pictureWidth", c.pictureWidth, 16, 10000);
  readInt(f, "pictureHeight", c.pictureHeight, 16, 10000);
  readInt(f, "rawWidth", c.rawWidth, 16, 4000);
  readInt(f, "rawHeight", c.rawHeight, 16, 4000);
  readInt(f, "shutterDelayMs", c.shutterDelayMs, 0, 60000);
  readInt(f, "evfWidth", c.evfWidth, 16, 10000);
  readInt(f, "evfHeight", c.evfHeight, 16, 10000);
  readInt(f, "evfNotReadyFrames", c.evfNotReadyFrames, 0, kInt32Max);
  readInt(f, "focusPoints", c.focusPoints, 0, 100000);
  readInt(f, "downloadBytesPerSecond", c.downloadBytesPerSecond, 0, kInt64Max);
}

// The bytes of the JPEG file named by "scene".
void readScene(const Field& f, CameraConfig& c) {
  if (!f.has("scene")) return;
  const Field& field = f.member("scene");
  const std::string path = field.text();
  // The path is used as written, so a relative one depends on the working directory of the
  // process. Binary mode keeps Windows from translating bytes of the picture.
  std::ifstream in(path, std::ios::binary);
  if (!in) field.refuse("the scene file \"" + path + "\" cannot be read");
  auto bytes = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                      std::istreambuf_iterator<char>());
  // The size is tested first because the three comparisons index the vector. They look for the
  // JPEG start marker and the first byte of the marker after it.
  if (bytes->size() < 3 || (*bytes)[0] != 0xFF || (*bytes)[1] != 0xD8 || (*bytes)[2] != 0xFF)
    field.refuse("the scene file \"" + path + "\" is no JPEG");
  c.scene = std::move(bytes);
}

void readSwitches(const Field& f, CameraConfig& c) {
  readBool(f, "newProtocol", c.newProtocol);
  readBool(f, "liveView", c.liveView);
  readBool(f, "evfStillFrame", c.evfStillFrame);
  readBool(f, "busyWhileShooting", c.busyWhileShooting);
}

// index must be the position the camera will take in scenario.cameras, because its faults are tied
// to it by that number alone.
CameraConfig parseCamera(const Field& f, int index, Scenario& scenario) {
  f.allowKeys(kCameraKeys);
  CameraConfig c;
  readTexts(f, c);
  readNumbers(f, c);
  readSwitches(f, c);
  readScene(f, c);
  if (f.has("card")) c.card = parseCard(f.member("card"));
  if (f.has("properties"))
    for (const auto& [key, value] : f.member("properties").members())
      c.properties.push_back(parseProperty(key, value));
  if (f.has("events"))
    for (const Field& e : f.member("events").list()) c.events.push_back(parseEvent(e));
  if (f.has("faults"))
    for (const Field& fault : f.member("faults").list()) {
      // Camera faults go straight into the scenario's list, ahead of the root faults, which
      // parseRoot appends last.
      scenario.faults.push_back(parseFault(fault));
      scenario.faults.back().camera = index;
    }
  return c;
}

void parseRoot(const Field& root, Scenario& scenario) {
  root.allowKeys({"cameras", "faults"});
  // Without a camera list the default cameras are used, so a scenario may set faults only.
  const json defaults = json::parse(kDefaultScenario);
  // An empty "cameras" list still counts as given, so the default camera does not step in for it.
  const Field cameras =
      root.has("cameras") ? root.member("cameras") : Field(defaults, "").member("cameras");
  for (const Field& cam : cameras.list()) {
    // The size before push_back is the index the new camera gets: 0 for the first, 1 for the
    // second.
    const int index = static_cast<int>(scenario.cameras.size());
    scenario.cameras.push_back(parseCamera(cam, index, scenario));
  }
  // The camera member of these faults stays at its default, as they belong to no single entry of
  // the list.
  if (root.has("faults"))
    for (const Field& f : root.member("faults").list()) scenario.faults.push_back(parseFault(f));
}

}  // namespace

Scenario parseScenario(const std::string& jsonText) {
  json root;
  // A json::parse_error is not a std::runtime_error, so it is converted to let callers catch
  // syntax errors as that type.
  try {
    root = json::parse(jsonText);
  } catch (const json::parse_error& e) {
    throw std::runtime_error(std::string("scenario is not valid JSON: ") + e.what());
  }
  // Filled locally and returned at the end, so an exception part way leaves the caller without a
  // half-read scenario.
  Scenario scenario;
  parseRoot(Field(root, ""), scenario);
  return scenario;
}

// The text is a static array: the pointer stays valid while the library is loaded and must not be
// freed.
const char* defaultScenarioText() { return kDefaultScenario; }

}  // namespace edssim
