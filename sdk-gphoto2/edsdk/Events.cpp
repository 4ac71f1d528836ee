/*
 * Turns what libgphoto2 reports into calls of the client's handlers, in two halves joined by the
 * library's pending queue. Polling runs under the library lock: pollSessions asks the devices one
 * by one through pollDevice, and a new file or a changed setting is queued as a PendingEvent.
 * deliverPending then takes the events out one at a time, locks only inside nextDelivery and calls
 * the handler with the lock released, so it has to be entered without the lock. An event whose
 * handler slot does not accept its code is dropped during delivery, not when it is queued.
 */
#include "Events.h"

#include <cstdlib>
#include <cstring>

#include <gphoto2/gphoto2-camera.h>
#include <gphoto2/gphoto2-result.h>

#include "Driver.h"
#include "Journal.h"
#include "Library.h"
#include "SdkObjects.h"

namespace gp2 {

namespace {

// A file the camera announced: a picture taken to the computer waits in the
// camera's memory; otherwise it is on the card.
void announceFile(const std::shared_ptr<Device>& device, const CameraFilePath& path) {
  Library& l = lib();
  auto item = l.handles.make<ItemObject>(device, path.folder, path.name, false);
  item->inCameraMemory = device->saveTo == 2;
  CameraFileInfo info{};
  const std::string call =
      std::string("gp_camera_file_get_info(") + path.folder + ", " + path.name + ")";
  // The size counts as known only when the call succeeds and the driver marks the size field as
  // filled in. Otherwise the item is still announced, and code that needs the size reads the
  // file's info later.
  if (driver(call, gp_camera_file_get_info(device->session, path.folder, path.name, &info,
                                           l.context)) >= GP_OK &&
      (info.file.fields & GP_FILE_INFO_SIZE)) {
    item->size = info.file.size;
    item->sizeKnown = true;
    if (info.file.fields & GP_FILE_INFO_MTIME)
      item->dateTime = static_cast<uint32_t>(info.file.mtime);
  }
  // Files can arrive that no capture was waiting for, so the count stops at zero.
  if (device->picturesExpected > 0) --device->picturesExpected;
  // Only saveTo 1 reports a created item. With saveTo 3 the client gets a transfer request
  // although inCameraMemory, set for 2 alone, stays false.
  const uint32_t code =
      device->saveTo == 1 ? eds::kObjectEventItemCreated : eds::kObjectEventTransferRequest;
  l.queue({PendingEvent::Class::Object, code, device, item.get()});
}

// The ptp2 driver reports a changed camera setting as an unknown event with a text.
bool isPropertyChange(const char* text) {
  return text && std::strstr(text, "Property") && std::strstr(text, "changed");
}

void handleEvent(const std::shared_ptr<Device>& device, CameraEventType type, void* data) {
  switch (type) {
    case GP_EVENT_FILE_ADDED:
      announceFile(device, *static_cast<CameraFilePath*>(data));
      break;
    case GP_EVENT_UNKNOWN:
      if (isPropertyChange(static_cast<const char*>(data)))
        lib().queue({PendingEvent::Class::Property, eds::kPropertyEventChanged, device});
      break;
    default:
      break;
  }
}

const char* eventName(CameraEventType type) {
  switch (type) {
    case GP_EVENT_FILE_ADDED:
      return "GP_EVENT_FILE_ADDED";
    case GP_EVENT_FOLDER_ADDED:
      return "GP_EVENT_FOLDER_ADDED";
    case GP_EVENT_CAPTURE_COMPLETE:
      return "GP_EVENT_CAPTURE_COMPLETE";
    case GP_EVENT_FILE_CHANGED:
      return "GP_EVENT_FILE_CHANGED";
    case GP_EVENT_UNKNOWN:
      return "GP_EVENT_UNKNOWN";
    default:
      return "GP_EVENT_TIMEOUT";
  }
}

void writeDriverCalls(const std::string& heading) {
  const auto calls = takeDriverCalls();
  if (calls.empty()) return;
  journal().add(heading);
  for (const auto& line : calls) journal().add(line);
}

}  // namespace

bool pollDevice(const std::shared_ptr<Device>& device, int timeoutMs) {
  // Polling covers all known devices, so one without a session or already disconnected is passed
  // over here and counts as having no event.
  if (!device->session || !device->connected) return false;
  CameraEventType type = GP_EVENT_TIMEOUT;
  void* data = nullptr;
  const int result =
      gp_camera_wait_for_event(device->session, timeoutMs, &type, &data, lib().context);
  // A plain timeout is the usual answer of an idle camera and is not recorded, or the journal
  // would fill with them.
  if (result < GP_OK || type != GP_EVENT_TIMEOUT) {
    std::string call = "gp_camera_wait_for_event(" + std::to_string(timeoutMs) + ")";
    if (result >= GP_OK) call += std::string(" => ") + eventName(type);
    if (type == GP_EVENT_FILE_ADDED && data)
      call += std::string(" ") + static_cast<CameraFilePath*>(data)->folder + "/" +
              static_cast<CameraFilePath*>(data)->name;
    driver(call, result);
  }
  if (result < GP_OK) {
    deviceResult(*device, result);
  } else {
    handleEvent(device, type, data);
  }
  // libgphoto2 hands the event's data over to the caller, who frees it. This has to follow
  // handleEvent, which still reads the path or text; free accepts the null of an event without
  // data.
  std::free(data);
  writeDriverCalls("(events of " + device->port + ")");
  forgetDriverMessages();
  return result >= GP_OK && type != GP_EVENT_TIMEOUT;
}

bool pollSessions(int timeoutMs) {
  const auto devices = lib().devices;  // polling may queue but not add devices
  bool any = false;
  // pollDevice stands left of the || so that it runs for every device; the other way round, the
  // first event would keep later cameras from being asked. The timeout applies per device: two
  // idle sessions at 20 ms can hold the lock for about 40 ms.
  for (const auto& device : devices) any = pollDevice(device, timeoutMs) || any;
  return any;
}

namespace {

struct Delivery {
  HandlerSlot slot;
  PendingEvent event;
};

// Takes events from the front until one has a handler that accepts it, and returns false once the
// queue is empty. Slot and event are copied into next, so the caller can use them after the lock
// is gone.
bool nextDelivery(Delivery& next) {
  Library& l = lib();
  std::lock_guard lock(l.mutex);
  while (!l.pending.empty()) {
    next.event = l.pending.front();
    l.pending.pop_front();
    const Device& device = *next.event.device;
    next.slot = next.event.eventClass == PendingEvent::Class::Object     ? device.handlers.object
                : next.event.eventClass == PendingEvent::Class::Property ? device.handlers.property
                                                                         : device.handlers.state;
    if (next.slot.accepts(next.event.code)) {
      std::string line = next.event.eventClass == PendingEvent::Class::Object
                             ? "->ObjectEvent(" + hex32(next.event.code) + ", " +
                                   l.handles.label(next.event.item) + ")"
                         : next.event.eventClass == PendingEvent::Class::Property
                             ? "->PropertyEvent(" + hex32(next.event.code) + ")"
                             : "->StateEvent(" + hex32(next.event.code) + ")";
      journal().add(line);
      return true;
    }
    // Nobody takes the item: it is not left counted as live.
    if (auto item = l.handles.find(next.event.item)) l.handles.release(*item);
  }
  return false;
}

}  // namespace

void deliverPending() {
  Delivery next;
  // The queue is looked at again after each handler, so events queued meanwhile are delivered in
  // the same run.
  while (nextDelivery(next)) {
    const PendingEvent& e = next.event;
    if (e.eventClass == PendingEvent::Class::Object) {
      reinterpret_cast<EdsObjectEventHandler>(next.slot.fn)(e.code, e.item, next.slot.context);
    } else if (e.eventClass == PendingEvent::Class::Property) {
      reinterpret_cast<EdsPropertyEventHandler>(next.slot.fn)(e.code, next.slot.context);
    } else {
      reinterpret_cast<EdsStateEventHandler>(next.slot.fn)(e.code, next.slot.context);
    }
  }
}

}  // namespace gp2
