// The body's starting state: identity, EOS properties with their allowed
// values, card, capture and live-view settings, and the faults to play.
// A scenario file holds only what differs from the built-in default
// (default-scenario.json); its properties replace the default's by code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vxeosbody {

enum class PropType { U8, I8, U16, I16, U32, I32, String, ImageFormat };

struct Property {
  uint16_t code = 0;
  std::string name;  // for the journal only
  PropType type = PropType::U32;
  bool writable = true;
  uint32_t value = 0;  // numeric types and image formats (the driver's condensed 16-bit form)
  std::string text;    // strings
  std::vector<uint32_t> allowed;
};

// The next `count` calls of `operation`, after `skip` calls, answer busy (0x2019).
struct BusyFault {
  uint16_t operation = 0;
  int skip = 0;
  int count = 1;
};

struct Faults {
  std::vector<BusyFault> busy;
  // Once live view goes to the PC: after `notReadyAfter` frames, the next `notReadyFrames` answer
  // 0xA102.
  int notReadyAfter = 0;
  int notReadyFrames = 0;
  int autofocusFailures = 0;          // half presses that fail to focus; -1 = all of them
  bool cardFull = false;              // no room on the card: 0 available shots, releases refused
  int disconnectAfterOperations = 0;  // drop the session after this many operations (0 = never)
  bool disconnectDuringTransfer = false;  // drop the session half-way through the first download
};

struct Scenario {
  std::string manufacturer;
  std::string model;
  std::string deviceVersion;
  std::string ptpSerial;
  std::string friendlyName;
  std::string guid;  // 16 bytes as "xx:xx:..." sent in the init acknowledgement
  int batteryPercent = 100;
  std::vector<Property> properties;
  int liveViewWidth = 960;
  int liveViewHeight = 640;
  int captureWidth = 1920;
  int captureHeight = 1280;
  std::string captureSource;  // file whose bytes each picture carries; empty = a generated JPEG
  uint64_t cardCapacity = 0;
  uint64_t cardFree = 0;
  std::string cardDescription;
  std::string cardLabel;
  Faults faults;
};

// The CaptureDestination value that means the card: the first allowed value
// other than RAM, as the driver picks it (2 when the property lists none).
uint32_t cardDestination(const Property& captureDestination);

// The built-in default as JSON text.
const char* defaultScenarioJson();
// The default with the file's settings applied; throws std::runtime_error with the reason.
Scenario loadScenario(const std::string& path);
Scenario defaultScenario();

}  // namespace vxeosbody
