/*
 * Turns numeric camera commands into named settings of the libgphoto2 driver. sendCommand checks
 * the parameter or leaves that to a helper, the helper writes the setting through putSetting, and
 * deviceResult translates the driver's code. State on the Device links the calls: accepted
 * pictures raise picturesExpected, and evfMode with evfOutput decides whether focus and lens
 * commands may run.
 */
#include "Commands.h"

#include <string>

#include <gphoto2/gphoto2-camera.h>
#include <gphoto2/gphoto2-result.h>

#include "Config.h"
#include "Driver.h"
#include "Library.h"

namespace gp2 {

using namespace eds;

namespace {

// The EOS remote release of the ptp2 driver ("eosremoterelease") for each
// state of the shutter button; bodies without it take a picture through the
// driver's plain trigger.
const char* releaseFor(int32_t param) {
  switch (param) {
    case 0:
      return "Release Full";
    case 1:
    case 0x10001:
      return "Press Half";
    case 3:
    case 0x10003:
      return "Press Full";
    default:
      return nullptr;
  }
}

EdsError release(Device& device, const char* state) {
  int r = putSetting(device, "eosremoterelease", state);
  // Only "Press Full" and "Immediate" may fall back to the trigger; a release or half press would
  // otherwise take an unwanted picture.
  if (r == GP_ERROR_NOT_SUPPORTED && std::string(state) != "Release Full" &&
      std::string(state) != "Press Half") {
    r = driver("gp_camera_trigger_capture()",
               gp_camera_trigger_capture(device.session, lib().context));
  }
  if (r == GP_ERROR_NOT_SUPPORTED) return kOk;  // nothing to release on such a body
  return deviceResult(device, r);
}

EdsError takePicture(Device& device, const char* state) {
  const EdsError r = release(device, state);
  if (r == kOk) ++device.picturesExpected;
  return r;
}

// Near 1-3 and far 1-3 of "manualfocusdrive".
EdsError driveLens(Device& device, int32_t param) {
  // The low 15 bits hold the step and 0x8000 the direction: 0x8002 gives "Far 2" and 3 gives "Near
  // 3". 0x10001 has step 1 but is refused for its extra bit.
  const int32_t step = param & 0x7FFF;
  if (step < 1 || step > 3 || (param & ~0x8003) != 0) return kErrInvalidParameter;
  const std::string choice = std::string(param & 0x8000 ? "Far " : "Near ") + std::to_string(step);
  return deviceResult(device, putSetting(device, "manualfocusdrive", choice));
}

EdsError autoFocus(Device& device, int32_t param) {
  if (param != 0 && param != 1) return kErrInvalidParameter;
  // Both settings are written with "1"; param chooses which one. A body that cannot cancel counts
  // as done, while one that cannot start focusing reports the error.
  const int r = putSetting(device, param ? "autofocusdrive" : "cancelautofocus", "1");
  if (!param && r == GP_ERROR_NOT_SUPPORTED) return kOk;
  return deviceResult(device, r);
}

// Both conditions are needed; evfOutput is tested as a bit mask, so 3 passes and 1 does not.
bool liveViewOn(const Device& device) { return device.evfMode == 1 && (device.evfOutput & 2); }

}  // namespace

EdsError sendCommand(Device& device, uint32_t command, int32_t param) {
  switch (command) {
    case kCmdTakePicture:
      return param == 0 ? takePicture(device, "Immediate") : kErrInvalidParameter;
    case kCmdExtendShutDownTimer:
      // The driver keeps an EOS body awake while its events are asked for.
      return param == 0 ? kOk : kErrInvalidParameter;
    case kCmdPressShutterButton: {
      const char* state = releaseFor(param);
      if (!state) return kErrInvalidParameter;
      // The low 16 bits make 3 and 0x10003 both count as a picture. Other values ending in 3 were
      // already refused by releaseFor.
      return (param & 0xFFFF) == 3 ? takePicture(device, state) : release(device, state);
    }
    case kCmdEvfAutoFocus:
      return liveViewOn(device) ? autoFocus(device, param) : kErrObjectNotReady;
    case kCmdDriveLens:
      return liveViewOn(device) ? driveLens(device, param) : kErrObjectNotReady;
    case kCmdWhiteBalanceClick:
      return kErrNotSupported;
    default:
      return kErrInvalidParameter;
  }
}

EdsError sendStatusCommand(Device& device, uint32_t status, int32_t param) {
  if (param != 0 || (status != kStatusUiLock && status != kStatusUiUnlock))
    return kErrInvalidParameter;
  const int r = putSetting(device, "uilock", status == kStatusUiLock ? "1" : "0");
  // An unsupported setting is reported as such here, before deviceResult sees the code, because a
  // lock that did not happen must not look like success.
  return r == GP_ERROR_NOT_SUPPORTED ? kErrNotSupported : deviceResult(device, r);
}

}  // namespace gp2
