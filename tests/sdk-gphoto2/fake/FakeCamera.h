// A small fake of the libgphoto2 calls the camera library makes, loaded in its
// place by the tests only. It keeps one scripted state (cameras, their settings,
// storages and files, injected failures) and records every call it was asked.
// It answers as the ptp2 driver documents: a release through "eosremoterelease"
// is followed by GP_EVENT_FILE_ADDED for the new file ("/capt0000.jpg" in the
// camera's RAM for capture target "Internal RAM", the card otherwise), an
// unknown setting name is a bad parameter, a camera that left the bus fails
// every call with an I/O error and is no longer detected.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gphoto2/gphoto2.h>

struct _CameraWidget {
  std::string name;
  CameraWidgetType type = GP_WIDGET_TEXT;
  std::string text;
  int number = 0;
  float real = 0;
  std::vector<std::string> choices;
  int readOnly = 0;
};

namespace gpfake {

struct FakeFile {
  std::string folder;
  std::string name;
  std::vector<uint8_t> bytes;
  time_t mtime = 1700000000;
  bool deletable = true;
};

struct Storage {
  std::string basedir;
  std::string label;
  uint64_t capacityKB = 0;
  uint64_t freeKB = 0;
};

struct Failure {
  std::string call;
  int result = GP_ERROR;
  int from = 1;   // counted from 1 among that call's calls
  int count = 0;  // 0: every call from `from` on
  int seen = 0;
  // What the driver logs at the error level as it fails, as the ptp2 driver
  // tells a camera's own result code its return code does not ("... (0xa102:
  // ...)"): heard only by log functions registered at the time.
  std::string log;
};

struct LogFunction {
  int id = 0;
  GPLogLevel level = GP_LOG_ERROR;
  GPLogFunc func = nullptr;
  void* data = nullptr;
};

struct Shot {
  std::string folder = "/store_00020001/DCIM/100CANON";
  int width = 320;
  int height = 213;
  int next = 1;
};

struct FakeCameraState {
  std::string model;
  std::string port;
  bool present = true;
  bool open = false;
  std::map<std::string, _CameraWidget> settings;
  std::vector<Storage> storages;
  std::vector<FakeFile> files;
  Shot shot;
  int previewWidth = 160;
  int previewHeight = 120;
  int ramShots = 0;
  std::deque<CameraFilePath> events;
  // Setting changes a body reports at the start of a session ("PTP Property
  // d103 changed"), before any file: how many, and how many are still pending.
  int changesAtOpen = 0;
  int changesPending = 0;
  std::string vanishAfterCall;  // the camera leaves the bus after this call ...
  int vanishAfterCount = 0;     // ... has been made this many times
  int vanishSeen = 0;
};

struct State {
  std::recursive_mutex lock;
  std::vector<std::shared_ptr<FakeCameraState>> cameras;
  std::vector<Failure> failures;
  std::vector<std::string> calls;
  std::map<std::string, int> callsHeardByLog;  // calls made while a log function was registered
  std::vector<LogFunction> logFunctions;
  std::string error;
  bool loaded = false;
};

State& state();
// Loads GPFAKE_SCRIPT on first use.
void ensureLoaded();
bool loadScript(const std::string& json, std::string& error);

// Records a call with its result (and appends it to GPFAKE_CALLS when set);
// an injected failure replaces the result.
int record(const std::string& call, const std::string& args, int result);
// The injected failure for this call, if one applies now (its log text goes
// to the log functions registered now).
std::optional<int> injected(const std::string& call);
// A call about the camera: counts towards its scripted departure.
void countTowardsVanishing(FakeCameraState& camera, const std::string& call);

std::vector<uint8_t> makeJpeg(int width, int height, int seed);

}  // namespace gpfake
