// The fake's scripted state: read from JSON, with the record of every call.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "FakeCamera.h"

namespace gpfake {

namespace {

using nlohmann::json;

// A member that may be missing: an empty one then.
const json& listed(const json& j, const char* key) {
  // Static because a reference to it is returned and must outlive the call.
  static const json none = json::array();
  return j.contains(key) ? j.at(key) : none;
}

CameraWidgetType widgetType(const std::string& name) {
  if (name == "radio") return GP_WIDGET_RADIO;
  if (name == "menu") return GP_WIDGET_MENU;
  if (name == "toggle") return GP_WIDGET_TOGGLE;
  if (name == "date") return GP_WIDGET_DATE;
  if (name == "range") return GP_WIDGET_RANGE;
  return GP_WIDGET_TEXT;
}

_CameraWidget settingFrom(const std::string& name, const json& j) {
  _CameraWidget w;
  w.name = name;
  w.type = widgetType(j.value("type", "text"));
  w.readOnly = j.value("readonly", false) ? 1 : 0;
  if (j.contains("choices")) w.choices = j.at("choices").get<std::vector<std::string>>();
  // A setting without a value throws here, as do other required members read with at(); loadScript
  // catches it and hands its text back as the error.
  const json& value = j.at("value");
  if (value.is_string()) {
    w.text = value.get<std::string>();
  } else {
    // A number is kept in both forms, so 2.5 gives number 2 and real 2.5, while text stays empty.
    w.number = value.get<int>();
    w.real = value.get<float>();
  }
  return w;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A file in the root keeps "/" as its folder: "/a.jpg" gives "/", where the plain cut would give
  // an empty string. "/store/a.jpg" gives "/store".
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The content comes from the first of three that applies: a JPEG made to width and height, the
// bytes of a source file on disk, or filler of the given size. An entry with a width therefore
// ignores its source, and one with a width but no height is an error.
FakeFile fileFrom(const json& j, int seed) {
  FakeFile f;
  const std::string path = j.at("path").get<std::string>();
  f.folder = folderOf(path);
  f.name = path.substr(path.rfind('/') + 1);
  f.deletable = j.value("deletable", true);
  if (j.contains("width")) {
    f.bytes = makeJpeg(j.at("width").get<int>(), j.at("height").get<int>(), seed);
  } else if (j.contains("source")) {
    std::ifstream in(j.at("source").get<std::string>(), std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), {});
  } else {
    // The filler repeats the seed as one byte: the second file of a camera, without other keys, is
    // 4096 bytes of value 2.
    f.bytes.assign(j.value("size", 4096), static_cast<uint8_t>(seed));
  }
  return f;
}

std::shared_ptr<FakeCameraState> cameraFrom(const json& j) {
  auto c = std::make_shared<FakeCameraState>();
  c->model = j.value("model", "Canon EOS 5D Mark III");
  c->port = j.value("port", "usb:001,004");
  for (const auto& [name, setting] : listed(j, "settings").items())
    c->settings[name] = settingFrom(name, setting);
  for (const json& s : listed(j, "storages"))
    c->storages.push_back({s.at("basedir"), s.value("label", ""), s.value("capacityKB", 0ull),
                           s.value("freeKB", 0ull)});
  int seed = 1;
  // Each file gets the next seed, so neighbouring files of the same size still differ in content
  // and a mix-up between them shows.
  for (const json& f : listed(j, "files")) c->files.push_back(fileFrom(f, seed++));
  if (j.contains("shot")) {
    const json& s = j.at("shot");
    c->shot.folder = s.value("folder", c->shot.folder);
    c->shot.width = s.value("width", c->shot.width);
    c->shot.height = s.value("height", c->shot.height);
    c->shot.next = s.value("next", c->shot.next);
  }
  if (j.contains("preview")) {
    c->previewWidth = j.at("preview").value("width", 160);
    c->previewHeight = j.at("preview").value("height", 120);
  }
  c->changesAtOpen = j.value("changes_at_open", 0);
  if (j.contains("vanish")) {
    c->vanishAfterCall = j.at("vanish").at("after").get<std::string>();
    c->vanishAfterCount = j.at("vanish").value("calls", 1);
  }
  return c;
}

}  // namespace

// The one state all of the fake shares, built on the first call, so it is ready however early that
// call comes.
State& state() {
  static State instance;
  return instance;
}

bool loadScript(const std::string& text, std::string& error) {
  try {
    // Parsing comes before anything is cleared, so text that is not JSON leaves the earlier state
    // as it was. The recorded calls and the registered log functions are not touched by a load.
    const json j = json::parse(text);
    State& s = state();
    std::lock_guard lock(s.lock);
    s.cameras.clear();
    s.failures.clear();
    s.callsHeardByLog.clear();
    for (const json& c : listed(j, "cameras")) s.cameras.push_back(cameraFrom(c));
    // Each failure needs its call and result. Without from and count it applies from the first
    // call on and does not run out. The 0 after them is seen, so counting starts anew with each
    // load.
    for (const json& f : listed(j, "failures"))
      s.failures.push_back({f.at("call"), f.at("result"), f.value("from", 1), f.value("count", 0),
                            0, f.value("log", "")});
    s.loaded = true;
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

void ensureLoaded() {
  State& s = state();
  std::lock_guard lock(s.lock);
  if (s.loaded) return;
  // Set before the script is read, so that a missing or refused script is not tried again at every
  // call. It also keeps a script given through gpfake_load from being replaced by the one in the
  // environment.
  s.loaded = true;
  const char* path = std::getenv("GPFAKE_SCRIPT");
  if (!path) return;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  if (!loadScript(text.str(), s.error)) std::fprintf(stderr, "gpfake: %s\n", s.error.c_str());
}

// Counts the call on each entry of that name until one applies, and returns that one's result;
// entries after it do not count this call. With from 2 and count 1, call 1 passes (1 < 2), call 2
// fails, and call 3 passes again (3 >= 2 + 1). It takes no lock of its own.
std::optional<int> injected(const std::string& call) {
  for (Failure& f : state().failures) {
    if (f.call != call) continue;
    const int n = ++f.seen;
    if (n < f.from || (f.count != 0 && n >= f.from + f.count)) continue;
    if (!f.log.empty())
      for (const LogFunction& listener : state().logFunctions)
        if (listener.level >= GP_LOG_ERROR)
          listener.func(GP_LOG_ERROR, "ptp2/library.c", f.log.c_str(), listener.data);
    return f.result;
  }
  return std::nullopt;
}

// Hands the result back unchanged, so a caller can record and return in one statement.
int record(const std::string& call, const std::string& args, int result) {
  State& s = state();
  const std::string line = call + "(" + args + ") -> " + std::to_string(result);
  s.calls.push_back(line);
  if (!s.logFunctions.empty()) ++s.callsHeardByLog[call];
  // The file is opened for appending and closed again for each line, so the lines written so far
  // stay readable even if the process ends abruptly.
  if (const char* path = std::getenv("GPFAKE_CALLS")) {
    if (FILE* f = std::fopen(path, "a")) {
      std::fprintf(f, "%s\n", line.c_str());
      std::fclose(f);
    }
  }
  return result;
}

void countTowardsVanishing(FakeCameraState& camera, const std::string& call) {
  if (camera.vanishAfterCall != call) return;
  // With a count of 2 the camera is still present after the first such call and gone after the
  // second. The call that reaches the count is itself the one that clears the flag, and later ones
  // leave it cleared.
  if (++camera.vanishSeen >= camera.vanishAfterCount) camera.present = false;
}

}  // namespace gpfake
