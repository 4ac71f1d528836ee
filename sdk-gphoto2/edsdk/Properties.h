// Camera properties by vendor id, each read and written through one setting of
// the ptp2 driver (or kept by the library where the driver has no such setting).
#pragma once

#include <cstdint>
#include <vector>

#include "Device.h"
#include "EdsSimTypes.h"

namespace gp2 {

EdsError propertySize(Device& device, uint32_t id, uint32_t& type, uint32_t& size);
EdsError readProperty(Device& device, uint32_t id, uint32_t size, void* out);
// A write that changes a value queues property event 0x101.
EdsError writeProperty(Device& device, uint32_t id, uint32_t size, const void* data);
EdsError describeProperty(Device& device, uint32_t id, EdsPropertyDesc& desc);

// Journals each choice the body offers that a table has no code for, and each
// code the driver has no text for ("Unknown value 00xx"); such a body works
// for every other value.
void auditChoiceTables(Device& device);

// The vendor's battery level of the driver's "batterylevel" text.
uint32_t batteryLevelOf(const std::string& text);

}  // namespace gp2
