/*
 * Collects the driver's error texts while a libgphoto2 call runs and joins them to that call's
 * journal line. The callbacks fill a buffer kept per thread, driver() empties it when it notes the
 * result, and deviceResult() turns the result into a vendor code, checking on the way whether the
 * camera is still there.
 */
#include "Driver.h"

#include <gphoto2/gphoto2-abilities-list.h>
#include <gphoto2/gphoto2-camera.h>
#include <gphoto2/gphoto2-list.h>
#include <gphoto2/gphoto2-port-log.h>
#include <gphoto2/gphoto2-result.h>

#include "Errors.h"
#include "Journal.h"
#include "Library.h"

namespace gp2 {

namespace {

// Texts gathered since the last call noted on this thread.
thread_local std::string lastMessage;
thread_local std::string previousMessage;  // of the last call noted

// The id libgphoto2 gave the log function while it is registered, else 0.
int logFunction = 0;

// Each text once: the driver logs what it tells the context, too.
void noteMessage(const char* text) {
  // A text contained in what was already gathered is dropped as well, not just an equal one.
  if (!text || lastMessage.find(text) != std::string::npos) return;
  if (!lastMessage.empty()) lastMessage += "; ";
  lastMessage += text;
}

void onDriverError(GPContext*, const char* text, void*) { noteMessage(text); }

// The driver logs the PTP result of a failed operation, which its return
// code no longer tells ("... (0xa102: ...)").
void onDriverLog(GPLogLevel, const char*, const char* text, void*) { noteMessage(text); }

bool isIoFailure(int result) {
  return result == GP_ERROR_IO || result == GP_ERROR_IO_READ || result == GP_ERROR_IO_WRITE ||
         result == GP_ERROR_IO_USB_CLEAR_HALT || result == GP_ERROR_TIMEOUT ||
         meansVanished(result);
}

bool stillOnBus(const Device& device) {
  CameraList* list = nullptr;
  // When the check itself cannot run, the camera counts as present; only a detection that worked
  // and did not list the port proves it gone.
  if (driver("gp_list_new()", gp_list_new(&list)) < GP_OK) return true;
  bool found = false;
  const int count = driver("gp_camera_autodetect()", gp_camera_autodetect(list, lib().context));
  for (int i = 0; i < count; ++i) {
    const char* port = nullptr;
    if (gp_list_get_value(list, i, &port) == GP_OK && port && device.port == port) found = true;
  }
  gp_list_free(list);
  return found || count < GP_OK;
}

}  // namespace

// The libgphoto2 call is an argument, so it has finished before this body starts and its messages
// are already waiting in lastMessage.
int driver(const std::string& call, int result) {
  std::string line = "  " + call + " -> " + std::to_string(result);
  if (result < GP_OK) {
    line += std::string(" (") + gp_result_as_string(result) + ")";
    if (!lastMessage.empty()) line += " \"" + lastMessage + "\"";
  }
  // Each noted call replaces this text, a successful one with an empty string. Read
  // lastDriverMessage() before deviceResult(), whose bus check notes calls of its own.
  previousMessage = result < GP_OK ? lastMessage : std::string();
  lastMessage.clear();
  noteDriverCall(line);
  return result;
}

void captureDriverMessages(GPContext* context) {
  gp_context_set_error_func(context, onDriverError, nullptr);
  // A negative id from a failed registration also passes this test, so the next call tries again.
  if (logFunction <= 0) logFunction = gp_log_add_func(GP_LOG_ERROR, onDriverLog, nullptr);
}

DriverLogPause::DriverLogPause()
    : paused_(logFunction > 0 && gp_log_remove_func(logFunction) >= GP_OK) {
  // Zero marks the function as unregistered, so a pause made inside this one does nothing and
  // leaves the restoring to the outer one.
  if (paused_) logFunction = 0;
}

DriverLogPause::~DriverLogPause() {
  if (paused_) logFunction = gp_log_add_func(GP_LOG_ERROR, onDriverLog, nullptr);
}

const std::string& lastDriverMessage() { return previousMessage; }

void forgetDriverMessages() { lastMessage.clear(); }

EdsError deviceResult(Device& device, int result) {
  if (result >= GP_OK) return eds::kOk;
  // The bus is searched only after a failure that fits a lost camera, and no more once the device
  // is marked gone, so the shutdown event is queued once.
  if (isIoFailure(result) && device.connected && !stillOnBus(device)) {
    device.connected = false;
    noteDriverCall("  (the camera at " + device.port + " left the bus)");
    // The event takes the list's own entry, found by address; a device not in the list gets no
    // event.
    for (const auto& known : lib().devices)
      if (known.get() == &device)
        lib().queue({PendingEvent::Class::State, eds::kStateEventShutDown, known});
    return eds::kErrDisconnected;
  }
  return fromDriver(result);
}

}  // namespace gp2
