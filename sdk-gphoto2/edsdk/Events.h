// libgphoto2's events turned into the vendor library's object and state events.
#pragma once

#include <memory>

#include "Device.h"

namespace gp2 {

// One question to libgphoto2 for the device's next events (waiting at most
// timeoutMs); what they mean for the client is queued. Library lock held.
// True when the driver had an event (more may be pending).
bool pollDevice(const std::shared_ptr<Device>& device, int timeoutMs);

// Asks every open session once; true when any had an event.
bool pollSessions(int timeoutMs);

// Calls the handlers of every queued event with the library unlocked.
void deliverPending();

}  // namespace gp2
