/*
 * Keeps one Device per model and port and hands out counted camera handles for it.
 */
#include "Library.h"

#include "Common.h"
#include "SdkObjects.h"

namespace gp2 {

Library& lib() {
  static Library instance;
  return instance;
}

std::shared_ptr<Device> Library::deviceAt(const std::string& model, const std::string& port) {
  for (const auto& known : devices)
    if (known->model == model && known->port == port) return known;
  auto device = std::make_shared<Device>();
  device->model = model;
  device->port = port;
  devices.push_back(device);
  return device;
}

void* Library::cameraHandle(const std::shared_ptr<Device>& device) {
  // The stored address may outlive its object and be reused by another, so it must still be a live
  // camera of this same device.
  if (auto live = handles.get<CameraObject>(device->handle); live && live->device == device) {
    handles.retain(*live);
    return live.get();
  }
  auto made = handles.make<CameraObject>(device);
  device->handle = made.get();
  return made.get();
}

}  // namespace gp2
