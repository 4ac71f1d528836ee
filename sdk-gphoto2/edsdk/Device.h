// One camera on the bus as libgphoto2 names it (model and port), with its
// session and the state the vendor interface keeps for it.
#pragma once

#include <cstdint>
#include <string>

#include <gphoto2/gphoto2-camera.h>

#include "edscommon/EventHandlers.h"

namespace gp2 {

struct Device {
  std::string model;
  std::string port;
  bool newerProtocol = true;
  Camera* session = nullptr;  // from EdsOpenSession to EdsCloseSession
  bool connected = true;      // false once the camera left the bus
  uint32_t saveTo = 1;        // 1 card, 2 computer, 3 both
  bool capacitySet = false;
  uint32_t evfMode = 0;
  uint32_t evfOutput = 0;
  uint32_t depthOfFieldPreview = 0;
  uint32_t evfZoom = 1;                 // the driver reads zoom back as "0" and
  int32_t evfZoomPosition[2] = {0, 0};  // its position as "0,0": what was last written
  bool halfPressed = false;             // the shutter button as the library left it
  bool fullPressed = false;
  int picturesExpected = 0;      // releases whose files have not been announced yet
  bool previewInDoubt = true;    // no frame since live view started or since a failed one
  const void* handle = nullptr;  // its camera handle while one lives
  edscommon::EventHandlers handlers;
};

}  // namespace gp2
