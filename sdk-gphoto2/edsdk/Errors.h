// libgphoto2's result codes turned into the vendor codes the camera layer handles.
#pragma once

#include <cstdint>

#include "EdsSimTypes.h"

namespace gp2 {

// GP_OK -> 0; busy -> device busy; a camera that is gone -> disconnected; I/O ->
// USB bus error; everything else to the nearest vendor code or internal error.
EdsError fromDriver(int result);

// True when the result means the camera is no longer there.
bool meansVanished(int result);

}  // namespace gp2
