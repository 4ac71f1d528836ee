/*
 * Maps libgphoto2's result codes to vendor error codes through one switch, after a separate test
 * for the codes that mean the camera is gone.
 */
#include "Errors.h"

#include <gphoto2/gphoto2-port-result.h>
#include <gphoto2/gphoto2-result.h>

namespace gp2 {

namespace {

constexpr EdsError kMemoryAllocationFailed = 0x03;
constexpr EdsError kOperationCancelled = 0x05;
constexpr EdsError kCommPortInUse = 0xC0;
constexpr EdsError kCommUsbBusError = 0xC4;
constexpr EdsError kDeviceNotFound = 0x80;

}  // namespace

// Shared with deviceResult, which counts these codes among the I/O failures that make it look for
// the camera on the bus.
bool meansVanished(int result) {
  return result == GP_ERROR_IO_USB_FIND || result == GP_ERROR_IO_INIT;
}

EdsError fromDriver(int result) {
  if (result >= GP_OK) return eds::kOk;
  if (meansVanished(result)) return eds::kErrDisconnected;
  switch (result) {
    case GP_ERROR_CAMERA_BUSY:
    // A timeout counts as busy here, but deviceResult checks the bus first, so a camera it finds
    // missing is reported as disconnected instead.
    case GP_ERROR_TIMEOUT:
      return eds::kErrDeviceBusy;
    case GP_ERROR_IO:
    case GP_ERROR_IO_READ:
    case GP_ERROR_IO_WRITE:
    case GP_ERROR_IO_UPDATE:
    case GP_ERROR_IO_USB_CLEAR_HALT:
      return kCommUsbBusError;
    case GP_ERROR_IO_USB_CLAIM:
    case GP_ERROR_IO_LOCK:
      return kCommPortInUse;
    case GP_ERROR_NOT_SUPPORTED:
      return eds::kErrNotSupported;
    case GP_ERROR_MODEL_NOT_FOUND:
      return kDeviceNotFound;
    case GP_ERROR_BAD_PARAMETERS:
      return eds::kErrInvalidParameter;
    case GP_ERROR_NO_MEMORY:
      return kMemoryAllocationFailed;
    case GP_ERROR_FILE_NOT_FOUND:
      return eds::kErrFileNotFound;
    case GP_ERROR_DIRECTORY_NOT_FOUND:
      return eds::kErrDirNotFound;
    case GP_ERROR_FILE_EXISTS:
      return eds::kErrFileExists;
    case GP_ERROR_NO_SPACE:
      return eds::kErrDeviceMemoryFull;
    case GP_ERROR_CANCEL:
      return kOperationCancelled;
    case GP_ERROR_CORRUPTED_DATA:
      return eds::kErrFileFormat;
    default:
      // A code without a case of its own, including any added later, ends up here.
      return eds::kErrInternal;
  }
}

}  // namespace gp2
