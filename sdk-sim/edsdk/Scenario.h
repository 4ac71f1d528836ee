// The simulated cameras as a scenario describes them (JSON), and the built-in default.
#pragma once

#include <cstdint>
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
  std::vector<FolderConfig> folders;
};

struct PropertyOverride {
  uint32_t id = 0;
  bool remove = false;
  std::optional<std::vector<int32_t>> value;  // one or more 32-bit words
  std::optional<std::vector<int32_t>> allowed;
  std::optional<bool> writable;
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
  int evfNotReadyFrames = 0;
  bool evfStillFrame = false;  // live view repeats its frame while lens, zoom and preview stay
  int focusPoints = 9;  // as property 0x104 reports them; at most 128 are filled
  std::vector<PropertyOverride> properties;
  CardConfig card;
};

struct Scenario {
  std::vector<CameraConfig> cameras;
  std::vector<FaultConfig> faults;
};

// Parses a scenario; throws std::runtime_error with a readable reason.
Scenario parseScenario(const std::string& jsonText);
// Text of the built-in default scenario.
const char* defaultScenarioText();

}  // namespace edssim
