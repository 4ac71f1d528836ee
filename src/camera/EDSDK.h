#pragma once

// Binding to the vendor's EOS SDK (EDSDK.DLL with EdsImage.dll): loaded at run
// time once per process, after both files passed their exact version checks;
// every entry point is reached through one process-wide table.

#include <QString>
#include <QtGlobal>

#include "camera/CamException.h"
#include "camera/EdsCodes.h"
#include "platform/CallingConvention.h"

namespace vx {

// --- SDK types as the layer sees them --------------------------------------

using EdsInt32 = qint32;
using EdsUInt64 = quint64;
using EdsInt64 = qint64;
struct EdsObject;               // opaque
using EdsBaseRef = EdsObject*;  // camera list, camera, volume, item, stream, image

#define VX_EDSAPI VX_STDCALL

struct EdsDeviceInfo {  // 520 bytes
  char portName[256];
  char description[256];  // the camera's model name
  EdsUInt32 subType;      // 0 = older protocol
  EdsUInt32 reserved;
};

struct EdsPropertyDesc {
  EdsInt32 form;
  EdsInt32 access;
  EdsInt32 numElements;
  EdsInt32 elements[128];
};

struct EdsDirectoryItemInfo {
  EdsUInt32 size;
  EdsUInt32 isFolder;
  EdsUInt32 unused[2];  // bytes 8..15: nothing relies on them
  char fileName[256];
  EdsUInt32 format;
  EdsUInt32 dateTime;
};

struct EdsCapacity {
  EdsInt32 freeClusters;
  EdsInt32 bytesPerSector;
  EdsInt32 reset;
};

struct EdsVolumeInfo {
  EdsUInt32 kind;
  EdsUInt32 access;
  EdsUInt64 totalBytes;
  EdsUInt64 freeBytes;
  char label[256];
};

struct EdsRect {
  EdsInt32 x, y, width, height;
};

struct EdsSize {
  EdsInt32 width, height;
};

struct EdsImageInfo {
  EdsUInt32 width, height, components, bitsPerComponent;
  EdsRect usedArea;
};

struct EdsSaveImageSetting {
  EdsUInt32 jpegQuality;
  EdsBaseRef iccProfile;
  EdsUInt32 reserved;
};

static_assert(sizeof(EdsDeviceInfo) == 520);
static_assert(sizeof(EdsPropertyDesc) == 524);
static_assert(sizeof(EdsDirectoryItemInfo) == 280);
static_assert(sizeof(EdsCapacity) == 12);

using EdsObjectEventHandler = EdsError(VX_EDSAPI*)(EdsUInt32 event, EdsBaseRef ref, void* context);
using EdsPropertyEventHandler = EdsError(VX_EDSAPI*)(EdsUInt32 event, void* context);
using EdsStateEventHandler = EdsError(VX_EDSAPI*)(EdsUInt32 event, void* context);
using EdsProgressCallback = EdsError(VX_EDSAPI*)(EdsUInt32 percent, void* context);
using EdsCameraAddedHandler = EdsError(VX_EDSAPI*)(void* context);

// The 54 entry points, in the order they are resolved: X(name, parameter list).
// clang-format off
#define VX_EDS_ENTRY_POINTS(X) \
  X(EdsInitializeSDK, ()) \
  X(EdsTerminateSDK, ()) \
  X(EdsRetain, (EdsBaseRef ref)) \
  X(EdsRelease, (EdsBaseRef ref)) \
  X(EdsGetChildCount, (EdsBaseRef ref, EdsInt32* count)) \
  X(EdsGetChildAtIndex, (EdsBaseRef ref, EdsInt32 index, EdsBaseRef* child)) \
  X(EdsGetParent, (EdsBaseRef ref, EdsBaseRef* parent)) \
  X(EdsGetPropertySize, (EdsBaseRef ref, EdsUInt32 propertyID, EdsInt32 param, \
      EdsUInt32* dataType, EdsUInt32* size)) \
  X(EdsGetPropertyData, (EdsBaseRef ref, EdsUInt32 propertyID, EdsInt32 param, EdsUInt32 size, \
      void* data)) \
  X(EdsSetPropertyData, (EdsBaseRef ref, EdsUInt32 propertyID, EdsInt32 param, EdsUInt32 size, \
      const void* data)) \
  X(EdsGetPropertyDesc, (EdsBaseRef ref, EdsUInt32 propertyID, EdsPropertyDesc* desc)) \
  X(EdsGetCameraList, (EdsBaseRef* cameraList)) \
  X(EdsGetDeviceInfo, (EdsBaseRef camera, EdsDeviceInfo* info)) \
  X(EdsOpenSession, (EdsBaseRef camera)) \
  X(EdsCloseSession, (EdsBaseRef camera)) \
  X(EdsSendCommand, (EdsBaseRef camera, EdsUInt32 command, EdsInt32 param)) \
  X(EdsSendStatusCommand, (EdsBaseRef camera, EdsUInt32 command, EdsInt32 param)) \
  X(EdsSetCapacity, (EdsBaseRef camera, EdsCapacity capacity)) \
  X(EdsGetVolumeInfo, (EdsBaseRef volume, EdsVolumeInfo* info)) \
  X(EdsFormatVolume, (EdsBaseRef volume)) \
  X(EdsGetDirectoryItemInfo, (EdsBaseRef item, EdsDirectoryItemInfo* info)) \
  X(EdsDeleteDirectoryItem, (EdsBaseRef item)) \
  X(EdsDownload, (EdsBaseRef item, EdsUInt32 size, EdsBaseRef stream)) \
  X(EdsDownloadCancel, (EdsBaseRef item)) \
  X(EdsDownloadComplete, (EdsBaseRef item)) \
  X(EdsDownloadThumbnail, (EdsBaseRef item, EdsBaseRef stream)) \
  X(EdsGetAttribute, (EdsBaseRef item, EdsUInt32* attribute)) \
  X(EdsSetAttribute, (EdsBaseRef item, EdsUInt32 attribute)) \
  X(EdsCreateFileStream, (const char* fileName, EdsUInt32 disposition, EdsUInt32 access, \
      EdsBaseRef* stream)) \
  X(EdsCreateMemoryStream, (EdsUInt64 size, EdsBaseRef* stream)) \
  X(EdsCreateFileStreamEx, (const void* fileName, EdsUInt32 disposition, EdsUInt32 access, \
      EdsBaseRef* stream)) \
  X(EdsCreateMemoryStreamFromPointer, (void* buffer, EdsUInt64 size, EdsBaseRef* stream)) \
  X(EdsGetPointer, (EdsBaseRef stream, void** pointer)) \
  X(EdsRead, (EdsBaseRef stream, EdsUInt64 size, void* buffer, EdsUInt64* read)) \
  X(EdsWrite, (EdsBaseRef stream, EdsUInt64 size, const void* buffer, EdsUInt64* written)) \
  X(EdsSeek, (EdsBaseRef stream, EdsInt64 offset, EdsUInt32 origin)) \
  X(EdsGetPosition, (EdsBaseRef stream, EdsUInt64* position)) \
  X(EdsGetLength, (EdsBaseRef stream, EdsUInt64* length)) \
  X(EdsCopyData, (EdsBaseRef in, EdsUInt64 size, EdsBaseRef out)) \
  X(EdsSetProgressCallback, (EdsBaseRef ref, EdsProgressCallback callback, EdsUInt32 option, \
      void* context)) \
  X(EdsCreateImageRef, (EdsBaseRef stream, EdsBaseRef* image)) \
  X(EdsGetImageInfo, (EdsBaseRef image, EdsUInt32 source, EdsImageInfo* info)) \
  X(EdsGetImage, (EdsBaseRef image, EdsUInt32 source, EdsUInt32 type, EdsRect rect, \
      EdsSize size, EdsBaseRef stream)) \
  X(EdsSaveImage, (EdsBaseRef image, EdsUInt32 type, EdsSaveImageSetting settings, \
      EdsBaseRef stream)) \
  X(EdsCacheImage, (EdsBaseRef image, EdsInt32 useCache)) \
  X(EdsReflectImageProperty, (EdsBaseRef image)) \
  X(EdsCreateEvfImageRef, (EdsBaseRef stream, EdsBaseRef* evfImage)) \
  X(EdsDownloadEvfImage, (EdsBaseRef camera, EdsBaseRef evfImage)) \
  X(EdsSetCameraAddedHandler, (EdsCameraAddedHandler handler, void* context)) \
  X(EdsSetPropertyEventHandler, (EdsBaseRef camera, EdsUInt32 event, \
      EdsPropertyEventHandler handler, void* context)) \
  X(EdsSetObjectEventHandler, (EdsBaseRef camera, EdsUInt32 event, \
      EdsObjectEventHandler handler, void* context)) \
  X(EdsSetCameraStateEventHandler, (EdsBaseRef camera, EdsUInt32 event, \
      EdsStateEventHandler handler, void* context)) \
  X(EdsCreateStream, (void* streamInterface, EdsBaseRef* stream)) \
  X(EdsGetEvent, ())
// clang-format on

struct EdsEntryPoints {
#define VX_EDS_ENTRY_POINT_MEMBER(name, params) EdsError(VX_EDSAPI* name) params;
  VX_EDS_ENTRY_POINTS(VX_EDS_ENTRY_POINT_MEMBER)
#undef VX_EDS_ENTRY_POINT_MEMBER
};

// The process-wide entry-point table; filled by LoadEDSDK.
const EdsEntryPoints& eds();

// Loads the library and fills the table; does nothing once loaded. Raises
// EInOutError for missing or wrong files and a library that cannot be loaded,
// EAssertionFailed for a missing export (then again on every later call).
void LoadEDSDK();

// Raises EInOutError unless the file (a bare name, found like a library) exists
// and carries exactly this file version.
void CheckRedistFileVersion(const QString& FileName, quint16 Major, quint16 Minor, quint16 Release,
                            quint16 Build);

// The text of a result code (its low 16 bits); "Unkown error" when not listed.
QString EdsErrorText(EdsError Value);

// Returns when Value is 0, else raises ECamException
// "<Funcname> errorcode 0x<8 hex digits>, <text>".
void EDSDKCheck(EdsError Value, const QString& Funcname);

// The message EDSDKCheck raises.
QString EdsErrorMessage(EdsError Value, const QString& Funcname);

// EdsTerminateSDK (its result ignored). The SDK frees every object it
// handed out, so the references taken before are dropped, never released.
void TerminateEDSDK();

// Counts the ends of the SDK: each TerminateEDSDK and each freeing of the
// library starts a new generation. A reference belongs to the generation it
// was taken in.
quint32 sdkGeneration() noexcept;

// State of the binding, for the component and for tests.
bool edsdkLoaded();
bool sdkStarted();
void setSdkStarted(bool started);

// Tests: frees the library and forgets everything, as a fresh process would.
void resetEDSDKForTests();
// Tests: the entry-point table itself, so that a test can put a function of
// its own around an entry point (resetEDSDKForTests empties it).
EdsEntryPoints& edsForTests();

}  // namespace vx
