// Files from the camera into the caller's streams, with progress reports.
#pragma once

#include <cstdint>
#include <vector>

#include <gphoto2/gphoto2-file.h>

#include "Call.h"
#include "Streams.h"

namespace gp2 {

// The file's bytes as libgphoto2 gives them (the picture, or its preview).
EdsError fetchFile(ItemObject& item, CameraFileType type, std::vector<uint8_t>& bytes);

// The camera's live-view frame (a JPEG).
EdsError fetchPreview(Device& device, std::vector<uint8_t>& bytes);

// Writes the bytes in tenths; the stream's progress callback hears 0, 10 ... 100
// (every tenth) or 100 (at the end), with the library unlocked.
EdsError writeWithProgress(Call& c, StreamObject& stream, const std::vector<uint8_t>& bytes);

}  // namespace gp2
