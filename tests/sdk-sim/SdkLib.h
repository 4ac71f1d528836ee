// Loads the stand-in camera library from the module folder and resolves its exports.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "EdsSimControl.h"
#include "EdsSimExports.h"
#include "EventRecorder.h"
#include "fixtures/TestPaths.h"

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

namespace sdktest {

// The library is looked for below the module folder, so the test binary and the module must be
// laid out as in a real install.
inline std::string redistDir() {
  return (vxtest::moduleDir() + "/Canon_EOS_SDK_redist").toStdString();
}
// The variant goes straight after the trailing slash: "x" gives ".../sdk-fixtures/x".
inline std::string fixtureDir(const char* variant) {
  return (vxtest::testBinaryDir() + "/sdk-fixtures/").toStdString() + variant;
}

// Holds one typed pointer for each export in the two lists. Each list is expanded twice, first to
// declare the members and then to resolve them, so a name added to a list gets both. The headers
// must declare every listed name, because decltype takes the pointer type from the prototype; it
// does not evaluate the function, so nothing has to be linked.
struct Sdk {
#define EDS_MEMBER(name) decltype(&::name) name = nullptr;
  EDS_CAMERA_EXPORTS(EDS_MEMBER)
  EDS_CONTROL_EXPORTS(EDS_MEMBER)
#undef EDS_MEMBER
  void* handle = nullptr;
  // Also takes the dlerror text when the library itself does not load. Empty means that every
  // pointer above is set.
  std::string missing;  // first export that did not resolve

  explicit Sdk(const std::string& path) {
    // RTLD_NOW makes an unresolved function reference inside the library fail here and not in the
    // middle of a test. RTLD_LOCAL keeps its names out of the global lookup, so tests reach them
    // through these pointers.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      missing = dlerror();
      return;
    }
// The name serves as member and, through #name, as symbol string. A failed lookup does not stop
// the rest; the empty() test keeps the first failing name from being overwritten.
#define EDS_RESOLVE(name)                                        \
  name = reinterpret_cast<decltype(name)>(dlsym(handle, #name)); \
  if (!name && missing.empty()) missing = #name;
    EDS_CAMERA_EXPORTS(EDS_RESOLVE)
    EDS_CONTROL_EXPORTS(EDS_RESOLVE)
#undef EDS_RESOLVE
  }
};

// The library of the module folder, loaded once per process.
inline Sdk& sdk() {
  // A failed load is kept as well: later calls return the same object with its missing text and do
  // not try again.
  static Sdk instance(redistDir() + "/EDSDK.DLL");
  return instance;
}

// Asks twice: a null buffer of size 0 yields the needed size, then the text is fetched into a
// string of that size. The size counts the closing NUL, which is cut off again, so 4 needed bytes
// give 3 characters and 0 gives an empty string.
inline std::string journal() {
  uint32_t needed = 0;
  sdk().EdsSimGetJournal(nullptr, 0, &needed);
  std::string text(needed, '\0');
  sdk().EdsSimGetJournal(text.data(), needed, &needed);
  text.resize(needed ? needed - 1 : 0);
  return text;
}

// Only text closed by a newline counts as a line: "a\nb\nc" gives "a" and "b".
inline std::vector<std::string> journalLines() {
  std::vector<std::string> lines;
  const std::string text = journal();
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  return lines;
}

// Journal lines of calls (not of handler calls), reduced to the function names.
inline std::vector<std::string> callNames() {
  // rfind with position 0 can match only at the start, so it works as a starts-with test. A line
  // without a bracket is kept whole, because find then gives npos.
  std::vector<std::string> names;
  for (const auto& line : journalLines())
    if (line.rfind("->", 0) != 0) names.push_back(line.substr(0, line.find('(')));
  return names;
}

// The count stays 0 if the library writes none, as the returned error is not looked at here.
inline uint32_t live(const char* kind = nullptr) {
  uint32_t n = 0;
  sdk().EdsSimGetLiveObjectCount(kind, &n);
  return n;
}

// Every test starts with the default scenario, an empty journal and no SDK started.
class SdkTest : public ::testing::Test {
 protected:
  // All tests of the process share this one library, so whatever a test sets stays until the next
  // EdsSimReset.
  Sdk& s = sdk();
  // Outlives TearDown, which ends the library's thread: no handler can reach a dead recorder.
  EventRecorder rec;
  void SetUp() override {
    // Must come before the first call through a pointer, since a missing export leaves its pointer
    // null.
    ASSERT_TRUE(s.missing.empty()) << s.missing;
    ASSERT_EQ(s.EdsSimReset(), 0u);
  }
  void TearDown() override { s.EdsSimReset(); }

  // The ASSERT leaves only this helper: after a refused scenario the test is marked as failed, but
  // its next line still runs.
  void load(const char* json) { ASSERT_EQ(s.EdsSimLoadScenarioText(json), 0u) << lastError(); }
  std::string lastError() {
    char buf[512] = {};
    s.EdsSimGetLastError(buf, sizeof buf);
    return buf;
  }
  // Initialise, take the first camera and open its session.
  EdsBaseRef openCamera() {
    // The list can be released before the session is opened because the camera has a reference of
    // its own. That reference passes to the caller, together with the open session.
    EXPECT_EQ(s.EdsInitializeSDK(), 0u);
    EdsBaseRef list = nullptr, camera = nullptr;
    EXPECT_EQ(s.EdsGetCameraList(&list), 0u);
    EXPECT_EQ(s.EdsGetChildAtIndex(list, 0, &camera), 0u);
    EXPECT_EQ(s.EdsRelease(list), 0u);
    EXPECT_EQ(s.EdsOpenSession(camera), 0u);
    return camera;
  }
  // The odd start value makes an output that was never written stand out, where a 0 could pass for
  // a real property value.
  uint32_t getU32(EdsBaseRef ref, uint32_t id) {
    uint32_t v = 0xDEADBEEF;
    EXPECT_EQ(s.EdsGetPropertyData(ref, id, 0, 4, &v), 0u) << std::hex << id;
    return v;
  }
  // Hands the error code back without checking it, so tests can also use it for values the camera
  // refuses.
  uint32_t setU32(EdsBaseRef ref, uint32_t id, uint32_t v) {
    return s.EdsSetPropertyData(ref, id, 0, 4, &v);
  }
  // Starts with no content and grows as it is written. The caller owns the reference and has to
  // release it.
  EdsBaseRef memoryStream() {
    EdsBaseRef stream = nullptr;
    EXPECT_EQ(s.EdsCreateMemoryStream(0, &stream), 0u);
    return stream;
  }
  // Registers the recorder for every object, property and state event of the camera.
  void listen(EdsBaseRef camera, EventRecorder& rec) {
    // The recorder's address is the context of all three handlers, so the recorder passed in must
    // live as long as they can be called. The parameter hides the member of the same name.
    EXPECT_EQ(s.EdsSetObjectEventHandler(camera, 0x200, &EventRecorder::onObject, &rec), 0u);
    EXPECT_EQ(s.EdsSetPropertyEventHandler(camera, 0x100, &EventRecorder::onProperty, &rec), 0u);
    EXPECT_EQ(s.EdsSetCameraStateEventHandler(camera, 0x300, &EventRecorder::onState, &rec), 0u);
  }
  // Pictures go to the computer (save-to 2 with the capacity set).
  void saveToHost(EdsBaseRef camera) {
    EXPECT_EQ(setU32(camera, 0x0B, 2), 0u);
    EXPECT_EQ(s.EdsSetCapacity(camera, EdsCapacity{0x7FFFFFFF, 0x1000, 1}), 0u);
  }
  // The whole content of an item, downloaded into memory.
  std::vector<uint8_t> download(EdsBaseRef item) {
    // The item's own size sets how much is downloaded. The bytes are copied out before the stream
    // is released, as the pointer behind them belongs to the stream.
    EdsDirectoryItemInfo info{};
    EXPECT_EQ(s.EdsGetDirectoryItemInfo(item, &info), 0u);
    EdsBaseRef stream = memoryStream();
    EXPECT_EQ(s.EdsDownload(item, info.size, stream), 0u);
    auto bytes = streamBytes(stream);
    EXPECT_EQ(s.EdsRelease(stream), 0u);
    return bytes;
  }
  // Copies the content from its first byte, wherever the position stands, and does not move the
  // position. It suits memory streams only: file and callback streams refuse EdsGetPointer with
  // 0x07.
  std::vector<uint8_t> streamBytes(EdsBaseRef stream) {
    void* p = nullptr;
    uint64_t len = 0;
    EXPECT_EQ(s.EdsGetPointer(stream, &p), 0u);
    EXPECT_EQ(s.EdsGetLength(stream, &len), 0u);
    const auto* b = static_cast<const uint8_t*>(p);
    return std::vector<uint8_t>(b, b + len);
  }
};

}  // namespace sdktest
