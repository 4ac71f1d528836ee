// libgphoto2's events turned into the vendor library's object and state events.
#pragma once

#include <memory>

#include "Device.h"

namespace gp2 {

// One question to libgphoto2 for the device's next events (waiting at most
// timeoutMs); what they mean for the client is queued. Library lock held.
void pollDevice(const std::shared_ptr<Device>& device, int timeoutMs);

// Asks every open session once.
void pollSessions(int timeoutMs);

// Calls the handlers of every queued event with the library unlocked.
void deliverPending();

}  // namespace gp2
