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
#include "EventRecorder.h"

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

  // The first camera of the list.
  EdsBaseRef firstCamera() {
    EdsBaseRef list = nullptr, camera = nullptr;
    EXPECT_EQ(EdsGetCameraList(&list), 0u);
    EXPECT_EQ(EdsGetChildAtIndex(list, 0, &camera), 0u);
    EXPECT_EQ(EdsRelease(list), 0u);
    return camera;
  }
  // The recorder hears every object, property and state event of the camera.
  void listen(EdsBaseRef camera, EventRecorder& rec) {
    EXPECT_EQ(EdsSetObjectEventHandler(camera, 0x200, &EventRecorder::onObject, &rec), 0u);
    EXPECT_EQ(EdsSetPropertyEventHandler(camera, 0x100, &EventRecorder::onProperty, &rec), 0u);
    EXPECT_EQ(EdsSetCameraStateEventHandler(camera, 0x300, &EventRecorder::onState, &rec), 0u);
  }
  // The first camera with its session open; the recorder, when given, hears all its events.
  EdsBaseRef openCamera(EventRecorder* listener = nullptr) {
    EdsBaseRef camera = firstCamera();
    if (listener) listen(camera, *listener);
    EXPECT_EQ(EdsOpenSession(camera), 0u);
    return camera;
  }
  uint32_t getU32(EdsBaseRef ref, uint32_t id) {
    uint32_t v = 0xDEADBEEF;
    EXPECT_EQ(EdsGetPropertyData(ref, id, 0, 4, &v), 0u) << std::hex << "property 0x" << id;
    return v;
  }
  EdsError setU32(EdsBaseRef ref, uint32_t id, uint32_t v) {
    return EdsSetPropertyData(ref, id, 0, 4, &v);
  }
  EdsBaseRef memoryStream() {
    EdsBaseRef stream = nullptr;
    EXPECT_EQ(EdsCreateMemoryStream(0, &stream), 0u);
    return stream;
  }
  // The child of a folder or volume by its name, or null.
  EdsBaseRef childNamed(EdsBaseRef parent, const char* name) {
    int32_t count = 0;
    EXPECT_EQ(EdsGetChildCount(parent, &count), 0u);
    for (int32_t i = 0; i < count; ++i) {
      EdsBaseRef ref = nullptr;
      EXPECT_EQ(EdsGetChildAtIndex(parent, i, &ref), 0u);
      EdsDirectoryItemInfo info{};
      EXPECT_EQ(EdsGetDirectoryItemInfo(ref, &info), 0u);
      if (std::string(info.fileName) == name) return ref;
      EdsRelease(ref);
    }
    return nullptr;
  }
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
