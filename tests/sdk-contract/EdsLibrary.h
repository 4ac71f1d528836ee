// One EDSDK.DLL loaded by path, its exports resolved by name: the stand-in's,
// the libgphoto2 library's on the real driver or on the fake of it. The
// stand-in's test-control exports are resolved where the library has them.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EdsSimControl.h"
#include "EdsSimExports.h"

// clang-format off
#define EDS_CAMERA_EXPORTS(X)                                                                   \
  X(EdsInitializeSDK) X(EdsTerminateSDK) X(EdsRetain) X(EdsRelease) X(EdsGetChildCount)          \
  X(EdsGetChildAtIndex) X(EdsGetParent) X(EdsGetPropertySize) X(EdsGetPropertyData)              \
  X(EdsSetPropertyData) X(EdsGetPropertyDesc) X(EdsGetCameraList) X(EdsGetDeviceInfo)            \
  X(EdsOpenSession) X(EdsCloseSession) X(EdsSendCommand) X(EdsSendStatusCommand)                 \
  X(EdsSetCapacity) X(EdsGetVolumeInfo) X(EdsFormatVolume) X(EdsGetDirectoryItemInfo)            \
  X(EdsDeleteDirectoryItem) X(EdsDownload) X(EdsDownloadCancel) X(EdsDownloadComplete)           \
  X(EdsDownloadThumbnail) X(EdsGetAttribute) X(EdsSetAttribute) X(EdsCreateFileStream)           \
  X(EdsCreateMemoryStream) X(EdsCreateFileStreamEx) X(EdsCreateMemoryStreamFromPointer)          \
  X(EdsGetPointer) X(EdsRead) X(EdsWrite) X(EdsSeek) X(EdsGetPosition) X(EdsGetLength)            \
  X(EdsCopyData) X(EdsSetProgressCallback) X(EdsCreateImageRef) X(EdsGetImageInfo) X(EdsGetImage) \
  X(EdsSaveImage) X(EdsCacheImage) X(EdsReflectImageProperty) X(EdsCreateEvfImageRef)            \
  X(EdsDownloadEvfImage) X(EdsSetCameraAddedHandler) X(EdsSetPropertyEventHandler)               \
  X(EdsSetObjectEventHandler) X(EdsSetCameraStateEventHandler) X(EdsCreateStream) X(EdsGetEvent)
// clang-format on

// clang-format off
#define EDS_CONTROL_EXPORTS(X)                                                                   \
  X(EdsSimLoadScenarioText) X(EdsSimLoadScenarioFile) X(EdsSimReset) X(EdsSimGetLastError)       \
  X(EdsSimGetJournal) X(EdsSimClearJournal) X(EdsSimGetLiveObjectCount) X(EdsSimSetFault)        \
  X(EdsSimClearFaults) X(EdsSimWaitIdle) X(EdsSimFireStateEvent) X(EdsSimFirePropertyEvent)      \
  X(EdsSimDisconnectCamera) X(EdsSimConnectCamera) X(EdsSimAddCardFile)                          \
  X(EdsSimGetCameraProperty) X(EdsSimGetStats) X(EdsSimHoldCall) X(EdsSimWaitHeld)               \
  X(EdsSimReleaseHeld)
// clang-format on

namespace edstest {

struct EdsLibrary {
#define EDS_MEMBER(name) decltype(&::name) name = nullptr;
  EDS_CAMERA_EXPORTS(EDS_MEMBER)
  EDS_CONTROL_EXPORTS(EDS_MEMBER)
#undef EDS_MEMBER
  void* handle = nullptr;
  std::string missing;         // the load error, or the first camera export that did not resolve
  std::string missingControl;  // the first test-control export that did not resolve

  explicit EdsLibrary(const std::string& path) {
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      missing = dlerror();
      missingControl = missing;
      return;
    }
#define EDS_RESOLVE(name, into)                                  \
  name = reinterpret_cast<decltype(name)>(dlsym(handle, #name)); \
  if (!name && into.empty()) into = #name;
#define EDS_CAMERA(name) EDS_RESOLVE(name, missing)
#define EDS_CONTROL(name) EDS_RESOLVE(name, missingControl)
    EDS_CAMERA_EXPORTS(EDS_CAMERA)
    EDS_CONTROL_EXPORTS(EDS_CONTROL)
#undef EDS_CONTROL
#undef EDS_CAMERA
#undef EDS_RESOLVE
  }
  EdsLibrary(const EdsLibrary&) = delete;
  EdsLibrary& operator=(const EdsLibrary&) = delete;

  // The bytes of a memory stream.
  std::vector<uint8_t> bytesOf(EdsBaseRef stream) {
    void* p = nullptr;
    uint64_t length = 0;
    EXPECT_EQ(EdsGetPointer(stream, &p), 0u);
    EXPECT_EQ(EdsGetLength(stream, &length), 0u);
    const auto* b = static_cast<const uint8_t*>(p);
    return b ? std::vector<uint8_t>(b, b + length) : std::vector<uint8_t>();
  }
};

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  return lines;
}

}  // namespace edstest
