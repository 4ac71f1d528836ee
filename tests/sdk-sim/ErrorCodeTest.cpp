// Result codes for calls the library cannot serve: before initialisation, with a handle that
// is not live, and with a null output pointer.
#include <gmock/gmock.h>

#include <functional>

#include "SdkLib.h"

namespace sdktest {
namespace {

// Handles the calls take besides the one under test; null before initialisation.
struct Refs {
  // Rows needing a second handle take it from here, so that in the handle test the one under test
  // is the sole thing wrong. In the null-pointer test evf serves instead as a writable place for
  // the create calls to put a result.
  EdsBaseRef camera = nullptr, stream = nullptr, evf = nullptr;
};

// One row per handle argument. The bad handle is a parameter, not part of the row, so the same
// table runs with a foreign pointer, with a released handle and before initialisation. The name
// only labels a failed expectation.
struct HandleCase {
  const char* name;
  std::function<EdsError(Sdk&, EdsBaseRef bad, const Refs&)> call;
};

// These three stand in where a row must pass a real function. The registrations are expected to
// fail, so none of them should ever run. noEvent serves both the property and the camera state
// rows because their handlers share a signature.
EdsError noProgress(uint32_t, void*) { return 0; }
EdsError noObject(uint32_t, EdsBaseRef, void*) { return 0; }
EdsError noEvent(uint32_t, void*) { return 0; }

// Every export that takes a handle, called with the handle under test.
std::vector<HandleCase> handleCases() {
  // The lambdas below are called after this function has returned, and they capture nothing.
  // Static storage lets them name these variables without a capture and keeps the addresses valid;
  // plain locals would not compile here, and capturing them by reference would leave them
  // dangling. All rows share the buffers, so their contents mean nothing between calls. u is 4
  // bytes wide, which matches the size 4 given in the property rows.
  static uint32_t u;
  static int32_t i;
  static uint64_t q;
  static void* p;
  static char buf[16];
  static EdsBaseRef out;
  static EdsPropertyDesc desc;
  static EdsDeviceInfo device;
  static EdsVolumeInfo volume;
  static EdsDirectoryItemInfo item;
  static EdsImageInfo image;
  // A call with two handle arguments gets two rows, one per position, as EdsCopyData and
  // EdsDownloadEvfImage do. A new row must keep its other arguments valid, or it could fail for a
  // reason other than the handle.
  return {
      {"EdsRetain", [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsRetain(h); }},
      {"EdsRelease", [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsRelease(h); }},
      {"EdsGetChildCount",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsGetChildCount(h, &i); }},
      {"EdsGetChildAtIndex",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsGetChildAtIndex(h, 0, &out); }},
      {"EdsGetParent", [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsGetParent(h, &out); }},
      {"EdsGetPropertySize",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsGetPropertySize(h, 8, 0, &u, &u); }},
      {"EdsGetPropertyData",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsGetPropertyData(h, 8, 0, 4, &u); }},
      {"EdsSetPropertyData",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsSetPropertyData(h, 0xB, 0, 4, &u); }},
      {"EdsGetPropertyDesc",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsGetPropertyDesc(h, 0xB, &desc); }},
      {"EdsGetDeviceInfo",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsGetDeviceInfo(h, &device); }},
      {"EdsOpenSession", [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsOpenSession(h); }},
      {"EdsCloseSession", [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsCloseSession(h); }},
      {"EdsSendCommand",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsSendCommand(h, 0, 0); }},
      {"EdsSendStatusCommand",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsSendStatusCommand(h, 1, 0); }},
      {"EdsSetCapacity",
       [](Sdk& s, EdsBaseRef h, const Refs&) {
         return s.EdsSetCapacity(h, EdsCapacity{1, 512, 1});
       }},
      {"EdsGetVolumeInfo",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsGetVolumeInfo(h, &volume); }},
      {"EdsFormatVolume", [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsFormatVolume(h); }},
      {"EdsGetDirectoryItemInfo",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsGetDirectoryItemInfo(h, &item); }},
      {"EdsDeleteDirectoryItem",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsDeleteDirectoryItem(h); }},
      {"EdsDownload",
       [](Sdk& s, EdsBaseRef h, const Refs& r) { return s.EdsDownload(h, 1, r.stream); }},
      {"EdsDownloadCancel",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsDownloadCancel(h); }},
      {"EdsDownloadComplete",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsDownloadComplete(h); }},
      {"EdsDownloadThumbnail",
       [](Sdk& s, EdsBaseRef h, const Refs& r) { return s.EdsDownloadThumbnail(h, r.stream); }},
      {"EdsGetAttribute",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsGetAttribute(h, &u); }},
      {"EdsSetAttribute",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsSetAttribute(h, 0); }},
      {"EdsGetPointer", [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsGetPointer(h, &p); }},
      {"EdsRead", [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsRead(h, 1, buf, &q); }},
      {"EdsWrite", [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsWrite(h, 1, buf, &q); }},
      {"EdsSeek", [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsSeek(h, 0, 1); }},
      {"EdsGetPosition", [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsGetPosition(h, &q); }},
      {"EdsGetLength", [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsGetLength(h, &q); }},
      {"EdsCopyData (source)",
       [](Sdk& s, EdsBaseRef h, const Refs& r) { return s.EdsCopyData(h, 1, r.stream); }},
      {"EdsCopyData (target)",
       [](Sdk& s, EdsBaseRef h, const Refs& r) { return s.EdsCopyData(r.stream, 1, h); }},
      {"EdsSetProgressCallback",
       [](Sdk& s, EdsBaseRef h, const Refs&) {
         return s.EdsSetProgressCallback(h, &noProgress, 2, nullptr);
       }},
      {"EdsCreateImageRef",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsCreateImageRef(h, &out); }},
      {"EdsGetImageInfo",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsGetImageInfo(h, 0, &image); }},
      {"EdsGetImage",
       [](Sdk& s, EdsBaseRef h, const Refs& r) {
         // The target stream comes from the Refs and is live in the handle test, so a result of
         // 0x61 can only be about h.
         return s.EdsGetImage(h, 0, 0, EdsRect{0, 0, 1, 1}, EdsSize{1, 1}, r.stream);
       }},
      {"EdsSaveImage",
       [](Sdk& s, EdsBaseRef h, const Refs& r) {
         return s.EdsSaveImage(h, 1, EdsSaveImageSetting{90, nullptr, 0}, r.stream);
       }},
      {"EdsCacheImage", [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsCacheImage(h, 1); }},
      {"EdsReflectImageProperty",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsReflectImageProperty(h); }},
      {"EdsCreateEvfImageRef",
       [](Sdk& s, EdsBaseRef h, const Refs&) { return s.EdsCreateEvfImageRef(h, &out); }},
      {"EdsDownloadEvfImage (camera)",
       [](Sdk& s, EdsBaseRef h, const Refs& r) { return s.EdsDownloadEvfImage(h, r.evf); }},
      {"EdsDownloadEvfImage (image)",
       [](Sdk& s, EdsBaseRef h, const Refs& r) { return s.EdsDownloadEvfImage(r.camera, h); }},
      {"EdsSetPropertyEventHandler",
       [](Sdk& s, EdsBaseRef h, const Refs&) {
         // The event code has to belong to the class of the call: 0x100 for property, 0x200 for
         // object and 0x300 for camera state handlers. EventTest expects 0x60 for a code of
         // another class, which would blur what this row and the two after it test.
         return s.EdsSetPropertyEventHandler(h, 0x100, &noEvent, nullptr);
       }},
      {"EdsSetObjectEventHandler",
       [](Sdk& s, EdsBaseRef h, const Refs&) {
         return s.EdsSetObjectEventHandler(h, 0x200, &noObject, nullptr);
       }},
      {"EdsSetCameraStateEventHandler",
       [](Sdk& s, EdsBaseRef h, const Refs&) {
         return s.EdsSetCameraStateEventHandler(h, 0x300, &noEvent, nullptr);
       }},
  };
}

class ErrorCodeTest : public SdkTest {};

// Runs the table twice per row, with the address of a local int that the library never handed out
// and with a handle it did hand out but that has since been released. Both must give 0x61,
// whatever kind of object the call wants. The valid references are made first, because several
// rows pass one next to the bad handle.
TEST_F(ErrorCodeTest, HandleThatIsNotLiveIsAnInvalidHandle) {
  Refs refs;
  refs.camera = openCamera();
  refs.stream = memoryStream();
  // The stream made inside this call is a second one, separate from refs.stream, and it is not
  // kept in a variable. It stays live and is counted at the end of the test.
  ASSERT_EQ(s.EdsCreateEvfImageRef(memoryStream(), &refs.evf), 0u);
  int foreign = 0;
  EdsBaseRef released = memoryStream();
  // Checked with ASSERT because the rest depends on it: if the release failed, the handle would
  // still be live and the second expectation of each row would test nothing.
  ASSERT_EQ(s.EdsRelease(released), 0u);
  for (const HandleCase& c : handleCases()) {
    EXPECT_EQ(c.call(s, &foreign, refs), 0x61u) << c.name << " with a foreign pointer";
    EXPECT_EQ(c.call(s, released, refs), 0x61u) << c.name << " with a released handle";
  }
  // Refused calls are written to the journal too. A handle that is not live appears as "invalid",
  // and the result as eight hex digits.
  EXPECT_NE(journal().find("EdsRetain(invalid) -> 0x00000061"), std::string::npos);
  // 1 camera + 2 streams + 1 evf image = 4. The released stream no longer counts, and a higher
  // number would mean that a refused call had still created an object.
  EXPECT_EQ(live(), 4u)
      << "camera, two streams and the evf image, nothing made by the failed calls";
}

// The handles passed here are bad as well, yet the expected code is 0xF1 and not 0x61, so the
// check that the library is started must come before the check of the handle. The empty Refs add
// null handles, which must not change the answer either. Nothing in this test may start the
// library before the last two lines.
TEST_F(ErrorCodeTest, EveryCallButInitialiseNeedsTheLibraryStarted) {
  int foreign = 0;
  for (const HandleCase& c : handleCases()) EXPECT_EQ(c.call(s, &foreign, Refs{}), 0xF1u) << c.name;
  EdsBaseRef out = nullptr;
  // These calls take no handle and so are not in the table. Their arguments are otherwise usable,
  // and out is a real output pointer.
  EXPECT_EQ(s.EdsGetCameraList(&out), 0xF1u);
  EXPECT_EQ(s.EdsCreateMemoryStream(0, &out), 0xF1u);
  EXPECT_EQ(s.EdsCreateFileStream("x", 1, 1, &out), 0xF1u);
  EXPECT_EQ(s.EdsSetCameraAddedHandler(nullptr, nullptr), 0xF1u);
  EXPECT_EQ(s.EdsTerminateSDK(), 0xF1u);
  // The exception among the calls here: it returns 0 even though the library has not been started.
  EXPECT_EQ(s.EdsGetEvent(), 0u);
  // Must stay behind the checks above, since from here on the library is started and 0xF1 would no
  // longer be the answer.
  EXPECT_EQ(s.EdsInitializeSDK(), 0u);
  EXPECT_EQ(s.EdsInitializeSDK(), 0u) << "a second initialise is harmless";
}

// Has no handle parameter, unlike HandleCase: each row uses live handles and passes its null
// pointer itself.
struct PointerCase {
  const char* name;
  std::function<EdsError(Sdk&, const Refs&)> call;
};

// All handles in the rows are live, so the null pointer is the only thing wrong and 0x62 is the
// expected code. Null inputs are covered too, such as a file name or the data to write.
TEST_F(ErrorCodeTest, NullOutputPointerIsAnInvalidPointer) {
  Refs r;
  r.camera = openCamera();
  r.stream = memoryStream();
  EdsBaseRef volume = nullptr;
  // The volume and folder rows need an object of their own kind, so the test walks down from the
  // camera: its child 0 is used as the volume, and child 0 of that as the directory item.
  ASSERT_EQ(s.EdsGetChildAtIndex(r.camera, 0, &volume), 0u);
  EdsBaseRef folder = nullptr;
  ASSERT_EQ(s.EdsGetChildAtIndex(volume, 0, &folder), 0u);
  uint32_t u = 0;
  uint64_t q = 0;
  char buf[4];
  // Rows that create an object leave the Refs parameter unnamed and reach the outer r through the
  // capture, because the parameter is const and &r.evf must be writable. Where the parameter is
  // named r it hides the outer one. Capturing by reference is fine since the rows run before this
  // scope ends.
  const std::vector<PointerCase> cases = {
      {"EdsGetChildCount",
       [](Sdk& s, const Refs& r) { return s.EdsGetChildCount(r.camera, nullptr); }},
      {"EdsGetChildAtIndex",
       [&](Sdk& s, const Refs& r) { return s.EdsGetChildAtIndex(r.camera, 0, nullptr); }},
      {"EdsGetParent", [&](Sdk& s, const Refs&) { return s.EdsGetParent(volume, nullptr); }},
      {"EdsGetPropertySize",
       [&](Sdk& s, const Refs& r) { return s.EdsGetPropertySize(r.camera, 8, 0, nullptr, &u); }},
      {"EdsGetPropertyData",
       [](Sdk& s, const Refs& r) { return s.EdsGetPropertyData(r.camera, 8, 0, 4, nullptr); }},
      {"EdsSetPropertyData",
       [](Sdk& s, const Refs& r) { return s.EdsSetPropertyData(r.camera, 0xB, 0, 4, nullptr); }},
      {"EdsGetPropertyDesc",
       [](Sdk& s, const Refs& r) { return s.EdsGetPropertyDesc(r.camera, 0xB, nullptr); }},
      {"EdsGetCameraList", [](Sdk& s, const Refs&) { return s.EdsGetCameraList(nullptr); }},
      {"EdsGetDeviceInfo",
       [](Sdk& s, const Refs& r) { return s.EdsGetDeviceInfo(r.camera, nullptr); }},
      {"EdsGetVolumeInfo",
       [&](Sdk& s, const Refs&) { return s.EdsGetVolumeInfo(volume, nullptr); }},
      {"EdsGetDirectoryItemInfo",
       [&](Sdk& s, const Refs&) { return s.EdsGetDirectoryItemInfo(folder, nullptr); }},
      {"EdsCreateFileStream (name)",
       [&](Sdk& s, const Refs&) { return s.EdsCreateFileStream(nullptr, 1, 1, &r.evf); }},
      {"EdsCreateFileStream (stream)",
       [](Sdk& s, const Refs&) { return s.EdsCreateFileStream("/tmp/never", 1, 1, nullptr); }},
      {"EdsCreateMemoryStream",
       [](Sdk& s, const Refs&) { return s.EdsCreateMemoryStream(0, nullptr); }},
      {"EdsCreateFileStreamEx",
       [&](Sdk& s, const Refs&) { return s.EdsCreateFileStreamEx(nullptr, 1, 1, &r.evf); }},
      {"EdsCreateMemoryStreamFromPointer",
       [&](Sdk& s, const Refs&) { return s.EdsCreateMemoryStreamFromPointer(nullptr, 4, &r.evf); }},
      {"EdsCreateStream", [&](Sdk& s, const Refs&) { return s.EdsCreateStream(nullptr, &r.evf); }},
      {"EdsGetPointer", [](Sdk& s, const Refs& r) { return s.EdsGetPointer(r.stream, nullptr); }},
      {"EdsRead (buffer)",
       [&](Sdk& s, const Refs& r) { return s.EdsRead(r.stream, 1, nullptr, &q); }},
      {"EdsRead (count)",
       [&](Sdk& s, const Refs& r) { return s.EdsRead(r.stream, 1, buf, nullptr); }},
      {"EdsWrite", [&](Sdk& s, const Refs& r) { return s.EdsWrite(r.stream, 1, nullptr, &q); }},
      {"EdsGetPosition", [](Sdk& s, const Refs& r) { return s.EdsGetPosition(r.stream, nullptr); }},
      {"EdsGetLength", [](Sdk& s, const Refs& r) { return s.EdsGetLength(r.stream, nullptr); }},
      {"EdsCreateImageRef",
       [](Sdk& s, const Refs& r) { return s.EdsCreateImageRef(r.stream, nullptr); }},
      {"EdsCreateEvfImageRef",
       [](Sdk& s, const Refs& r) { return s.EdsCreateEvfImageRef(r.stream, nullptr); }},
  };
  for (const PointerCase& c : cases) EXPECT_EQ(c.call(s, r), 0x62u) << c.name;
  // Counts streams alone: r.stream is the single one, and the rows for the stream-creating calls
  // must not have added another.
  EXPECT_EQ(live("stream"), 1u) << "no stream made by a failed call";
}

}  // namespace
}  // namespace sdktest
