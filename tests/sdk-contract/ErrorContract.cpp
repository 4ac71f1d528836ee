// Result codes for calls the library cannot serve: before initialisation, with a handle that
// is not live, and with a null output pointer.
#include <gmock/gmock.h>

#include <functional>

#include "ContractTest.h"

namespace edstest {
namespace {

// Handles the calls take besides the one under test; null before initialisation.
struct Refs {
  // In the null-pointer test evf stays null and serves as the output slot for the create calls
  // that must fail.
  EdsBaseRef camera = nullptr, stream = nullptr, evf = nullptr;
};

// One row of the table that both handle tests walk. The same call runs against an initialised
// library, where 0x61 is expected, and an uninitialised one, where 0xF1 is.
struct HandleCase {
  // Label for the failure message. It is not always a bare export name: a call with two handles
  // gets one row for each position, such as "EdsCopyData (source)" and "EdsCopyData (target)".
  const char* name;
  // Puts bad in the position under test and takes any other handle from Refs. With live Refs, the
  // bad handle is then the one thing the library can object to.
  std::function<EdsError(EdsLibrary&, EdsBaseRef bad, const Refs&)> call;
};

// Callbacks that do nothing, passed where an export wants a handler besides its handle. A null
// handler would not do, because for the event setters it means ending a registration.
EdsError noProgress(uint32_t, void*) { return 0; }
EdsError noObject(uint32_t, EdsBaseRef, void*) { return 0; }
EdsError noEvent(uint32_t, void*) { return 0; }

// Every export that takes a handle, called with the handle under test.
std::vector<HandleCase> handleCases() {
  // Argument storage for the rows below. The lambdas capture nothing and run after this function
  // has returned, so these have to be static; automatic variables would be gone by then. All rows
  // share them and no test looks at what they hold, so a value left by one row does not matter to
  // the next.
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
  // A new export that takes a handle needs a row here, and both handle tests then cover it. The
  // other arguments should be ones the library has no reason to refuse, or the row may report
  // their error instead of the handle's.
  return {
      {"EdsRetain", [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsRetain(h); }},
      {"EdsRelease", [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsRelease(h); }},
      {"EdsGetChildCount",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsGetChildCount(h, &i); }},
      {"EdsGetChildAtIndex",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsGetChildAtIndex(h, 0, &out); }},
      {"EdsGetParent",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsGetParent(h, &out); }},
      {"EdsGetPropertySize", [](EdsLibrary& s, EdsBaseRef h,
                                const Refs&) { return s.EdsGetPropertySize(h, 8, 0, &u, &u); }},
      {"EdsGetPropertyData", [](EdsLibrary& s, EdsBaseRef h,
                                const Refs&) { return s.EdsGetPropertyData(h, 8, 0, 4, &u); }},
      {"EdsSetPropertyData", [](EdsLibrary& s, EdsBaseRef h,
                                const Refs&) { return s.EdsSetPropertyData(h, 0xB, 0, 4, &u); }},
      {"EdsGetPropertyDesc", [](EdsLibrary& s, EdsBaseRef h,
                                const Refs&) { return s.EdsGetPropertyDesc(h, 0xB, &desc); }},
      {"EdsGetDeviceInfo",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsGetDeviceInfo(h, &device); }},
      {"EdsOpenSession",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsOpenSession(h); }},
      {"EdsCloseSession",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsCloseSession(h); }},
      {"EdsSendCommand",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsSendCommand(h, 0, 0); }},
      {"EdsSendStatusCommand",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsSendStatusCommand(h, 1, 0); }},
      {"EdsSetCapacity",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) {
         return s.EdsSetCapacity(h, EdsCapacity{1, 512, 1});
       }},
      {"EdsGetVolumeInfo",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsGetVolumeInfo(h, &volume); }},
      {"EdsFormatVolume",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsFormatVolume(h); }},
      {"EdsGetDirectoryItemInfo", [](EdsLibrary& s, EdsBaseRef h,
                                     const Refs&) { return s.EdsGetDirectoryItemInfo(h, &item); }},
      {"EdsDeleteDirectoryItem",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsDeleteDirectoryItem(h); }},
      {"EdsDownload",
       [](EdsLibrary& s, EdsBaseRef h, const Refs& r) { return s.EdsDownload(h, 1, r.stream); }},
      {"EdsDownloadCancel",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsDownloadCancel(h); }},
      {"EdsDownloadComplete",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsDownloadComplete(h); }},
      {"EdsDownloadThumbnail", [](EdsLibrary& s, EdsBaseRef h,
                                  const Refs& r) { return s.EdsDownloadThumbnail(h, r.stream); }},
      {"EdsGetAttribute",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsGetAttribute(h, &u); }},
      {"EdsSetAttribute",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsSetAttribute(h, 0); }},
      {"EdsGetPointer",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsGetPointer(h, &p); }},
      {"EdsRead",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsRead(h, 1, buf, &q); }},
      {"EdsWrite",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsWrite(h, 1, buf, &q); }},
      {"EdsSeek", [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsSeek(h, 0, 1); }},
      {"EdsGetPosition",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsGetPosition(h, &q); }},
      {"EdsGetLength",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsGetLength(h, &q); }},
      {"EdsCopyData (source)",
       [](EdsLibrary& s, EdsBaseRef h, const Refs& r) { return s.EdsCopyData(h, 1, r.stream); }},
      {"EdsCopyData (target)",
       [](EdsLibrary& s, EdsBaseRef h, const Refs& r) { return s.EdsCopyData(r.stream, 1, h); }},
      {"EdsSetProgressCallback",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) {
         // The null context is harmless because noProgress ignores its arguments.
         return s.EdsSetProgressCallback(h, &noProgress, 2, nullptr);
       }},
      {"EdsCreateImageRef",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsCreateImageRef(h, &out); }},
      {"EdsGetImageInfo",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsGetImageInfo(h, 0, &image); }},
      {"EdsGetImage",
       [](EdsLibrary& s, EdsBaseRef h, const Refs& r) {
         return s.EdsGetImage(h, 0, 0, EdsRect{0, 0, 1, 1}, EdsSize{1, 1}, r.stream);
       }},
      {"EdsSaveImage",
       [](EdsLibrary& s, EdsBaseRef h, const Refs& r) {
         return s.EdsSaveImage(h, 1, EdsSaveImageSetting{90, nullptr, 0}, r.stream);
       }},
      {"EdsCacheImage",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsCacheImage(h, 1); }},
      {"EdsReflectImageProperty",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsReflectImageProperty(h); }},
      {"EdsCreateEvfImageRef",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) { return s.EdsCreateEvfImageRef(h, &out); }},
      {"EdsDownloadEvfImage (camera)",
       [](EdsLibrary& s, EdsBaseRef h, const Refs& r) { return s.EdsDownloadEvfImage(h, r.evf); }},
      {"EdsDownloadEvfImage (image)",
       [](EdsLibrary& s, EdsBaseRef h, const Refs& r) {
         // The reverse of the row above: here the camera is the live one and the image is under
         // test.
         return s.EdsDownloadEvfImage(r.camera, h);
       }},
      {"EdsSetPropertyEventHandler",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) {
         // The event number has to match the setter's class: 0x100 for property, 0x200 for object
         // and 0x300 for state events. A number of another class is refused with 0x60, which would
         // hide the result for the handle.
         return s.EdsSetPropertyEventHandler(h, 0x100, &noEvent, nullptr);
       }},
      {"EdsSetObjectEventHandler",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) {
         return s.EdsSetObjectEventHandler(h, 0x200, &noObject, nullptr);
       }},
      {"EdsSetCameraStateEventHandler",
       [](EdsLibrary& s, EdsBaseRef h, const Refs&) {
         return s.EdsSetCameraStateEventHandler(h, 0x300, &noEvent, nullptr);
       }},
  };
}

// Adds no initialisation of its own, so each test decides when the library starts: two do it
// through openCamera, and the uninitialised test does it in its last lines.
class ErrorCodeTest : public ContractTest {};

// Tries two kinds of dead handle, one the library never issued and one it issued and then saw
// released. Both must give the same code from each row.
TEST_F(ErrorCodeTest, HandleThatIsNotLiveIsAnInvalidHandle) {
  Refs refs;
  // This also initialises the library; without it the rows would answer 0xF1 rather than 0x61.
  refs.camera = openCamera();
  refs.stream = memoryStream();
  // The stream made inside this call is not kept or released, so it is still live at the end and
  // counts as the second stream below.
  ASSERT_EQ(s.EdsCreateEvfImageRef(memoryStream(), &refs.evf), 0u);
  // The address of a local variable: not null, and never handed out by the library.
  int foreign = 0;
  EdsBaseRef released = memoryStream();
  ASSERT_EQ(s.EdsRelease(released), 0u);
  // The checks in the loop are EXPECTs, so one wrong row does not hide the others, and the name in
  // the message tells which row failed.
  for (const HandleCase& c : handleCases()) {
    EXPECT_EQ(c.call(s, &foreign, refs), 0x61u) << c.name << " with a foreign pointer";
    EXPECT_EQ(c.call(s, released, refs), 0x61u) << c.name << " with a released handle";
  }
  // Depends on the EdsRetain row of the table: its refused call must show up in the journal with
  // the handle written as "invalid" and the result code beside it.
  EXPECT_NE(b.journal().find("EdsRetain(invalid) -> 0x00000061"), std::string::npos);
  // Three memory streams were made and one released, which leaves two, plus the camera and the evf
  // image. They are left unreleased on purpose, so that the count shows both that no failed call
  // added an object and that none dropped a live one.
  EXPECT_EQ(liveAtTerminate(), "camera=1 stream=2 evf=1") << "nothing made by the failed calls";
}

// Everything up to the first EdsInitializeSDK has to run on a library that has not started, so new
// checks for 0xF1 belong above that line.
TEST_F(ErrorCodeTest, EveryCallButInitialiseNeedsTheLibraryStarted) {
  int foreign = 0;
  // The handle is foreign and the Refs are all null, yet 0xF1 is expected: the check for a started
  // library comes before any check of the arguments.
  for (const HandleCase& c : handleCases()) EXPECT_EQ(c.call(s, &foreign, Refs{}), 0xF1u) << c.name;
  EdsBaseRef out = nullptr;
  EXPECT_EQ(s.EdsGetCameraList(&out), 0xF1u);
  EXPECT_EQ(s.EdsCreateMemoryStream(0, &out), 0xF1u);
  EXPECT_EQ(s.EdsCreateFileStream("x", 1, 1, &out), 0xF1u);
  EXPECT_EQ(s.EdsSetCameraAddedHandler(nullptr, nullptr), 0xF1u);
  EXPECT_EQ(s.EdsTerminateSDK(), 0xF1u);
  // The exception among these calls: polling for events succeeds with 0 even before
  // initialisation.
  EXPECT_EQ(s.EdsGetEvent(), 0u);
  EXPECT_EQ(s.EdsInitializeSDK(), 0u);
  EXPECT_EQ(s.EdsInitializeSDK(), 0u) << "a second initialise is harmless";
}

// Unlike HandleCase it has no parameter for the bad argument, since each row writes its own
// nullptr in the place under test.
struct PointerCase {
  const char* name;
  std::function<EdsError(EdsLibrary&, const Refs&)> call;
};

// Covers more than outputs: the data of EdsSetPropertyData and EdsWrite, the file names and the
// source of EdsCreateMemoryStreamFromPointer are inputs, and a null there gives 0x62 as well.
TEST_F(ErrorCodeTest, NullOutputPointerIsAnInvalidPointer) {
  // Rows that leave their Refs parameter unnamed reach this object by capture and use its evf as
  // output slot. Rows that name the parameter r see the same object through it.
  Refs r;
  r.camera = openCamera();
  r.stream = memoryStream();
  EdsBaseRef volume = nullptr;
  // ASSERT, because later rows need a live volume and folder; a null handle there would test the
  // wrong argument. The camera must therefore offer a volume with at least one entry.
  ASSERT_EQ(s.EdsGetChildAtIndex(r.camera, 0, &volume), 0u);
  EdsBaseRef folder = nullptr;
  ASSERT_EQ(s.EdsGetChildAtIndex(volume, 0, &folder), 0u);
  // Plain locals are enough here, unlike in handleCases, because the table is used up before this
  // function returns and its rows capture by reference.
  uint32_t u = 0;
  uint64_t q = 0;
  char buf[4];
  const std::vector<PointerCase> cases = {
      {"EdsGetChildCount",
       [](EdsLibrary& s, const Refs& r) { return s.EdsGetChildCount(r.camera, nullptr); }},
      {"EdsGetChildAtIndex",
       [&](EdsLibrary& s, const Refs& r) { return s.EdsGetChildAtIndex(r.camera, 0, nullptr); }},
      {"EdsGetParent", [&](EdsLibrary& s, const Refs&) { return s.EdsGetParent(volume, nullptr); }},
      {"EdsGetPropertySize",
       [&](EdsLibrary& s, const Refs& r) {
         // One pointer is null and the other valid, so the result can be traced to a single
         // argument.
         return s.EdsGetPropertySize(r.camera, 8, 0, nullptr, &u);
       }},
      {"EdsGetPropertyData",
       [](EdsLibrary& s, const Refs& r) {
         return s.EdsGetPropertyData(r.camera, 8, 0, 4, nullptr);
       }},
      {"EdsSetPropertyData",
       [](EdsLibrary& s, const Refs& r) {
         return s.EdsSetPropertyData(r.camera, 0xB, 0, 4, nullptr);
       }},
      {"EdsGetPropertyDesc",
       [](EdsLibrary& s, const Refs& r) { return s.EdsGetPropertyDesc(r.camera, 0xB, nullptr); }},
      {"EdsGetCameraList", [](EdsLibrary& s, const Refs&) { return s.EdsGetCameraList(nullptr); }},
      {"EdsGetDeviceInfo",
       [](EdsLibrary& s, const Refs& r) { return s.EdsGetDeviceInfo(r.camera, nullptr); }},
      {"EdsGetVolumeInfo",
       [&](EdsLibrary& s, const Refs&) { return s.EdsGetVolumeInfo(volume, nullptr); }},
      {"EdsGetDirectoryItemInfo",
       [&](EdsLibrary& s, const Refs&) { return s.EdsGetDirectoryItemInfo(folder, nullptr); }},
      {"EdsCreateFileStream (name)",
       [&](EdsLibrary& s, const Refs&) { return s.EdsCreateFileStream(nullptr, 1, 1, &r.evf); }},
      {"EdsCreateFileStream (stream)",
       [](EdsLibrary& s, const Refs&) {
         return s.EdsCreateFileStream("/tmp/never", 1, 1, nullptr);
       }},
      {"EdsCreateMemoryStream",
       [](EdsLibrary& s, const Refs&) { return s.EdsCreateMemoryStream(0, nullptr); }},
      {"EdsCreateFileStreamEx",
       [&](EdsLibrary& s, const Refs&) { return s.EdsCreateFileStreamEx(nullptr, 1, 1, &r.evf); }},
      {"EdsCreateMemoryStreamFromPointer",
       [&](EdsLibrary& s, const Refs&) {
         // The length is 4 rather than 0, so the null source cannot pass as an empty buffer.
         return s.EdsCreateMemoryStreamFromPointer(nullptr, 4, &r.evf);
       }},
      {"EdsCreateStream",
       [&](EdsLibrary& s, const Refs&) { return s.EdsCreateStream(nullptr, &r.evf); }},
      {"EdsGetPointer",
       [](EdsLibrary& s, const Refs& r) { return s.EdsGetPointer(r.stream, nullptr); }},
      {"EdsRead (buffer)",
       [&](EdsLibrary& s, const Refs& r) { return s.EdsRead(r.stream, 1, nullptr, &q); }},
      {"EdsRead (count)",
       [&](EdsLibrary& s, const Refs& r) { return s.EdsRead(r.stream, 1, buf, nullptr); }},
      {"EdsWrite",
       [&](EdsLibrary& s, const Refs& r) { return s.EdsWrite(r.stream, 1, nullptr, &q); }},
      {"EdsGetPosition",
       [](EdsLibrary& s, const Refs& r) { return s.EdsGetPosition(r.stream, nullptr); }},
      {"EdsGetLength",
       [](EdsLibrary& s, const Refs& r) { return s.EdsGetLength(r.stream, nullptr); }},
      {"EdsCreateImageRef",
       [](EdsLibrary& s, const Refs& r) { return s.EdsCreateImageRef(r.stream, nullptr); }},
      {"EdsCreateEvfImageRef",
       [](EdsLibrary& s, const Refs& r) { return s.EdsCreateEvfImageRef(r.stream, nullptr); }},
  };
  for (const PointerCase& c : cases) EXPECT_EQ(c.call(s, r), 0x62u) << c.name;
  // One each of what the test itself opened. A stream left behind by a failed create call would
  // make this read stream=2 or more.
  EXPECT_EQ(liveAtTerminate(), "camera=1 volume=1 folder=1 stream=1")
      << "no stream made by a failed call";
}

}  // namespace
}  // namespace edstest
