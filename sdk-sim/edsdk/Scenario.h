// The simulated cameras as a scenario describes them (JSON), and the built-in default.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace edssim {

struct FaultConfig {
  std::string call;
  int64_t match = -1;
  uint32_t result = 0;
  uint32_t from = 1;
  uint32_t count = 0;  // 0: no end
  int camera = -1;     // faults of one camera: its index
};

struct FileConfig {
  std::string name;
  int width = 640;
  int height = 426;
  uint32_t size = 4096;  // bytes of files that are neither JPEG nor RAW
  uint32_t attributes = 0;
};

struct FolderConfig {
  std::string name;
  std::vector<FolderConfig> folders;
  std::vector<FileConfig> files;
};

struct CardConfig {
  bool present = true;
  std::string label = "EOS_DIGITAL";
  uint64_t capacity = 8ull << 30;
  uint64_t shotSize = 0;  // bytes a new shot takes from the card; 0: the size of its files
  std::vector<FolderConfig> folders;
};

struct PropertyOverride {
  uint32_t id = 0;
  bool remove = false;
  std::optional<std::vector<int32_t>> value;  // one or more 32-bit words
  std::optional<std::vector<int32_t>> allowed;
  std::optional<bool> writable;
};

// Something that happens to a camera by itself once calls were made or time has passed.
struct EventConfig {
  enum class Action { Disconnect, StateEvent, Battery };
  enum class Since { Init, Session };
  Action action = Action::Disconnect;
  uint32_t value = 0;  // the state event, or the new battery level
  // Counted: after the calls-th call of this export whose main argument is match (-1: any).
  std::string afterCall;
  int64_t match = -1;
  uint32_t calls = 1;
  // Timed: afterMs after the library's initialisation or the camera's session open.
  std::optional<int> afterMs;
  Since since = Since::Session;
};

struct CameraConfig {
  std::string model = "Canon EOS 5D Mark III";
  std::string port = "usb:001,004";
  std::string owner = "Simulated Owner";
  std::string firmware = "1.2.3";
  std::string bodyId = "0123456789";
  bool newProtocol = true;
  bool liveView = true;
  uint32_t battery = 80;
  int pictureWidth = 1920;
  int pictureHeight = 1280;
  int rawWidth = 640;
  int rawHeight = 426;
  int shutterDelayMs = 150;
  int evfWidth = 960;  // live-view frame size
  int evfHeight = 640;
  int evfNotReadyFrames = 0;
  bool evfStillFrame = false;  // live view repeats its frame while lens, zoom and preview stay
  int focusPoints = 9;         // as property 0x104 reports them; at most 128 are filled
  uint64_t downloadBytesPerSecond = 0;  // 0: downloads take no time
  bool busyWhileShooting = false;       // commands and writes answer 0x81 while a shot is pending
  // A JPEG file's bytes that live view and the JPEG pictures show; empty: the drawn scene.
  std::shared_ptr<const std::vector<uint8_t>> scene;
  std::vector<PropertyOverride> properties;
  std::vector<EventConfig> events;
  CardConfig card;
};

struct Scenario {
  std::vector<CameraConfig> cameras;
  std::vector<FaultConfig> faults;
};

// Parses a scenario; throws std::runtime_error with a readable reason that names the path of
// the value refused ("cameras[0].shutterDelayMs: expected a number").
Scenario parseScenario(const std::string& jsonText);
// Text of the built-in default scenario.
const char* defaultScenarioText();

}  // namespace edssim
