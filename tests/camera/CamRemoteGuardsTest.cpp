// The component's guard checks: remote mode (R), live view (V) and a connected
// camera (C), made in that order before anything reaches the camera.
#include <gmock/gmock.h>

#include <functional>

#include "SessionFixture.h"

namespace camtest {
namespace {

using vx::TCamRemote;

// The expected texts: firstFailure returns one of them and checkAll compares it, passed through
// camFailure, with what the operation raised. A reworded message in the component has to be
// changed here too.
const char kNotRemote[] = "Camera not in remote mode";
const char kNotViewfinder[] = "Camera not in viewfinder mode";
const char kNotConnected[] = "No camera is connected";

// One row of the table: an operation, the guards it is expected to make, and a call with plain
// arguments. The arguments matter little, since checkAll runs a row only when a guard is expected
// to refuse it.
struct GuardedOperation {
  const char* name;
  const char* checks;  // letters in the order the operation makes its checks
  std::function<void(TCamRemote&)> call;
};

// Builds the table afresh on each call. The path is captured by value, so the returned rows stay
// usable after the parameter is gone.
std::vector<GuardedOperation> guardedOperations(const QString& file) {
  // An empty list, copied into the two lambdas that need one. These are mutable so that they can
  // hand over their own copy as a modifiable object; the other rows are not affected.
  vx::ImageListType images;
  return {
      {"SetTimeInCamera", "C",
       [](TCamRemote& c) { c.SetTimeInCamera(QDateTime::currentDateTime()); }},
      {"SetOwnerName", "C", [](TCamRemote& c) { c.SetOwnerName(QStringLiteral("me")); }},
      {"GetBodyID", "C", [](TCamRemote& c) { c.GetBodyID(); }},
      {"FormatCameraCard", "C", [](TCamRemote& c) { c.FormatCameraCard(); }},
      {"RemoteSupported", "C", [](TCamRemote& c) { c.RemoteSupported(); }},
      {"RemoteStart", "C",
       [](TCamRemote& c) {
         c.RemoteStart(vx::ReleaseModeOnlyToPC, vx::ReleaseDataKindTakeOnlyPicture, false, {});
       }},
      {"RemoteGetNumberOfAvailableShots", "RC",
       [](TCamRemote& c) { c.RemoteGetNumberOfAvailableShots(); }},
      {"RemoteTakePicture", "RC", [](TCamRemote& c) { c.RemoteTakePicture(); }},
      {"RemotePressShutter", "C",
       [](TCamRemote& c) { c.RemotePressShutter(vx::RemoteShutterButtonOff); }},
      {"RemoteGetPicture", "RC",
       [file](TCamRemote& c) { c.RemoteGetPicture(file, vx::PictureTypeFull); }},
      {"RemoteGetMovie", "RC", [file](TCamRemote& c) { c.RemoteGetMovie(file, false); }},
      {"RemoteGetCFPicture", "RC", [file](TCamRemote& c) { c.RemoteGetCFPicture(file, false); }},
      {"RemoteGetRemoteParams", "RC", [](TCamRemote& c) { c.RemoteGetRemoteParams(); }},
      {"RemoteSetRemoteParams", "RC",
       [](TCamRemote& c) { c.RemoteSetRemoteParams(vx::RemoteReleaseParametersType{}); }},
      {"RemoteSaveCameraRemoteParams", "RC",
       [file](TCamRemote& c) { c.RemoteSaveCameraRemoteParams(file); }},
      // Its further checks are those of the operation it calls after reading the file.
      {"RemoteLoadCameraRemoteParams", "R",
       [file](TCamRemote& c) { c.RemoteLoadCameraRemoteParams(file); }},
      {"RemoteGetZoomPos", "RC", [](TCamRemote& c) { c.RemoteGetZoomPos(); }},
      {"RemoteSetZoomPos", "RC", [](TCamRemote& c) { c.RemoteSetZoomPos(1); }},
      {"RemoteAFLock", "RC", [](TCamRemote& c) { c.RemoteAFLock(true); }},
      {"RemoteStartViewfinder", "RC", [](TCamRemote& c) { c.RemoteStartViewfinder(false); }},
      {"RemoteSetViewfinderOutput", "VC",
       [](TCamRemote& c) { c.RemoteSetViewfinderOutput(vx::RemoteViewFinderOutputLCD); }},
      {"RemoteSetViewfinderDriveLens", "VC",
       [](TCamRemote& c) { c.RemoteSetViewfinderDriveLens(vx::RemoteViewFinderDriveLensNear1); }},
      {"RemoteSetViewfinderWhitebalance", "VC",
       [](TCamRemote& c) { c.RemoteSetViewfinderWhitebalance(1, 2); }},
      {"RemoteSetViewfinderAutofocusMode", "VC",
       [](TCamRemote& c) { c.RemoteSetViewfinderAutofocusMode(vx::RemoteViewFinderAFModeLive); }},
      {"RemoteGetViewfinderAutofocusMode", "VC",
       [](TCamRemote& c) { c.RemoteGetViewfinderAutofocusMode(); }},
      {"RemoteGetViewfinderAutofocusInfo", "VC",
       [](TCamRemote& c) { c.RemoteGetViewfinderAutofocusInfo(); }},
      {"RemoteSetViewfinderZoom", "VC",
       [](TCamRemote& c) { c.RemoteSetViewfinderZoom(vx::RemoteViewFinderZoomx5); }},
      {"RemoteSetViewfinderZoomPosition", "VC",
       [](TCamRemote& c) { c.RemoteSetViewfinderZoomPosition(10, 10); }},
      {"RemoteSetViewfinderDepthOfFieldPreview", "VC",
       [](TCamRemote& c) { c.RemoteSetViewfinderDepthOfFieldPreview(true); }},
      {"RemoteGetViewfinderDepthOfFieldPreview", "VC",
       [](TCamRemote& c) { c.RemoteGetViewfinderDepthOfFieldPreview(); }},
      {"RemoteActivateViewfinderAuto", "VC",
       [](TCamRemote& c) { c.RemoteActivateViewfinderAuto(false); }},
      // M: no recording may run yet; the component never got to record here.
      {"RemoteStartMovieRecording", "RMC", [](TCamRemote& c) { c.RemoteStartMovieRecording(); }},
      // X: a recording must run, which it never does here.
      {"RemoteEndMovieRecording", "XC", [](TCamRemote& c) { c.RemoteEndMovieRecording(); }},
      {"OpenCameraCollection", "C", [file](TCamRemote& c) { c.OpenCameraCollection(file, false); }},
      {"CloseCameraCollection", "C",
       [images](TCamRemote& c) mutable { c.CloseCameraCollection(images); }},
      {"GetPicture", "C", [file](TCamRemote& c) { c.GetPicture(0, false, file); }},
      {"DeletePicture", "C", [images](TCamRemote& c) mutable { c.DeletePicture(images, 0); }},
  };
}

// The state a test claims the component to be in. The values are written by hand and not read from
// the component, so a wrong state shows up as a wrong message.
struct Flags {
  const char* state;
  // The three are independent: the remote and live view flags stay true after a disconnect, as the
  // last states below show.
  bool remote, viewfinder, connected;
};

// The message of the first failing check, or nullptr when all pass.
const char* firstFailure(const char* checks, const Flags& f) {
  // The order of the letters decides the result. With "RC" and neither remote mode nor a camera, R
  // fails first and its message is returned without a look at C; with "VC", live view on and no
  // camera, V passes and C gives the message.
  for (const char* p = checks; *p; ++p) {
    switch (*p) {
      case 'R':
        if (!f.remote) return kNotRemote;
        break;
      case 'V':
        if (!f.viewfinder) return kNotViewfinder;
        break;
      case 'C':
        if (!f.connected) return kNotConnected;
        break;
      // Fails without asking a flag, because no test here starts a recording.
      // RemoteEndMovieRecording is therefore expected to refuse in each state, even with a
      // connected camera.
      case 'X':
        return "Camera not in movie recording mode";
      // M ends up here and passes. A new letter needs its own case, or it counts as a check that
      // passed.
      default:
        break;
    }
  }
  return nullptr;
}

class CamRemoteGuards : public ComponentTest {
 protected:
  // Checks every guarded operation in the component's present state: each
  // whose checks fail raises the first failing check's message, and none of
  // them reaches the camera.
  void checkAll(const Flags& flags) {
    SCOPED_TRACE(flags.state);
    // The steps between two checks, such as Connect or startRemote, journal SDK calls of their
    // own; without this they would count as calls of the refused operations.
    s.EdsSimClearJournal();
    int refused = 0;
    for (const GuardedOperation& op : guardedOperations(QStringLiteral("/nonexistent/x.jpg"))) {
      const char* expected = firstFailure(op.checks, flags);
      if (!expected) continue;  // all checks pass: the camera would be asked
      ++refused;
      // An operation that raises nothing yields an empty string, so a missing guard fails here
      // just as a wrong message does. The name is added because all rows share this one line.
      EXPECT_EQ(raised([&] { op.call(*cam); }), camFailure(expected)) << op.name;
    }
    // Keeps the test from passing with nothing checked. In the state "remote mode", for example,
    // the eleven "VC" rows and the "XC" row are refused, 12 in all, and the others are skipped.
    EXPECT_GT(refused, 0);
    // The journal is compared once after the loop, so a failure lists the calls of the whole round
    // and not the operation that made them.
    EXPECT_EQ(sdkCalls(), std::vector<std::string>{}) << "a refused operation reached the camera";
  }
};

// The states build on each other, so the steps can't be reordered. After each one the whole table
// is checked again.
TEST_F(CamRemoteGuards, EveryStateRaisesTheFirstFailingCheck) {
  checkAll({"not connected", false, false, false});
  cam->OpenCameraEnumeration();
  // Enumerating cameras connects none: the flags, and so the expected messages, are the same as
  // before.
  checkAll({"enumerated", false, false, false});
  cam->Connect(vx::CamModEOS, 0);
  // Rows with C alone drop out now, while "RC" still fails on R and "VC" on V.
  checkAll({"connected", false, false, true});
  startRemote();
  checkAll({"remote mode", true, false, true});
  cam->RemoteStartViewfinder(false);
  // Live view started and the camera then gone: R and V pass, C fails.
  cam->Disconnect();
  // RemoteEndMovieRecording still reports the missing recording, as X comes before C;
  // RemoteLoadCameraRemoteParams is skipped, as its single check passes.
  checkAll({"live view, disconnected", true, true, false});
}

// With remote mode on but no live view and no camera, "RC" rows get past R and fail on C, while
// "VC" rows must still name the viewfinder although the camera is missing as well.
TEST_F(CamRemoteGuards, RemoteModeWithoutCameraFailsOnTheCamera) {
  connectCamera();
  startRemote();
  cam->Disconnect();
  checkAll({"remote mode, disconnected", true, false, false});
}

TEST_F(CamRemoteGuards, RemoteStartRecordsItsModesBeforeItsCheck) {
  EXPECT_EQ(raised([&] {
              cam->RemoteStart(vx::ReleaseModeBothPCAndCamera,
                               vx::ReleaseDataKingTakeBothThumbAndPic, false, {});
            }),
            camFailure(kNotConnected));
  // The call was refused, yet both modes read back as passed in. Moving the guard ahead of the
  // assignments in RemoteStart would break this.
  EXPECT_EQ(cam->ReleaseMode(), vx::ReleaseModeBothPCAndCamera);
  EXPECT_EQ(cam->ReleaseDataKind(), vx::ReleaseDataKingTakeBothThumbAndPic);
}

// The counterpart of the "C" entry in the table: with a camera but without remote mode the call
// passes its guard. The single expected name relies on connectCamera leaving no calls in the
// journal.
TEST_F(CamRemoteGuards, ShutterButtonNeedsNoRemoteMode) {
  connectCamera();
  EXPECT_EQ(raised([&] { cam->RemotePressShutter(vx::RemoteShutterButtonOff); }), "");
  EXPECT_EQ(sdktest::callNames(), std::vector<std::string>{"EdsSendCommand"});
}

TEST_F(CamRemoteGuards, StoppingLiveViewThatNeverStartedDoesNothing) {
  connectCamera();
  startRemote();
  // startRemote talks to the camera, so its calls are removed before the stop is judged.
  s.EdsSimClearJournal();
  // Unlike the "VC" operations, stopping doesn't raise when live view is off, so a caller may stop
  // without asking first.
  EXPECT_EQ(raised([&] { cam->RemoteStopViewfinder(); }), "");
  EXPECT_TRUE(sdkCalls().empty());
}

}  // namespace
}  // namespace camtest
