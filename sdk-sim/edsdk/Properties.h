// A camera's properties: raw values, data types and allowed values.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Scenario.h"

namespace edssim {

struct Property {
  uint32_t type = 0;
  std::vector<uint8_t> data;
  bool writable = true;
  bool hasList = false;
  std::vector<int32_t> allowed;
  uint32_t maxSize = 0;  // texts: the largest size a write may have (with the NUL)
};

class PropertyTable {
 public:
  Property* find(uint32_t id);
  const Property* find(uint32_t id) const;
  void setInt(uint32_t id, uint32_t type, int32_t value, bool writable);
  void setList(uint32_t id, uint32_t type, int32_t value, std::vector<int32_t> allowed);
  void setWords(uint32_t id, uint32_t type, const std::vector<int32_t>& words, bool writable);
  void setText(uint32_t id, const std::string& text, bool writable, uint32_t maxSize);
  void setBlock(uint32_t id, std::vector<uint8_t> bytes);
  void remove(uint32_t id) { props_.erase(id); }
  int32_t intValue(uint32_t id, int32_t fallback = 0) const;
  int32_t word(uint32_t id, int index) const;
  std::string text(uint32_t id) const;
  // Replaces the first word(s) of the value, keeping the data type.
  void storeWords(uint32_t id, const std::vector<int32_t>& words);

 private:
  std::map<uint32_t, Property> props_;
};

std::vector<uint8_t> wordsToBytes(const std::vector<int32_t>& words);

// The built-in properties of a camera of this configuration, with its overrides applied.
PropertyTable cameraProperties(const CameraConfig& config);

}  // namespace edssim
