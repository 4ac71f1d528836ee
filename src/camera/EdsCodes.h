/*
 * Holds the plain numbers that the entry points in EDSDK.h take and return, so callers compare and
 * pass names instead of literals. A result code comes back from a call, a property id or command
 * goes into one, and an event code reaches a registered handler. EdsError and EdsUInt32 are the
 * same 32-bit type, so the compiler cannot catch a code used in the wrong place. Values repeat
 * between groups: 0x102 is both a command and a property event, so a number has meaning only
 * together with the call that carries it.
 */
#pragma once

// The camera library's codes as this layer uses them: result codes, property
// ids, commands, event codes and the options of its calls.

#include <QtGlobal>

namespace vx {

using EdsError = quint32;
using EdsUInt32 = quint32;

// --- Result codes the layer tells apart --------------------------------------

constexpr EdsError EDS_ERR_OK = 0;
constexpr EdsError EDS_ERR_INVALID_HANDLE = 0x61;
constexpr EdsError EDS_ERR_DEVICE_BUSY = 0x81;
constexpr EdsError EDS_ERR_COMM_DISCONNECTED = 0xC1;
// Differs from EDS_ERR_DEVICE_BUSY (0x81), so a test for a busy camera has to compare with both
// values.
constexpr EdsError EDS_ERR_PTP_DEVICE_BUSY = 0x2019;
constexpr EdsError EDS_ERR_OBJECT_NOTREADY = 0xA102;

// --- Property ids ---------------------------------------------------------------

constexpr EdsUInt32 kEdsPropOwnerName = 0x04;
constexpr EdsUInt32 kEdsPropDateTime = 0x06;
constexpr EdsUInt32 kEdsPropFirmwareVersion = 0x07;
constexpr EdsUInt32 kEdsPropBatteryLevel = 0x08;
constexpr EdsUInt32 kEdsPropSaveTo = 0x0B;
constexpr EdsUInt32 kEdsPropBodyIDEx = 0x15;

constexpr EdsUInt32 kEdsPropImageQuality = 0x100;
constexpr EdsUInt32 kEdsPropFocusInfo = 0x104;
constexpr EdsUInt32 kEdsPropWhiteBalance = 0x106;
constexpr EdsUInt32 kEdsPropColorTemperature = 0x107;
constexpr EdsUInt32 kEdsPropWhiteBalanceShift = 0x108;
constexpr EdsUInt32 kEdsPropColorSpace = 0x10D;
constexpr EdsUInt32 kEdsPropPhotoEffect = 0x10F;
constexpr EdsUInt32 kEdsPropPictureStyle = 0x114;
constexpr EdsUInt32 kEdsPropPictureStyleParams = 0x115;

constexpr EdsUInt32 kEdsPropShootingMode = 0x400;
constexpr EdsUInt32 kEdsPropDriveMode = 0x401;
constexpr EdsUInt32 kEdsPropISO = 0x402;
constexpr EdsUInt32 kEdsPropMetering = 0x403;
constexpr EdsUInt32 kEdsPropAFMode = 0x404;
constexpr EdsUInt32 kEdsPropAv = 0x405;
constexpr EdsUInt32 kEdsPropTv = 0x406;
constexpr EdsUInt32 kEdsPropExposureComp = 0x407;
constexpr EdsUInt32 kEdsPropAvailableShots = 0x40A;

constexpr EdsUInt32 kEdsPropEvfOutputDevice = 0x500;
constexpr EdsUInt32 kEdsPropEvfMode = 0x501;
constexpr EdsUInt32 kEdsPropEvfWhiteBalance = 0x502;
constexpr EdsUInt32 kEdsPropEvfDepthOfFieldPreview = 0x504;
constexpr EdsUInt32 kEdsPropEvfZoom = 0x507;
// Written as two 32-bit words, X then Y, and not as a single value.
constexpr EdsUInt32 kEdsPropEvfZoomPosition = 0x508;
constexpr EdsUInt32 kEdsPropEvfHistogram = 0x50A;
constexpr EdsUInt32 kEdsPropEvfImagePosition = 0x50B;
constexpr EdsUInt32 kEdsPropEvfAFMode = 0x50E;
constexpr EdsUInt32 kEdsPropRecord = 0x510;
constexpr EdsUInt32 kEdsPropEvfCoordinateSystem = 0x540;
constexpr EdsUInt32 kEdsPropEvfZoomRect = 0x541;

// Data types of properties.
constexpr EdsUInt32 kEdsDataTypeString = 2;
constexpr EdsUInt32 kEdsDataTypeTime = 23;

// Where a picture is saved (kEdsPropSaveTo).
constexpr EdsUInt32 kEdsSaveToCamera = 1;
constexpr EdsUInt32 kEdsSaveToHost = 2;
// Equals kEdsSaveToCamera + kEdsSaveToHost, 1 + 2.
constexpr EdsUInt32 kEdsSaveToBoth = 3;

// Live-view output devices (kEdsPropEvfOutputDevice), bits.
constexpr EdsUInt32 kEdsEvfOutputLcd = 1;
// Combines with the LCD bit: 1 + 2 = 3 selects both outputs.
constexpr EdsUInt32 kEdsEvfOutputComputer = 2;

// --- Commands -------------------------------------------------------------------

constexpr EdsUInt32 kEdsCommandTakePicture = 0;
constexpr EdsUInt32 kEdsCommandExtendShutDownTimer = 1;
constexpr EdsUInt32 kEdsCommandPressShutter = 4;
constexpr EdsUInt32 kEdsCommandEvfAutoFocus = 0x102;
constexpr EdsUInt32 kEdsCommandDriveLens = 0x103;
// Takes one parameter that packs the point, X in the upper 16 bits and Y in the lower.
constexpr EdsUInt32 kEdsCommandClickWhiteBalance = 0x104;

// Status commands.
constexpr EdsUInt32 kEdsStatusCommandUIUnLock = 1;

// --- Events ---------------------------------------------------------------------

// Registration codes: every event of the class.
constexpr EdsUInt32 kEdsPropertyEventAll = 0x100;
// The class sits in the upper digits: 0x204 and 0x208 belong to 0x200, as 0x301 belongs to 0x300.
// A handler registered with the class code tells the events apart by its event argument.
constexpr EdsUInt32 kEdsObjectEventAll = 0x200;
constexpr EdsUInt32 kEdsStateEventAll = 0x300;

constexpr EdsUInt32 kEdsPropertyEventPropertyChanged = 0x101;
constexpr EdsUInt32 kEdsPropertyEventPropertyDescChanged = 0x102;

constexpr EdsUInt32 kEdsObjectEventDirItemCreated = 0x204;
constexpr EdsUInt32 kEdsObjectEventDirItemRequestTransfer = 0x208;

constexpr EdsUInt32 kEdsStateEventShutDown = 0x301;
constexpr EdsUInt32 kEdsStateEventWillSoonShutDown = 0x303;
constexpr EdsUInt32 kEdsStateEventCaptureError = 0x305;
constexpr EdsUInt32 kEdsStateEventInternalError = 0x306;

// --- Streams and transfers ------------------------------------------------------

constexpr EdsUInt32 kEdsFileCreateAlways = 1;
constexpr EdsUInt32 kEdsFileOpenExisting = 2;
constexpr EdsUInt32 kEdsAccessRead = 0;
// Access and disposition are separate arguments of EdsCreateFileStream, so 1 means writing here
// but creating the file there.
constexpr EdsUInt32 kEdsAccessWrite = 1;
constexpr EdsUInt32 kEdsSeekBegin = 1;
constexpr EdsUInt32 kEdsProgressPeriodically = 2;

}  // namespace vx
