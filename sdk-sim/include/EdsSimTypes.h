// Types and constants of the stand-in EOS library (its own side of the interface).
#pragma once

#include <stdint.h>

/* The calling convention of the library's exports and callbacks: __stdcall on
 * 32-bit Windows, as the real library has it; the one convention elsewhere. */
#if defined(_WIN32) && !defined(_WIN64)
#define EDS_CALL __stdcall
#else
#define EDS_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Zero is success; the other values are listed as kErr constants below.
typedef uint32_t EdsError;
// Names an object of the library by its address. The type says nothing about the kind, so a stream
// passed where a camera is expected still compiles.
typedef void* EdsBaseRef;

// Fixed arrays keep this at 520 bytes with no pointers, so nothing in it needs freeing.
typedef struct EdsDeviceInfo {
  char portName[256];
  char description[256];
  uint32_t subType;
  uint32_t reserved;
} EdsDeviceInfo;

typedef struct EdsPropertyDesc {
  int32_t form;
  int32_t access;
  // Tells how many of the 128 elements are in use; the rest carry no meaning.
  int32_t numElements;
  int32_t elements[128];
} EdsPropertyDesc;

typedef struct EdsDirectoryItemInfo {
  // A 32-bit size can state at most 4 GiB less one byte.
  uint32_t size;
  uint32_t isFolder;
  // These 8 bytes must stay, since they put fileName at offset 16.
  uint32_t unused[2];  // bytes 8..15: nothing relies on them
  char fileName[256];
  uint32_t format;
  uint32_t dateTime;
} EdsDirectoryItemInfo;

typedef struct EdsCapacity {
  int32_t freeClusters;
  int32_t bytesPerSector;
  int32_t reset;
} EdsCapacity;

typedef struct EdsSaveImageSetting {
  uint32_t jpegQuality;
  // The pointer's size makes the layout depend on the platform: 12 bytes in all on 32-bit systems,
  // 24 on 64-bit ones, where 4 bytes of padding come before it.
  EdsBaseRef iccProfile;
  uint32_t reserved;
} EdsSaveImageSetting;

typedef struct EdsVolumeInfo {
  uint32_t kind;
  uint32_t access;
  // The two 32-bit fields above put this at offset 8, so it is aligned without padding.
  uint64_t totalBytes;
  uint64_t freeBytes;
  char label[256];
} EdsVolumeInfo;

typedef struct EdsPoint {
  int32_t x, y;
} EdsPoint;

typedef struct EdsSize {
  int32_t width, height;
} EdsSize;

// Holds a corner and an extent, not two corners: x 10 with width 20 ends before 30.
typedef struct EdsRect {
  int32_t x, y, width, height;
} EdsRect;

typedef struct EdsImageInfo {
  uint32_t width;
  uint32_t height;
  uint32_t components;
  uint32_t bitsPerComponent;
  EdsRect usedArea;
} EdsImageInfo;

// A stream implemented by the client: each function gets context as its first argument. The
// members lack EDS_CALL, so on 32-bit Windows they use the compiler's default convention, unlike
// the handlers below.
typedef struct EdsIStream {
  void* context;
  EdsError (*read)(void* context, uint64_t size, void* buffer, uint64_t* got);
  EdsError (*write)(void* context, uint64_t size, const void* buffer, uint64_t* written);
  EdsError (*seek)(void* context, int64_t offset, uint32_t origin);
  EdsError (*tell)(void* context, uint64_t* position);
  EdsError (*getLength)(void* context, uint64_t* length);
} EdsIStream;

// The calling convention is part of these types. On 32-bit Windows a handler built without it
// would leave the stack unbalanced.
typedef EdsError(EDS_CALL* EdsObjectEventHandler)(uint32_t event, EdsBaseRef item, void* context);
typedef EdsError(EDS_CALL* EdsPropertyEventHandler)(uint32_t event, void* context);
typedef EdsError(EDS_CALL* EdsStateEventHandler)(uint32_t event, void* context);
typedef EdsError(EDS_CALL* EdsProgressCallback)(uint32_t percent, void* context);
typedef EdsError(EDS_CALL* EdsCameraAddedHandler)(void* context);

#ifdef __cplusplus
}  // extern "C"

namespace eds {

// Result codes.
enum : uint32_t {
  // The enumerations have uint32_t as their base, so their values compare with an EdsError or an
  // event number without a cast.
  kOk = 0x00,
  kErrInternal = 0x02,
  kErrNotSupported = 0x07,
  kErrMissingSubcomponent = 0x0A,
  kErrFileNotFound = 0x22,
  kErrFileOpen = 0x23,
  kErrFileWrite = 0x28,
  kErrFilePermission = 0x29,
  kErrFileExists = 0x2B,
  // Also the result kept when a scenario is refused.
  kErrFileFormat = 0x2C,
  kErrDirNotFound = 0x40,
  kErrPropUnavailable = 0x50,
  kErrInvalidParameter = 0x60,
  kErrInvalidHandle = 0x61,
  kErrInvalidPointer = 0x62,
  kErrInvalidIndex = 0x63,
  kErrInvalidLength = 0x64,
  kErrDeviceBusy = 0x81,
  kErrDeviceMemoryFull = 0x84,
  kErrNoDisk = 0x87,
  kErrStreamSeek = 0xA5,
  kErrStreamRead = 0xA7,
  kErrStreamWrite = 0xA8,
  // The answer to calls about a camera that was unplugged.
  kErrDisconnected = 0xC1,
  kErrInvalidFunctionCall = 0xF1,
  kErrTimeout = 0xF4,
  kErrSessionNotOpen = 0x2003,
  kErrInvalidPropValue = 0x201C,
  kErrCardNotInstalled = 0x8D06,
  kErrOperationRefused = 0xA005,
  kErrObjectNotReady = 0xA102,
};

// Property identifiers.
enum : uint32_t {
  kPropProductName = 0x02,
  kPropOwnerName = 0x04,
  kPropDateTime = 0x06,
  kPropFirmwareVersion = 0x07,
  kPropBatteryLevel = 0x08,
  kPropSaveTo = 0x0B,
  kPropBodyIdEx = 0x15,
  kPropImageQuality = 0x100,
  // Identifiers are unique only within their group: 0x104 is also kCmdWhiteBalanceClick.
  kPropFocusInfo = 0x104,
  kPropWhiteBalance = 0x106,
  kPropColorTemperature = 0x107,
  kPropWhiteBalanceShift = 0x108,
  kPropColorSpace = 0x10D,
  kPropPhotoEffect = 0x10F,
  kPropPictureStyle = 0x114,
  kPropPictureStyleParams = 0x115,
  kPropShootingMode = 0x400,
  kPropDriveMode = 0x401,
  kPropIso = 0x402,
  kPropMetering = 0x403,
  kPropAfMode = 0x404,
  kPropAv = 0x405,
  kPropTv = 0x406,
  kPropExposureComp = 0x407,
  kPropAvailableShots = 0x40A,
  kPropEvfOutputDevice = 0x500,
  kPropEvfMode = 0x501,
  kPropEvfWhiteBalance = 0x502,
  kPropEvfDepthOfFieldPreview = 0x504,
  kPropEvfZoom = 0x507,
  kPropEvfZoomPosition = 0x508,
  kPropEvfHistogram = 0x50A,
  kPropEvfImagePosition = 0x50B,
  kPropEvfAfMode = 0x50E,
  kPropRecord = 0x510,
  kPropEvfCoordinateSystem = 0x540,
  kPropEvfZoomRect = 0x541,
};

// Data types reported by EdsGetPropertySize.
enum : uint32_t {
  kTypeText = 2,
  kTypeInt32 = 8,
  kTypeUInt32 = 9,
  kTypeByteBlock = 14,
  kTypePoint = 21,
  kTypeRect = 22,
  kTypeTime = 23,
  kTypeInt32Array = 30,
};

// Commands and status commands.
enum : uint32_t {
  kCmdTakePicture = 0,
  kCmdExtendShutDownTimer = 1,
  kCmdPressShutterButton = 4,
  kCmdEvfAutoFocus = 0x102,
  kCmdDriveLens = 0x103,
  kCmdWhiteBalanceClick = 0x104,
  kStatusUiLock = 0,
  kStatusUiUnlock = 1,
};

// Events.
enum : uint32_t {
  // The All values, here and in the two groups below, are for registering a handler for a whole
  // group; the events themselves have their own numbers.
  kPropertyEventAll = 0x100,
  kPropertyEventChanged = 0x101,
  kPropertyEventDescChanged = 0x102,
  kObjectEventAll = 0x200,
  kObjectEventVolumeItemsChanged = 0x202,
  kObjectEventItemCreated = 0x204,
  kObjectEventItemRemoved = 0x205,
  kObjectEventTransferRequest = 0x208,
  kStateEventAll = 0x300,
  // Queued by Sim::disconnect, once for each time a connected camera is unplugged.
  kStateEventShutDown = 0x301,
  kStateEventWillSoonShutDown = 0x303,
  kStateEventCaptureFailure = 0x305,
  kStateEventInternalError = 0x306,
};

// Streams, progress and images.
enum : uint32_t {
  // Each disposition is one less than its Win32 namesake: CREATE_ALWAYS is 2 there and 1 here, so
  // the system's constants cannot be passed through.
  kFileCreateNew = 0,
  kFileCreateAlways = 1,
  kFileOpenExisting = 2,
  kFileOpenAlways = 3,
  kFileTruncateExisting = 4,
  // Access values are not bits: reading is 0, and kAccessRead | kAccessWrite gives 1, which is
  // write only. Compare them for equality.
  kAccessRead = 0,
  kAccessWrite = 1,
  kAccessReadWrite = 2,
  // The order differs from C's usual SEEK_SET 0 and SEEK_CUR 1: a 0 passed here means from the
  // current position.
  kSeekCurrent = 0,
  kSeekBegin = 1,
  kSeekEnd = 2,
  kProgressNone = 0,
  kProgressDone = 1,
  kProgressPeriodically = 2,
  kImageSourceFullView = 0,
  kImageSourceThumbnail = 1,
  kImageSourcePreview = 2,
  kTargetJpeg = 1,
  kTargetTiff8 = 7,
  kTargetTiff16 = 8,
  // Attributes are bits and may be combined: read-only and archive together give 0x21.
  kAttributeReadOnly = 0x01,
  kAttributeHidden = 0x02,
  kAttributeArchive = 0x20,
};

}  // namespace eds
#endif
