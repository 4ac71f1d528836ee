// Generated JPEG pictures: a colour gradient with a bar that moves with the
// frame number, so consecutive live-view frames differ.
#pragma once

#include "Bytes.h"

namespace vxeosbody {

// Throws std::runtime_error when libjpeg fails.
Bytes encodePattern(int width, int height, int frame, int quality);

}  // namespace vxeosbody
