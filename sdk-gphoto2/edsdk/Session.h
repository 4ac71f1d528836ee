// Finding cameras on the bus and opening and closing a libgphoto2 session on one.
#pragma once

#include <memory>
#include <vector>

#include "Device.h"
#include "EdsSimTypes.h"

namespace gp2 {

// The cameras libgphoto2 detects, then the one EDSDK_GP2_CAMERA names as
// "MODEL@PORT" (a camera autodetection does not report, such as the
// "Directory Browse" driver on "disk:/some/folder").
EdsError detectCameras(std::vector<std::shared_ptr<Device>>& found);

EdsError openSession(Device& device);
void closeSession(Device& device);

// Frees the driver lists kept between sessions (the library's end).
void forgetDriverLists();

}  // namespace gp2
