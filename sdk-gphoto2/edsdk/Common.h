// The vendor side's common code (sdk-common: handles, journal, streams) by its
// own names in the libgphoto2 library.
#pragma once

#include "edscommon/EventHandlers.h"
#include "edscommon/Journal.h"
#include "edscommon/Objects.h"
#include "edscommon/Streams.h"

namespace gp2 {
using namespace edscommon;
}  // namespace gp2
