// Live view against the stand-in: switching it on and off, the timer tick with
// its result codes and metadata, one-shot frame requests and the live-view
// settings operations.
#include <QCoreApplication>
#include <QElapsedTimer>

#include "RemoteFixture.h"

namespace {

using namespace vx;
using camtest::camError;
using camtest::sdkCallsOf;

// Drives live view by calling the timer's tick directly. startLiveView installs a handler that
// writes the four fields below, so a test ticks once and then compares them. A test that installs
// its own handler later stops these fields from changing unless that handler writes them too.
class LiveView : public camtest::CameraTest {
 protected:
  int frames = 0;
  QByteArray lastFrame;
  // Starts at -1 so that a delivered position of 0 can be told from no delivery at all.
  qint64 lastPosition = -1;
  // A copy, because the handler gets the metadata by reference and the tests look at it after the
  // tick has returned.
  ViewfinderPositionType lastMetadata;

  // Connected, in remote mode, with live view on and a frame handler; the
  // timer is stopped so that the test drives the ticks itself.
  void startLiveView(const char* scenario = nullptr, int refresh = 100) {
    connect(scenario);
    // Has to be set before live view starts. With 0 the start leaves the timer off until a frame
    // is requested; with a positive value the timer runs, and that value becomes its cadence after
    // the first tick.
    cam->SetEOSViewfinderRefreshInterval(refresh);
    startRemote();
    cam->SetOnViewfinderEvent([this](QBuffer& jpeg, ViewfinderPositionType& metadata) {
      ++frames;
      lastPosition = jpeg.pos();
      lastFrame = jpeg.data();
      lastMetadata = metadata;
    });
    cam->RemoteStartViewfinder(false);
    // Drops the calls made by connecting and starting, so the exact call lists in the tests begin
    // with the first tick or operation they make themselves.
    s.EdsSimClearJournal();
  }
};

// Start makes three SDK calls in a fixed order: property 0x501 is set to 1, property 0x500 to 2,
// then a status command is sent. Stop writes 0 to the same two properties in the reverse order. In
// the journal text "4=1" is a four-byte value of 1.
TEST_F(LiveView, StartSwitchesTheCameraToTheComputerAndStartsTheTimer) {
  connect();
  cam->SetEOSViewfinderRefreshInterval(100);
  // Connecting is not enough: without RemoteStart the call raises, and the timer is not what is
  // being tested yet.
  EXPECT_EQ(camError([&] { cam->RemoteStartViewfinder(false); }), "Camera not in remote mode");
  startRemote();
  s.EdsSimClearJournal();
  cam->RemoteStartViewfinder(false);
  const auto lines = camtest::sdkCalls();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("EdsSetPropertyData(camera#"), std::string::npos);
  EXPECT_NE(lines[0].find("0x00000501, 0, 4=1)"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("0x00000500, 0, 4=2)"), std::string::npos) << lines[1];
  // rfind with position 0 can match only at the start of the string, so this is a prefix test.
  EXPECT_EQ(lines[2].rfind("EdsSendStatusCommand(", 0), 0u);
  EXPECT_TRUE(cam->ViewfinderTimerActive());
  // The first frame is fetched at once, the next ones at the cadence.
  EXPECT_EQ(cam->ViewfinderTimerInterval(), 0);
  // This first tick changes the interval from 0 to the configured 100; a timer left at 0 would
  // fire on each pass of the event loop.
  cam->TimerEOSViewfinderTimer();
  EXPECT_TRUE(cam->ViewfinderTimerActive());
  EXPECT_EQ(cam->ViewfinderTimerInterval(), 100);

  s.EdsSimClearJournal();
  cam->RemoteStopViewfinder();
  const auto stop = sdkCallsOf("EdsSetPropertyData");
  ASSERT_EQ(stop.size(), 2u);
  EXPECT_NE(stop[0].find("0x00000500, 0, 4=0)"), std::string::npos);
  EXPECT_NE(stop[1].find("0x00000501, 0, 4=0)"), std::string::npos);
  EXPECT_FALSE(cam->ViewfinderTimerActive());
}

// One row of the retry table. An empty error means the start must succeed despite the failed
// writes.
struct OutputRetryCase {
  uint32_t failures;  // 0: every write fails
  int pauses;
  const char* error;
};

class LiveViewOutputRetry : public LiveView,
                            public ::testing::WithParamInterface<OutputRetryCase> {};

// The fault is tied to property 0x500, so the write to 0x501 that comes before it passes and only
// the output device is retried. The last argument of EdsSimSetFault is the number of failures,
// with 0 for no end.
TEST_P(LiveViewOutputRetry, OutputDeviceIsRetriedASecondApart) {
  const OutputRetryCase c = GetParam();
  connect();
  startRemote();
  s.EdsSimSetFault("EdsSetPropertyData", 0x500, 0x81, 1, c.failures);
  EXPECT_EQ(camError([&] { cam->RemoteStartViewfinder(false); }), c.error);
  // Compares number and length together: two failures must give exactly {1000, 1000}.
  EXPECT_EQ(fake.pauses(), std::vector<int>(static_cast<size_t>(c.pauses), 1000));
}

// Two failures cost two pauses and the third write succeeds. Six failures and endless failures
// both give five pauses, but only the endless case raises. So a seventh write must follow the
// sixth without another pause, and its result decides whether the caller sees an error.
INSTANTIATE_TEST_SUITE_P(
    Failures, LiveViewOutputRetry,
    ::testing::Values(OutputRetryCase{2, 2, ""}, OutputRetryCase{6, 5, ""},
                      OutputRetryCase{0, 5,
                                      "EdsSetPropertyData, kEdsPropID_Evf_OutputDevice errorcode "
                                      "0x00000081, Device busy"}));

TEST_F(LiveView, TickDeliversOneFrameWithItsMetadataAndReleasesEverything) {
  startLiveView();
  cam->TimerEOSViewfinderTimer();
  ASSERT_EQ(frames, 1);
  // The buffer arrives rewound, so a handler can read the image from its start without seeking.
  EXPECT_EQ(lastPosition, 0);
  // FF D8 and FF D9 are the JPEG start and end markers; finding both shows that the frame was not
  // cut short.
  EXPECT_TRUE(lastFrame.startsWith("\xFF\xD8"));
  EXPECT_TRUE(lastFrame.endsWith("\xFF\xD9"));
  EXPECT_TRUE(lastMetadata.Valid);
  EXPECT_EQ(lastMetadata.CoordSystem.Width, 5760);
  EXPECT_EQ(lastMetadata.CoordSystem.Height, 3840);
  EXPECT_EQ(lastMetadata.ZoomPosition.X, 2400);
  EXPECT_EQ(lastMetadata.ZoomPosition.Y, 1600);
  EXPECT_GT(lastMetadata.ZoomRect.Rect.Width, 0);
  // Summed in 64 bits because the 32-bit bins could overflow a 32-bit total.
  quint64 counted = 0;
  for (quint32 c : lastMetadata.Histogram) counted += c;
  EXPECT_GT(counted, 0u);

  // Pins the whole tick: stream, image on that stream, download, five metadata reads, then pointer
  // and length of the data, and the two releases last. The releases must stay behind the handler's
  // use of the bytes if the buffer refers to the stream's memory.
  EXPECT_EQ(
      sdktest::callNames(),
      (std::vector<std::string>{"EdsCreateMemoryStream", "EdsCreateEvfImageRef",
                                "EdsDownloadEvfImage", "EdsGetPropertyData", "EdsGetPropertyData",
                                "EdsGetPropertyData", "EdsGetPropertyData", "EdsGetPropertyData",
                                "EdsGetPointer", "EdsGetLength", "EdsRelease", "EdsRelease"}));
  // The "evf#" filter keeps reads from the camera itself out of the count. Five reads and five
  // different ids together mean that each id is read exactly once; their order is left free.
  const auto reads = sdkCallsOf("EdsGetPropertyData(evf#");
  ASSERT_EQ(reads.size(), 5u);
  for (const char* id : {"0x00000508", "0x00000541", "0x0000050B", "0x00000540", "0x0000050A"}) {
    EXPECT_TRUE(std::any_of(reads.begin(), reads.end(), [&](const std::string& l) {
      return l.find(id) != std::string::npos;
    })) << id;
  }
  // The image goes before the stream it was created on, the reverse of the order of creation.
  const auto releases = sdkCallsOf("EdsRelease(");
  EXPECT_EQ(releases[0].rfind("EdsRelease(evf#", 0), 0u);
  EXPECT_EQ(releases[1].rfind("EdsRelease(stream#", 0), 0u);
  EXPECT_EQ(sdktest::live("evf"), 0u);
  EXPECT_EQ(sdktest::live("stream"), 0u);
}

// Transient results skip the frame silently and leave the last metadata.
class LiveViewTransient : public LiveView, public ::testing::WithParamInterface<uint32_t> {};

// A skipped frame must leave no trace: no exception, no handler call, no metadata reads, and the
// timer still on. The stream and image made before the failed download are still released.
TEST_P(LiveViewTransient, SkipsTheFrameAndKeepsTheTimer) {
  startLiveView();
  cam->TimerEOSViewfinderTimer();
  ASSERT_EQ(frames, 1);
  const ViewfinderPositionType before = lastMetadata;
  cam->SetOnViewfinderEvent([&](QBuffer&, ViewfinderPositionType& m) {
    ++frames;
    lastMetadata = m;
  });
  // The final 1 limits the fault to one download, so the tick further down succeeds and shows that
  // live view recovers without a restart.
  s.EdsSimSetFault("EdsDownloadEvfImage", -1, GetParam(), 1, 1);
  s.EdsSimClearJournal();
  EXPECT_EQ(camError([&] { cam->TimerEOSViewfinderTimer(); }), "");
  EXPECT_EQ(frames, 1);
  EXPECT_TRUE(cam->ViewfinderTimerActive());
  EXPECT_EQ(sdktest::callNames(),
            (std::vector<std::string>{"EdsCreateMemoryStream", "EdsCreateEvfImageRef",
                                      "EdsDownloadEvfImage", "EdsRelease", "EdsRelease"}));
  EXPECT_EQ(sdktest::live("evf") + sdktest::live("stream"), 0u);
  cam->TimerEOSViewfinderTimer();
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(lastMetadata.ZoomPosition.X, before.ZoomPosition.X);
  EXPECT_EQ(lastMetadata.Histogram.size(), before.Histogram.size());
}

// 0x81 is the busy code that the output-device write retries with pauses. A tick does not wait for
// it but drops the frame, as the next tick will fetch another.
INSTANTIATE_TEST_SUITE_P(Codes, LiveViewTransient, ::testing::Values(0xA102u, 0x61u, 0x81u));

TEST_F(LiveView, NotReadyFrameLeavesThePreviousMetadata) {
  startLiveView();
  ViewfinderPositionType seen;
  seen.Valid = false;
  cam->TimerEOSViewfinderTimer();
  // The zoom position moves on the camera; a not-ready tick must not read it.
  cam->RemoteSetViewfinderZoomPosition(100, 200);
  s.EdsSimSetFault("EdsDownloadEvfImage", -1, 0xA102, 1, 1);
  cam->TimerEOSViewfinderTimer();
  // Installed only after the failed tick, so frames and lastMetadata still show what the first
  // handler received: one frame with X at 2400. The next tick fills seen instead.
  cam->SetOnViewfinderEvent([&](QBuffer&, ViewfinderPositionType& m) { seen = m; });
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(lastMetadata.ZoomPosition.X, 2400);
  cam->TimerEOSViewfinderTimer();
  EXPECT_TRUE(seen.Valid);
}

// Unlike the transient codes and the failures that raise, 0xC1 turns the timer off. No exception
// reports it, so the inactive timer is the sign visible here, and the image and stream are
// released all the same.
TEST_F(LiveView, LostConnectionStopsTheTimerSilently) {
  startLiveView();
  s.EdsSimSetFault("EdsDownloadEvfImage", -1, 0xC1, 1, 1);
  EXPECT_EQ(camError([&] { cam->TimerEOSViewfinderTimer(); }), "");
  EXPECT_EQ(frames, 0);
  EXPECT_FALSE(cam->ViewfinderTimerActive());
  EXPECT_EQ(sdktest::live("evf") + sdktest::live("stream"), 0u);
}

// Called directly, the tick throws to its caller. The message is made of the SDK function's name,
// the code as eight hex digits and its text. Each fault covers one download, so the second code is
// tested on a tick of its own.
TEST_F(LiveView, OtherDownloadFailuresRaiseWithTheCodeAndKeepTheTimer) {
  startLiveView();
  s.EdsSimSetFault("EdsDownloadEvfImage", -1, 0x02, 1, 1);
  EXPECT_EQ(camError([&] { cam->TimerEOSViewfinderTimer(); }),
            "EdsDownloadEvfImage errorcode 0x00000002, Internal error");
  EXPECT_TRUE(cam->ViewfinderTimerActive());
  EXPECT_EQ(sdktest::live("evf") + sdktest::live("stream"), 0u);
  s.EdsSimSetFault("EdsDownloadEvfImage", -1, 0x8D01, 1, 1);
  EXPECT_EQ(camError([&] { cam->TimerEOSViewfinderTimer(); }),
            "EdsDownloadEvfImage errorcode 0x00008D01, Take picture error, focus failed");
}

// From the running timer an exception never leaves the slot: it reaches the
// application's exception handler, and the timer goes on.
TEST_F(LiveView, TimerHandsFailuresToTheApplicationHandlerAndKeepsRunning) {
  std::vector<QString> handled;
  // The lambda refers to the local vector, so the handler has to be removed before this test
  // returns. That happens right after the loop and ahead of the assertion, which could leave the
  // function early.
  setApplicationExceptionHandler(
      [&](std::exception_ptr e) { handled.push_back(exceptionMessage(e)); });
  startLiveView(nullptr, 1);
  // A count of 0 makes each download fail, which is why frames can be expected to stay at 0
  // however often the timer fires.
  s.EdsSimSetFault("EdsDownloadEvfImage", -1, 0x02, 1, 0);
  // Limits the wait to 20 seconds of real time, so a timer that stopped after its first failure
  // fails the test instead of hanging it.
  QElapsedTimer bound;
  bound.start();
  while (handled.size() < 3 && bound.elapsed() < 20000) QCoreApplication::processEvents();
  setApplicationExceptionHandler(nullptr);
  ASSERT_GE(handled.size(), 3u);
  EXPECT_EQ(handled[0], "EdsDownloadEvfImage errorcode 0x00000002, Internal error");
  EXPECT_TRUE(cam->ViewfinderTimerActive());
  EXPECT_EQ(frames, 0);
}

// Covers a failure between the two creations: there is no image yet, so exactly one release is
// expected, that of the stream.
TEST_F(LiveView, StreamIsReleasedWhenTheImageCannotBeCreated) {
  startLiveView();
  s.EdsSimSetFault("EdsCreateEvfImageRef", -1, 0x02, 1, 1);
  EXPECT_EQ(camError([&] { cam->TimerEOSViewfinderTimer(); }),
            "EdsCreateEvfImageRef errorcode 0x00000002, Internal error");
  EXPECT_EQ(sdktest::live("stream"), 0u);
  EXPECT_EQ(sdktest::callNames(), (std::vector<std::string>{"EdsCreateMemoryStream",
                                                            "EdsCreateEvfImageRef", "EdsRelease"}));
}

// Without a receiver the tick returns before its first SDK call, so no frame is downloaded just to
// be thrown away.
TEST_F(LiveView, WithoutAHandlerTheTimerMakesNoCalls) {
  startLiveView();
  cam->SetOnViewfinderEvent(nullptr);
  cam->TimerEOSViewfinderTimer();
  EXPECT_TRUE(sdktest::callNames().empty());
  EXPECT_TRUE(cam->ViewfinderTimerActive());
}

// RemoteGetViewfinderImage returns true when there is no camera, whether never connected or
// disconnected since, and false once the request is accepted. It fetches nothing itself: it arms
// the timer at 50 ms and the tick does the work. With a refresh interval of 0 that tick also turns
// the timer off again, so one request gives one frame.
TEST_F(LiveView, FrameRequestsWithoutAutomaticRefresh) {
  connect();
  TCamRemote unconnected;
  EXPECT_TRUE(unconnected.RemoteGetViewfinderImage());
  cam->Disconnect();
  EXPECT_TRUE(cam->RemoteGetViewfinderImage());
  // Drops the disconnected component, because startLiveView goes through the connection from the
  // beginning.
  cam.reset();

  startLiveView(nullptr, 0);
  EXPECT_FALSE(cam->ViewfinderTimerActive());
  EXPECT_FALSE(cam->RemoteGetViewfinderImage());
  EXPECT_TRUE(cam->ViewfinderTimerActive());
  EXPECT_EQ(cam->ViewfinderTimerInterval(), 50);
  EXPECT_FALSE(cam->RemoteGetViewfinderImage());  // still pending: nothing changes
  EXPECT_TRUE(sdktest::callNames().empty());
  cam->TimerEOSViewfinderTimer();
  EXPECT_EQ(frames, 1);
  EXPECT_FALSE(cam->ViewfinderTimerActive());
  // The request is done: a new one enables the timer again.
  EXPECT_FALSE(cam->RemoteGetViewfinderImage());
  EXPECT_TRUE(cam->ViewfinderTimerActive());
}

// With automatic refresh on, a request replaces the cadence of 100 by 50, and the tick that serves
// it neither restores 100 nor stops the timer. With an interval of 0 the same tick would stop it.
TEST_F(LiveView, FrameRequestTurnsARunningTimerTo50Milliseconds) {
  startLiveView(nullptr, 100);
  cam->TimerEOSViewfinderTimer();  // the first frame, fetched at once
  EXPECT_EQ(cam->ViewfinderTimerInterval(), 100);
  EXPECT_FALSE(cam->RemoteGetViewfinderImage());
  cam->TimerEOSViewfinderTimer();
  EXPECT_TRUE(cam->ViewfinderTimerActive());
  EXPECT_EQ(cam->ViewfinderTimerInterval(), 50);
}

// The settings operations and what they send to the camera.
struct CommandCase {
  // Becomes the test's name through the generator at the end of the table, so it must be unique
  // and made of letters, digits or underscores.
  const char* name;
  // Takes the component as an argument because the table is built before a fixture, and so its
  // cam, exists.
  std::function<void(TCamRemote&)> run;
  // A part of the expected journal line. It leaves out the object reference at the front, whose
  // number can vary.
  const char* call;
};

class LiveViewCommands : public LiveView, public ::testing::WithParamInterface<CommandCase> {};

// Exactly one call is allowed, so an operation that began to read the old value first would fail
// here as well.
TEST_P(LiveViewCommands, SendTheirCodes) {
  startLiveView();
  GetParam().run(*cam);
  const auto sent = camtest::sdkCalls();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find(GetParam().call), std::string::npos) << sent[0];
}

// Some values are easy to misread. LensNotUsed sends the same 1 as LensNear1. LensFar3 sends
// 32771, which is 0x8003, or 32768 + 3. The white balance point packs 10 (0x000A) into the high
// half and 20 (0x0014) into the low half. For ZoomPosition only the size of 8 bytes is compared,
// not the coordinates.
INSTANTIATE_TEST_SUITE_P(
    Operations, LiveViewCommands,
    ::testing::Values(
        CommandCase{
            "LensNotUsed",
            [](TCamRemote& c) { c.RemoteSetViewfinderDriveLens(RemoteViewFinderDriveLensNotUsed); },
            ", 0x00000103, 1)"},
        CommandCase{
            "LensNear1",
            [](TCamRemote& c) { c.RemoteSetViewfinderDriveLens(RemoteViewFinderDriveLensNear1); },
            ", 0x00000103, 1)"},
        CommandCase{
            "LensFar3",
            [](TCamRemote& c) { c.RemoteSetViewfinderDriveLens(RemoteViewFinderDriveLensFar3); },
            ", 0x00000103, 32771)"},
        CommandCase{"WhiteBalancePoint",
                    [](TCamRemote& c) { c.RemoteSetViewfinderWhitebalance(10, 20); },
                    ", 0x00000104, 0x000A0014)"},
        CommandCase{"AutofocusOn", [](TCamRemote& c) { c.RemoteActivateViewfinderAuto(true); },
                    ", 0x00000102, 1)"},
        CommandCase{"AutofocusOff", [](TCamRemote& c) { c.RemoteActivateViewfinderAuto(false); },
                    ", 0x00000102, 0)"},
        CommandCase{
            "AFModeLive",
            [](TCamRemote& c) { c.RemoteSetViewfinderAutofocusMode(RemoteViewFinderAFModeLive); },
            "0x0000050E, 0, 4=1)"},
        CommandCase{"Zoom5",
                    [](TCamRemote& c) { c.RemoteSetViewfinderZoom(RemoteViewFinderZoomx5); },
                    "0x00000507, 0, 4=5)"},
        CommandCase{"Zoom10",
                    [](TCamRemote& c) { c.RemoteSetViewfinderZoom(RemoteViewFinderZoomx10); },
                    "0x00000507, 0, 4=10)"},
        CommandCase{"ZoomPosition",
                    [](TCamRemote& c) { c.RemoteSetViewfinderZoomPosition(100, 200); },
                    "0x00000508, 0, 8="},
        CommandCase{"DepthOfField",
                    [](TCamRemote& c) { c.RemoteSetViewfinderDepthOfFieldPreview(true); },
                    "0x00000504, 0, 4=1)"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST_F(LiveView, WhiteBalancePointSendsXTimes65536PlusY) {
  startLiveView();
  cam->RemoteSetViewfinderWhitebalance(10, 20);
  EXPECT_EQ(10 * 65536 + 20, 655380);
  EXPECT_NE(sdkCallsOf("EdsSendCommand")[0].find(", 0x000A0014)"), std::string::npos);
}

// Property 0x500 holds a set of bits. Live view starts with 2; asking for the LCD adds 1 and gives
// 3, and Off removes that bit again and gives 2, so the computer keeps its picture.
TEST_F(LiveView, OutputToTheCameraDisplayIsAddedOnlyWhenMissing) {
  startLiveView();
  ASSERT_EQ(cameraU32(0x500), 2u);
  cam->RemoteSetViewfinderOutput(RemoteViewFinderOutputLCD);
  EXPECT_EQ(cameraU32(0x500), 3u);
  s.EdsSimClearJournal();
  cam->RemoteSetViewfinderOutput(RemoteViewFinderOutputLCD);
  // The bit is already set, so the value is read and no write follows.
  EXPECT_EQ(sdktest::callNames(), std::vector<std::string>{"EdsGetPropertyData"});
  cam->RemoteSetViewfinderOutput(RemoteViewFinderOutputVideo);
  // Still the one read from before: asking for Video makes no SDK call.
  EXPECT_EQ(sdktest::callNames().size(), 1u);
  cam->RemoteSetViewfinderOutput(RemoteViewFinderOutputOff);
  EXPECT_EQ(cameraU32(0x500), 2u);
}

// The two reads treat failure differently. A failed read of the autofocus mode comes back as
// NotUsed, which a caller cannot tell from a real NotUsed, while a failed read of the
// depth-of-field preview raises.
TEST_F(LiveView, ReadsOfAutofocusModeAndDepthOfField) {
  startLiveView();
  cam->RemoteSetViewfinderAutofocusMode(RemoteViewFinderAFModeLiveFace);
  EXPECT_EQ(cam->RemoteGetViewfinderAutofocusMode(), RemoteViewFinderAFModeLiveFace);
  s.EdsSimSetFault("EdsGetPropertyData", 0x50E, 0x81, 1, 1);
  EXPECT_EQ(cam->RemoteGetViewfinderAutofocusMode(), RemoteViewFinderAFModeNotUsed);
  // No fault is set for this write; the simulated camera itself refuses the mode, and the setter
  // passes the refusal on as an exception.
  EXPECT_EQ(
      camError([&] { cam->RemoteSetViewfinderAutofocusMode(RemoteViewFinderAFModeLiveMulti); }),
      "EdsSetPropertyData, kEdsPropID_Evf_AFMode errorcode 0x0000201C, "
      "PTP invalid device prop value");

  EXPECT_FALSE(cam->RemoteGetViewfinderDepthOfFieldPreview());
  cam->RemoteSetViewfinderDepthOfFieldPreview(true);
  EXPECT_TRUE(cam->RemoteGetViewfinderDepthOfFieldPreview());
  s.EdsSimSetFault("EdsGetPropertyData", 0x504, 0x81, 1, 1);
  EXPECT_EQ(camError([&] { cam->RemoteGetViewfinderDepthOfFieldPreview(); }),
            "EdsGetPropertyData, kEdsPropID_Evf_DepthOfFieldPreview errorcode 0x00000081, "
            "Device busy");
}

TEST_F(LiveView, FocusPointsOfTheCamera) {
  startLiveView();
  cam->RemoteActivateViewfinderAuto(true);
  const AFFocusInfoType info = cam->RemoteGetViewfinderAutofocusInfo();
  EXPECT_EQ(info.PictureSize.Width, 5760);
  EXPECT_EQ(info.PictureSize.Height, 3840);
  ASSERT_EQ(info.NrOfFrames, 9);
  // Checks the entries past the count too: 0 to 8 are used, and 9 to 127 must be marked unused.
  for (int i = 0; i < 128; ++i) EXPECT_EQ(info.Frames[i].Used, i < 9) << i;
  EXPECT_TRUE(info.Frames[4].Selected);
  EXPECT_TRUE(info.Frames[4].JustFocus);
  EXPECT_FALSE(info.Frames[0].Selected);
  EXPECT_FALSE(info.Frames[0].JustFocus);
  // X is the left edge: 5760 / 4 = 1440 is the centre, and half of the width of 240 is taken off,
  // which gives 1320.
  EXPECT_EQ(info.Frames[0].Rect.X, 5760 / 4 - 120);
  EXPECT_EQ(info.Frames[0].Rect.Width, 240);

  // Here 0x104 is a property id; the white balance command uses the same number as a command code.
  // A failed read gives an empty result and does not raise, so callers have to look at NrOfFrames.
  s.EdsSimSetFault("EdsGetPropertyData", 0x104, 0x81, 1, 1);
  const AFFocusInfoType none = cam->RemoteGetViewfinderAutofocusInfo();
  EXPECT_EQ(none.NrOfFrames, 0);
  EXPECT_EQ(none.PictureSize.Width, 0);
  EXPECT_FALSE(none.Frames[0].Used);
}

class LiveViewFocusPoints : public LiveView, public ::testing::WithParamInterface<int> {};

// Only 128 entries exist: a larger count is kept as reported, the filling stops at 128.
TEST_P(LiveViewFocusPoints, FillAtMost128Entries) {
  const std::string scenario =
      R"({"cameras":[{"focusPoints":)" + std::to_string(GetParam()) + "}]}";
  startLiveView(scenario.c_str());
  const AFFocusInfoType info = cam->RemoteGetViewfinderAutofocusInfo();
  // With 200 focus points NrOfFrames is 200 though 128 entries are filled, so a loop over Frames
  // must not take it as its limit unchecked.
  EXPECT_EQ(info.NrOfFrames, GetParam());
  int used = 0;
  for (const AFFrameType& f : info.Frames) used += f.Used ? 1 : 0;
  EXPECT_EQ(used, std::min(GetParam(), 128));
}

// No points at all, one below the capacity, exactly full, and beyond it.
INSTANTIATE_TEST_SUITE_P(Counts, LiveViewFocusPoints, ::testing::Values(0, 127, 128, 200));

// While connected and in remote mode, the missing live view is what gets reported, for a setter
// and a getter alike. After Disconnect the same setter names the missing camera instead, although
// live view had been stopped as well.
TEST_F(LiveView, SettingsOperationsNeedLiveViewThenACamera) {
  connect();
  startRemote();
  EXPECT_EQ(camError([&] { cam->RemoteSetViewfinderZoom(RemoteViewFinderZoomFit); }),
            "Camera not in viewfinder mode");
  EXPECT_EQ(camError([&] { cam->RemoteGetViewfinderAutofocusInfo(); }),
            "Camera not in viewfinder mode");
  cam->RemoteStartViewfinder(false);
  cam->RemoteStopViewfinder();
  cam->Disconnect();
  EXPECT_EQ(camError([&] { cam->RemoteSetViewfinderZoom(RemoteViewFinderZoomFit); }),
            "No camera is connected");
  cam->RemoteStopViewfinder();  // not connected: nothing
}

}  // namespace
