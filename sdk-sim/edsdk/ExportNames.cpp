/*
 * Tells whether a string is one of the library's export names by searching a fixed table from
 * front to back.
 */
#include "ExportNames.h"

#include <algorithm>
#include <array>

namespace edssim {
namespace {

// The size is written out by hand. A name too many fails to compile, but removing one without
// lowering the 54 leaves an empty entry at the end, and isExportName("") would then return true.
constexpr std::array<std::string_view, 54> kExportNames{
    "EdsInitializeSDK",
    "EdsTerminateSDK",
    "EdsRetain",
    "EdsRelease",
    "EdsGetChildCount",
    "EdsGetChildAtIndex",
    "EdsGetParent",
    "EdsGetPropertySize",
    "EdsGetPropertyData",
    "EdsSetPropertyData",
    "EdsGetPropertyDesc",
    "EdsGetCameraList",
    "EdsGetDeviceInfo",
    "EdsOpenSession",
    "EdsCloseSession",
    "EdsSendCommand",
    "EdsSendStatusCommand",
    "EdsSetCapacity",
    "EdsGetVolumeInfo",
    "EdsFormatVolume",
    "EdsGetDirectoryItemInfo",
    "EdsDeleteDirectoryItem",
    "EdsDownload",
    "EdsDownloadCancel",
    "EdsDownloadComplete",
    "EdsDownloadThumbnail",
    "EdsGetAttribute",
    "EdsSetAttribute",
    "EdsCreateFileStream",
    "EdsCreateMemoryStream",
    "EdsCreateFileStreamEx",
    "EdsCreateMemoryStreamFromPointer",
    "EdsGetPointer",
    "EdsRead",
    "EdsWrite",
    "EdsSeek",
    "EdsGetPosition",
    "EdsGetLength",
    "EdsCopyData",
    "EdsSetProgressCallback",
    "EdsCreateImageRef",
    "EdsGetImageInfo",
    "EdsGetImage",
    "EdsSaveImage",
    "EdsCacheImage",
    "EdsReflectImageProperty",
    "EdsCreateEvfImageRef",
    "EdsDownloadEvfImage",
    "EdsSetCameraAddedHandler",
    "EdsSetPropertyEventHandler",
    "EdsSetObjectEventHandler",
    "EdsSetCameraStateEventHandler",
    "EdsCreateStream",
    "EdsGetEvent",
};

}  // namespace

// Compares whole names and respects case, so "EdsDown" and "edsdownload" are both rejected while
// "EdsDownload" matches.
bool isExportName(std::string_view name) {
  return std::find(kExportNames.begin(), kExportNames.end(), name) != kExportNames.end();
}

}  // namespace edssim
