// Files and live-view frames from the camera.
#pragma once

#include <cstdint>
#include <vector>

#include <gphoto2/gphoto2-file.h>

#include "Call.h"
#include "Common.h"

namespace gp2 {

// The file's bytes as libgphoto2 gives them (the picture, or its preview).
EdsError fetchFile(ItemObject& item, CameraFileType type, std::vector<uint8_t>& bytes);

// The camera's live-view frame (a JPEG).
EdsError fetchPreview(Device& device, std::vector<uint8_t>& bytes);

}  // namespace gp2
