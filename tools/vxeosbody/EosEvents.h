// The records of the EOS GetEvent data: each is a 32-bit size, a 32-bit type
// and its content; an 8-byte record of type 0 ends the list.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Bytes.h"
#include "Card.h"
#include "Scenario.h"

namespace vxeosbody {

// Packs a condensed image format (the driver's 16-bit form) as the body sends it.
void packImageFormat(ByteWriter& w, uint16_t value);
// Reads a packed image format back into the condensed form; nullopt when malformed.
std::optional<uint16_t> unpackImageFormat(ByteReader& r);

class EventQueue {
 public:
  void propertyValue(const Property& p);
  void allowedValues(const Property& p);
  void objectAdded(const CardObject& object, uint32_t storageId);
  void requestTransfer(const CardObject& object);
  void objectRemoved(uint32_t handle);
  void cameraStatus(uint32_t status);
  // The focus record of an OLC info change: focused or not.
  void focusResult(bool focused);
  void willSoonShutdown();

  bool empty() const { return records_.empty(); }
  size_t pending() const { return records_.size(); }
  // All pending records and the end marker.
  Bytes drain();

 private:
  void push(uint32_t type, ByteWriter content);
  std::vector<Bytes> records_;
};

}  // namespace vxeosbody
