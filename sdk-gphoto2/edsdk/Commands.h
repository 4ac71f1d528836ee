// Commands and status commands through the ptp2 driver's EOS settings.
#pragma once

#include <cstdint>

#include "Device.h"
#include "EdsSimTypes.h"

namespace gp2 {

EdsError sendCommand(Device& device, uint32_t command, int32_t param);
EdsError sendStatusCommand(Device& device, uint32_t status, int32_t param);

}  // namespace gp2
