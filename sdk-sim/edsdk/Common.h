// The vendor side's common code (sdk-common: handles, journal, streams) by its
// own names in the stand-in.
#pragma once

#include "edscommon/EventHandlers.h"
#include "edscommon/Journal.h"
#include "edscommon/Objects.h"
#include "edscommon/Streams.h"

namespace edssim {
using namespace edscommon;
}  // namespace edssim
