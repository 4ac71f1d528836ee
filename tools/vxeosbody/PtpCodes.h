// The PTP, PTP/IP and Canon EOS codes the body speaks.
#pragma once

#include <cstdint>

namespace vxeosbody {

// PTP/IP packet types.
namespace packet {
// PTP/IP runs over two TCP connections. This request opens the first, the command channel, and its
// acknowledgement brings the connection number that the event channel's request must repeat.
constexpr uint32_t kInitCommandRequest = 1;
constexpr uint32_t kInitCommandAck = 2;
constexpr uint32_t kInitEventRequest = 3;
constexpr uint32_t kInitEventAck = 4;
constexpr uint32_t kInitFail = 5;
// CommandChannel::nextRequest() starts only on this type and reads past other packets that arrive
// between operations.
constexpr uint32_t kOperationRequest = 6;
// Closes an operation: send() writes it after any data phase, with the response code ahead of the
// transaction number.
constexpr uint32_t kOperationResponse = 7;
constexpr uint32_t kEvent = 8;
// Announces a data phase with the transaction number and a 64-bit total, so the receiver knows the
// length before the first chunk.
constexpr uint32_t kStartData = 9;
constexpr uint32_t kData = 10;
constexpr uint32_t kCancelTransaction = 11;
// Carries payload like kData but marks the last chunk; sendData() uses it even when the data is
// empty.
constexpr uint32_t kEndData = 12;
constexpr uint32_t kProbeRequest = 13;
constexpr uint32_t kProbeResponse = 14;
}  // namespace packet

// Operation codes: the PTP standard ones and Canon's EOS extension.
namespace op {
// Codes from 0x1000 belong to the PTP standard and those from 0x9000 to the vendor, so the two
// groups cannot collide.
constexpr uint16_t kGetDeviceInfo = 0x1001;
constexpr uint16_t kOpenSession = 0x1002;
constexpr uint16_t kCloseSession = 0x1003;
constexpr uint16_t kGetStorageIDs = 0x1004;
constexpr uint16_t kGetStorageInfo = 0x1005;
constexpr uint16_t kGetNumObjects = 0x1006;
constexpr uint16_t kGetObjectHandles = 0x1007;
constexpr uint16_t kGetObjectInfo = 0x1008;
constexpr uint16_t kGetObject = 0x1009;
constexpr uint16_t kGetThumb = 0x100A;
constexpr uint16_t kDeleteObject = 0x100B;
constexpr uint16_t kGetDevicePropDesc = 0x1014;
constexpr uint16_t kGetDevicePropValue = 0x1015;
constexpr uint16_t kGetPartialObject = 0x101B;

constexpr uint16_t kEosGetStorageIDs = 0x9101;
constexpr uint16_t kEosGetStorageInfo = 0x9102;
constexpr uint16_t kEosGetObject = 0x9104;
constexpr uint16_t kEosDeleteObject = 0x9105;
constexpr uint16_t kEosGetPartialObject = 0x9107;
constexpr uint16_t kEosGetDeviceInfoEx = 0x9108;
constexpr uint16_t kEosGetObjectInfoEx = 0x9109;
constexpr uint16_t kEosRemoteRelease = 0x910F;
constexpr uint16_t kEosSetDevicePropValueEx = 0x9110;
constexpr uint16_t kEosSetRemoteMode = 0x9114;
constexpr uint16_t kEosSetEventMode = 0x9115;
// The host polls with this operation, and its data phase has the form that EventQueue::drain()
// returns.
constexpr uint16_t kEosGetEvent = 0x9116;
constexpr uint16_t kEosTransferComplete = 0x9117;
constexpr uint16_t kEosCancelTransfer = 0x9118;
constexpr uint16_t kEosPCHDDCapacity = 0x911A;
constexpr uint16_t kEosSetUILock = 0x911B;
constexpr uint16_t kEosResetUILock = 0x911C;
constexpr uint16_t kEosKeepDeviceOn = 0x911D;
constexpr uint16_t kEosRequestDevicePropValue = 0x9127;
constexpr uint16_t kEosRemoteReleaseOn = 0x9128;
constexpr uint16_t kEosRemoteReleaseOff = 0x9129;
constexpr uint16_t kEosSetRequestOLCInfoGroup = 0x913D;
constexpr uint16_t kEosInitiateViewfinder = 0x9151;
constexpr uint16_t kEosTerminateViewfinder = 0x9152;
constexpr uint16_t kEosGetViewFinderData = 0x9153;
constexpr uint16_t kEosDoAf = 0x9154;
constexpr uint16_t kEosDriveLens = 0x9155;
constexpr uint16_t kEosZoom = 0x9158;
constexpr uint16_t kEosZoomPosition = 0x9159;
constexpr uint16_t kEosAfCancel = 0x9160;
}  // namespace op

// Response codes.
namespace rc {
constexpr uint16_t kOk = 0x2001;
constexpr uint16_t kGeneralError = 0x2002;
constexpr uint16_t kSessionNotOpen = 0x2003;
constexpr uint16_t kOperationNotSupported = 0x2005;
constexpr uint16_t kParameterNotSupported = 0x2006;
constexpr uint16_t kInvalidStorageId = 0x2008;
constexpr uint16_t kInvalidObjectHandle = 0x2009;
constexpr uint16_t kDevicePropNotSupported = 0x200A;
constexpr uint16_t kStoreFull = 0x200C;
constexpr uint16_t kNoThumbnailPresent = 0x2010;
constexpr uint16_t kDeviceBusy = 0x2019;
constexpr uint16_t kInvalidDevicePropValue = 0x201C;
constexpr uint16_t kSessionAlreadyOpen = 0x201E;
// A vendor response, outside the standard block that starts at 0x2000.
constexpr uint16_t kEosNotReady = 0xA102;
}  // namespace rc

// Canon EOS event record types (inside the GetEvent data).
namespace eosevent {
// These go into the record header as 32-bit words, hence uint32_t, while operation, response and
// property codes are 16 bits wide.
constexpr uint32_t kObjectAddedEx = 0xC181;
constexpr uint32_t kObjectRemoved = 0xC182;
constexpr uint32_t kRequestObjectTransfer = 0xC186;
// The content is the property code followed by a four-byte number, a string or packed image format
// entries, depending on the property's type.
constexpr uint32_t kPropValueChanged = 0xC189;
constexpr uint32_t kAvailListChanged = 0xC18A;
constexpr uint32_t kCameraStatusChanged = 0xC18B;
// Has no content, so its record is just the 8-byte header.
constexpr uint32_t kWillSoonShutdown = 0xC18D;
constexpr uint32_t kOLCInfoChanged = 0xC1A5;
}  // namespace eosevent

// Canon EOS property codes the body treats specially.
namespace eosprop {
constexpr uint16_t kAperture = 0xD101;
constexpr uint16_t kShutterSpeed = 0xD102;
constexpr uint16_t kIsoSpeed = 0xD103;
constexpr uint16_t kFocusMode = 0xD108;
constexpr uint16_t kCameraTime = 0xD113;
constexpr uint16_t kAvailableShots = 0xD11B;
// The scenario's capture_target key sets this property: "ram" gives kCaptureToRam, "card" the
// first allowed value that differs from it.
constexpr uint16_t kCaptureDestination = 0xD11C;
constexpr uint16_t kImageFormat = 0xD120;
constexpr uint16_t kImageFormatCF = 0xD121;
constexpr uint16_t kImageFormatSD = 0xD122;
constexpr uint16_t kImageFormatExtHD = 0xD123;
constexpr uint16_t kShutterCounter = 0xD1AC;
// Filled as text from the scenario's serial_number key, which has no effect if the property is not
// in the list.
constexpr uint16_t kSerialNumber = 0xD1AF;
constexpr uint16_t kEvfOutputDevice = 0xD1B0;
constexpr uint16_t kEvfMode = 0xD1B1;
}  // namespace eosprop

// Standard PTP property codes answered by GetDevicePropDesc.
namespace ptpprop {
constexpr uint16_t kBatteryLevel = 0x5001;
constexpr uint16_t kDeviceFriendlyName = 0xD402;
}  // namespace ptpprop

// Object formats.
namespace ofc {
// Object records carry the format in 16 bits; an association is PTP's term for a folder.
constexpr uint16_t kUndefined = 0x3000;
constexpr uint16_t kAssociation = 0x3001;
constexpr uint16_t kText = 0x3004;
constexpr uint16_t kMov = 0x300D;
constexpr uint16_t kExifJpeg = 0x3801;
constexpr uint16_t kTiff = 0x380D;
constexpr uint16_t kCanonCr2 = 0xB103;
constexpr uint16_t kCanonCr3 = 0xB108;
}  // namespace ofc

// Capture destinations of the EOS CaptureDestination property.
constexpr uint32_t kCaptureToRam = 4;

}  // namespace vxeosbody
