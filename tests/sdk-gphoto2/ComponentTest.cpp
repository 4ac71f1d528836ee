// The plug-in's camera component (unchanged) on the libgphoto2 camera library
// of the fake module folder: connect, remote mode, live view and focus reach
// the ptp2 driver's settings.
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeLibrary.h"
#include "camera/CamException.h"
#include "camera/CamRemote.h"
#include "camera/EDSDK.h"
#include "camera/TEDSDK.h"
#include "fixtures/FakeClock.h"
#include "platform/Clock.h"
#include "platform/Environment.h"

namespace gp2test {
namespace {

using namespace vx;

// Drives TCamRemote against the fake camera library and checks what arrives at the driver, either
// as a setting's value or as a recorded call. SetUp puts the fake's folder on the search path,
// resets the component's global state, then connects, enters remote mode and starts live view;
// TearDown undoes this in reverse. Each test therefore begins with a connected body whose live
// view is running.
class ComponentTest : public FakeBodyTest {
 protected:
  // Read when the fixture is constructed, before SetUp changes the variable, so TearDown can put
  // the old value back.
  QString savedPath = vx::pathVariable();
  vxtest::FakeClock clock;
  // Optional because the clock is replaced only from SetUp to TearDown. It is declared after the
  // clock it refers to and so is destroyed before it.
  std::optional<vx::ScopedClock> clockGuard;
  std::unique_ptr<TCamRemote> cam;

  void SetUp() override {
    FakeBodyTest::SetUp();
    // The fake's folder goes in front of the old path so that it is searched first.
    ASSERT_TRUE(vx::setPathVariable(QString::fromStdString(fakeRedist()) + vx::pathListSeparator() +
                                    savedPath));
    // The path has to be changed before this reset, so that the next load of the library looks
    // along the new one.
    vx::resetEDSDKForTests();
    vx::eosDeviceList().clear();
    clockGuard.emplace(clock);
    cam = std::make_unique<TCamRemote>();
    cam->SetEOSViewfinderRefreshInterval(0);
    cam->OpenCameraEnumeration();
    ASSERT_EQ(cam->Connect(CamModEOS, 0).CameraModel, CamModEOS);
    cam->RemoteStart(ReleaseModeOnlyToPC, ReleaseDataKindTakeOnlyPicture, false, QString());
    cam->RemoteStartViewfinder(false);
  }
  void TearDown() override {
    cam->RemoteStopViewfinder();
    cam->RemoteEnd();
    cam->Disconnect();
    cam->CloseCameraEnumeration();
    cam.reset();
    clockGuard.reset();
    vx::resetEDSDKForTests();
    vx::eosDeviceList().clear();
    vx::setPathVariable(savedPath);
    FakeBodyTest::TearDown();
  }
  // Matches a whole recorded line, its result included: a call that ended in anything but 0 does
  // not count as asked.
  bool driverWasAsked(const std::string& call) {
    const auto calls = driverCalls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
};

TEST_F(ComponentTest, ConnectedBodyIsInRemoteModeWithLiveViewOnTheComputer) {
  EXPECT_EQ(setting("capturetarget"), "Internal RAM");
  EXPECT_EQ(setting("viewfinder"), "1");
  EXPECT_TRUE(driverWasAsked("gp_camera_set_single_config(uilock=0) -> 0"));
}

TEST_F(ComponentTest, FocusButtonsDriveTheLensAndAutofocus) {
  cam->RemoteSetViewfinderDriveLens(RemoteViewFinderDriveLensNear2);
  EXPECT_TRUE(driverWasAsked("gp_camera_set_single_config(manualfocusdrive=Near 2) -> 0"));
  cam->RemoteSetViewfinderDriveLens(RemoteViewFinderDriveLensFar3);
  EXPECT_TRUE(driverWasAsked("gp_camera_set_single_config(manualfocusdrive=Far 3) -> 0"));
  cam->RemoteActivateViewfinderAuto(true);
  EXPECT_TRUE(driverWasAsked("gp_camera_set_single_config(autofocusdrive=1) -> 0"));
}

// libgphoto2 2.5.30 has no setting for the live-view AF mode.
TEST_F(ComponentTest, SettingTheDriverLacksIsACameraErrorNotACrash) {
  try {
    // FAIL is reached only if this call returns normally. The expected way out is an ECamException
    // carrying the library's error code.
    cam->RemoteSetViewfinderAutofocusMode(RemoteViewFinderAFModeLiveFace);
    FAIL() << "the AF mode was taken";
  } catch (const vx::ECamException& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("0x00000050"))) << e.message().toStdString();
  }
}

}  // namespace
}  // namespace gp2test
