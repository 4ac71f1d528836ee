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

constexpr EdsError kErrTakePictureAfNg = 0x8D01;
constexpr int32_t kNonAf = 0x10000;

// A picture as the driver takes one: on an EOS body half press, wait for
// focus, full press, full release, half release. A release the body refuses
// is an error; a focus that failed is the vendor's focus error.
EdsError takePicture(Device& device) {
  const int r = driver("gp_camera_trigger_capture()",
                       gp_camera_trigger_capture(device.session, lib().context));
  if (r == GP_ERROR && lastDriverMessage().find("no focus") != std::string::npos)
    return kErrTakePictureAfNg;
  if (r >= GP_OK) ++device.picturesExpected;
  return deviceResult(device, r);
}

// The driver's "eosremoterelease" choices: "Press 1" and "Press 3" press with
// autofocus, "Press Half" and "Press Full" without; "Press 2" adds the full
// press to a held half press. "Release Full" lets go of both.
const char* pressFor(const Device& device, int32_t param) {
  const bool autofocus = !(param & kNonAf);
  switch (param & ~kNonAf) {
    case 1:
      return autofocus ? "Press 1" : "Press Half";
    case 3:
      if (device.halfPressed) return "Press 2";
      return autofocus ? "Press 3" : "Press Full";
    default:
      return nullptr;
  }
}

EdsError remoteRelease(Device& device, const char* state) {
  const int r = putSetting(device, "eosremoterelease", state);
  return r == GP_ERROR_NOT_SUPPORTED ? kErrNotSupported : deviceResult(device, r);
}

EdsError pressShutter(Device& device, int32_t param) {
  if (param == 0) {
    const char* release =
        !device.fullPressed && device.halfPressed ? "Release Half" : "Release Full";
    const EdsError r = remoteRelease(device, release);
    if (r == kOk) device.halfPressed = device.fullPressed = false;
    return r;
  }
  const char* press = pressFor(device, param);
  if (!press || (param & ~(kNonAf | 3)) != 0) return kErrInvalidParameter;
  const EdsError r = remoteRelease(device, press);
  if (r != kOk) return r;
  device.halfPressed = true;
  if ((param & 3) == 3) {
    device.fullPressed = true;
    ++device.picturesExpected;
  }
  return kOk;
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
      return param == 0 ? takePicture(device) : kErrInvalidParameter;
    case kCmdExtendShutDownTimer:
      // The driver keeps an EOS body awake while its events are asked for.
      return param == 0 ? kOk : kErrInvalidParameter;
    case kCmdPressShutterButton:
      return pressShutter(device, param);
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
