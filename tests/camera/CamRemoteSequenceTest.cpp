// The SDK calls of a typical capture through the component, operation by
// operation, as the stand-in journals them; every object an operation takes
// for its own use is released before it returns.
#include <gmock/gmock.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "SessionFixture.h"

namespace camtest {
namespace {

using Names = std::vector<std::string>;
using ::testing::HasSubstr;

// Compares each operation's SDK calls as an exact list, so an added, missing or reordered call
// fails the test.
class CamRemoteSequence : public ComponentTest {
 protected:
  // The calls f makes; the journal is emptied first.
  template <typename F>
  Names callsOf(F&& f) {
    // The journal keeps the calls of f until the next callsOf, so a test that wants their
    // arguments must read sdkCalls before then.
    s.EdsSimClearJournal();
    f();
    return sdktest::callNames();
  }
  // Live objects besides the cameras the layer keeps and the pictures waiting.
  uint32_t operationObjects() {
    // Kept cameras and waiting pictures are left out, because they rightly outlive an operation.
    // The kinds summed here must be back at 0 once it returns.
    return sdktest::live("list") + sdktest::live("volume") + sdktest::live("stream") +
           sdktest::live("image") + sdktest::live("evf");
  }
};

// One session from start to end. Each step needs the state left by the one before, so none can be
// moved or dropped alone.
TEST_F(CamRemoteSequence, TypicalCapture) {
  int frames = 0;
  cam->SetOnViewfinderEvent([&](QBuffer& jpeg, vx::ViewfinderPositionType& meta) {
    // The buffer is positioned at its start, so an owner can read the frame without seeking.
    EXPECT_EQ(jpeg.pos(), 0);
    // A JPEG stream begins with the bytes FF D8, which shows that real image data was handed over.
    EXPECT_TRUE(jpeg.data().startsWith("\xFF\xD8"));
    EXPECT_TRUE(meta.Valid);
    ++frames;
  });
  std::vector<vx::RemoteEventCallbackType> offered;
  cam->SetOnRemoteEvent([&](vx::RemoteEventCallbackType e, vx::AdditionNotifyRemoteEventType&) {
    offered.push_back(e);
  });

  // The one release is for the camera list; the camera found is kept until the enumeration is
  // closed.
  EXPECT_EQ(callsOf([&] { cam->OpenCameraEnumeration(); }),
            (Names{"EdsInitializeSDK", "EdsGetCameraList", "EdsGetChildCount", "EdsGetChildAtIndex",
                   "EdsGetDeviceInfo", "EdsRelease"}));
  EXPECT_EQ(callsOf([&] { cam->Connect(vx::CamModEOS, 0); }),
            (Names{"EdsSetObjectEventHandler", "EdsSetPropertyEventHandler",
                   "EdsSetCameraStateEventHandler", "EdsOpenSession", "EdsGetDeviceInfo",
                   "EdsGetPropertyData", "EdsGetPropertyData"}));
  // Answered from what the component already knows, without asking the camera.
  EXPECT_EQ(callsOf([&] { EXPECT_TRUE(cam->RemoteSupported()); }), Names{});

  // Newer-protocol camera, no probing.
  EXPECT_EQ(callsOf([&] { startRemote(); }),
            (Names{"EdsSetPropertyData", "EdsGetDeviceInfo", "EdsGetPropertyData", "EdsSetCapacity",
                   "EdsSendStatusCommand"}));
  // The indices follow the names above: 0 is the property set, 2 the property read and 4 the
  // status command.
  const auto start = sdkCalls();
  EXPECT_THAT(start[0], HasSubstr("0x0000000B, 0, 4=2"));
  EXPECT_THAT(start[2], HasSubstr("0x00000500"));
  EXPECT_THAT(start[4], HasSubstr(", 0x00000001, 0)"));

  EXPECT_EQ(callsOf([&] { cam->RemoteStartViewfinder(false); }),
            (Names{"EdsSetPropertyData", "EdsSetPropertyData", "EdsSendStatusCommand"}));
  const auto live = sdkCalls();
  EXPECT_THAT(live[0], HasSubstr("0x00000501, 0, 4=1"));
  EXPECT_THAT(live[1], HasSubstr("0x00000500, 0, 4=2"));

  // The timer's handler is called by hand for one frame. It creates two objects, the stream and
  // the image reference on it, and the two releases at the end match them.
  EXPECT_EQ(
      callsOf([&] { cam->TimerEOSViewfinderTimer(); }),
      (Names{"EdsCreateMemoryStream", "EdsCreateEvfImageRef", "EdsDownloadEvfImage",
             "EdsGetPropertyData", "EdsGetPropertyData", "EdsGetPropertyData", "EdsGetPropertyData",
             "EdsGetPropertyData", "EdsGetPointer", "EdsGetLength", "EdsRelease", "EdsRelease"}));
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(operationObjects(), 0u);

  EXPECT_EQ(callsOf([&] { cam->RemoteTakePicture(); }), Names{"EdsSendCommand"});
  EXPECT_THAT(sdkCalls()[0], HasSubstr(", 0x00000000, 0)"));
  waitForHandlers();
  EXPECT_THAT(sdktest::journalLines(), ::testing::Contains(HasSubstr("->ObjectEvent(0x00000208")));
  // Property changes of the live view and the offered picture, in order.
  while (offered.empty() && !cam->NotifyQueueInfo().empty()) cam->ProcessNotifyQueue();
  EXPECT_EQ(offered,
            std::vector<vx::RemoteEventCallbackType>{vx::RemoteEventCallbackReleaseImageReady});

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("capture.jpg"));
  // The stream is released before the download is reported complete, the picture's item after it,
  // since that report still needs the item.
  EXPECT_EQ(callsOf([&] { cam->RemoteGetPicture(file, vx::PictureTypeFull); }),
            (Names{"EdsCreateFileStream", "EdsGetDirectoryItemInfo", "EdsSetProgressCallback",
                   "EdsDownload", "EdsRelease", "EdsDownloadComplete", "EdsRelease"}));
  EXPECT_GT(QFileInfo(file).size(), 0);
  EXPECT_EQ(sdktest::live("item"), 0u);
  EXPECT_EQ(operationObjects(), 0u);

  EXPECT_EQ(callsOf([&] { cam->RemoteStopViewfinder(); }),
            (Names{"EdsSetPropertyData", "EdsSetPropertyData"}));
  // The reverse of the start: 0x500 was set last and is reset first, then 0x501.
  const auto stop = sdkCalls();
  EXPECT_THAT(stop[0], HasSubstr("0x00000500, 0, 4=0"));
  EXPECT_THAT(stop[1], HasSubstr("0x00000501, 0, 4=0"));
  EXPECT_FALSE(cam->ViewfinderTimerActive());

  // Leaving remote mode changes the component's own state and sends nothing.
  EXPECT_EQ(callsOf([&] { cam->RemoteEnd(); }), Names{});
  EXPECT_EQ(callsOf([&] { cam->Disconnect(); }), Names{"EdsCloseSession"});
  // Releases the camera kept since the enumeration; this has to come before the SDK is shut down.
  EXPECT_EQ(callsOf([&] { cam->CloseCameraEnumeration(); }),
            (Names{"EdsRelease", "EdsTerminateSDK"}));
}

}  // namespace
}  // namespace camtest
