// Every libgphoto2 call goes through here: it is noted in the journal below the
// export that made it, with its result and the driver's own error text.
#pragma once

#include <string>

#include <gphoto2/gphoto2-context.h>

#include "Device.h"
#include "EdsSimTypes.h"

namespace gp2 {

// Notes "gp_name(args) -> result" and gives the result back.
int driver(const std::string& call, int result);

// The driver's own text for the last failed call noted on this thread (English).
const std::string& lastDriverMessage();

// Drops what the driver said since the last call noted (after a quiet poll).
void forgetDriverMessages();

// Sends the context's error texts and the driver's logged errors to the journal.
void captureDriverMessages(GPContext* context);

// While one lives, the driver's log is not listened to. libgphoto2 2.5.30
// formats every message of every level, a hex dump of each packet included, as
// soon as any log function is registered, whatever its level: a live-view frame
// takes about two thirds as much CPU again with one. What the driver logs
// meanwhile is lost; the context's error texts still come. Made and ended with
// the library locked.
class DriverLogPause {
 public:
  DriverLogPause();
  ~DriverLogPause();
  DriverLogPause(const DriverLogPause&) = delete;
  DriverLogPause& operator=(const DriverLogPause&) = delete;

 private:
  bool paused_ = false;
};

// The vendor code for a failed call on a device; when the failure looks like the
// camera left the bus and autodetection no longer finds it, the device is marked
// gone and its state event 0x301 queued.
EdsError deviceResult(Device& device, int result);

}  // namespace gp2
