// The library's state: initialisation, the libgphoto2 context, handles, the
// cameras seen on the bus, events waiting for their handlers, the image codecs.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include <gphoto2/gphoto2-context.h>

#include "Common.h"
#include "Device.h"
#include "EventPump.h"
#include "ImageLib.h"

namespace gp2 {

struct PendingEvent {
  enum class Class { Object, Property, State };
  Class eventClass;
  uint32_t code;
  std::shared_ptr<Device> device;
  void* item = nullptr;  // object events: a handle the client owns
};

class Library {
 public:
  std::recursive_mutex mutex;
  bool initialized = false;
  GPContext* context = nullptr;
  Handles handles;
  std::vector<std::shared_ptr<Device>> devices;
  std::deque<PendingEvent> pending;
  ImageLib images;
  EventPump pump;

  // The device of that model and port, made when first seen.
  std::shared_ptr<Device> deviceAt(const std::string& model, const std::string& port);
  // A handle on the device's camera: the existing one with one more reference, or a new one.
  void* cameraHandle(const std::shared_ptr<Device>& device);
  void queue(PendingEvent event) { pending.push_back(std::move(event)); }
};

Library& lib();

}  // namespace gp2
