// The component's enumeration, connection and disconnection, the SDK start it
// shares with every other component, and the process-wide instance list.
#include <gmock/gmock.h>

#include "SessionFixture.h"

namespace camtest {
namespace {

using Names = std::vector<std::string>;

class CamRemoteConnect : public ComponentTest {};

// Checks the exact SDK call order: one start, one camera list, then a child and its device info
// for each of the two cameras, and a single release. An extra or moved call fails the test.
TEST_F(CamRemoteConnect, FirstEnumerationStartsTheSdkAndListsTheCameras) {
  load(R"({"cameras": [{"model": "Canon EOS 5D Mark III"}, {"model": "Canon EOS 7D"}]})");
  const vx::CameraConnectedType& found = cam->OpenCameraEnumeration();
  EXPECT_EQ(found.EOSCameras,
            (QStringList{QStringLiteral("Canon EOS 5D Mark III"), QStringLiteral("Canon EOS 7D")}));
  EXPECT_TRUE(found.PowerShotCameras.isEmpty());
  // Compares addresses, not contents: the returned reference is the shared object itself, so a
  // later enumeration by another component shows through it as well.
  EXPECT_EQ(&found, vx::TCamRemote::CameraNames());  // the process-wide lists
  EXPECT_TRUE(vx::sdkStarted());
  EXPECT_EQ(sdktest::callNames(),
            (Names{"EdsInitializeSDK", "EdsGetCameraList", "EdsGetChildCount", "EdsGetChildAtIndex",
                   "EdsGetDeviceInfo", "EdsGetChildAtIndex", "EdsGetDeviceInfo", "EdsRelease"}));
  EXPECT_TRUE(cam->NotifyTimerActive());
  EXPECT_EQ(cam->NotifyTimerInterval(), 25);

  // Started once per process: a second enumeration, also by another
  // component, only lists again.
  vx::TCamRemote other;
  // Clears the start-up calls so that the next list shows only what the second component causes.
  // EdsInitializeSDK must be missing from it.
  s.EdsSimClearJournal();
  other.OpenCameraEnumeration();
  EXPECT_EQ(sdktest::callNames(),
            (Names{"EdsGetCameraList", "EdsGetChildCount", "EdsGetChildAtIndex", "EdsGetDeviceInfo",
                   "EdsGetChildAtIndex", "EdsGetDeviceInfo", "EdsRelease"}));
  // Still 2 and not 4: listing again replaces the names instead of appending them.
  EXPECT_EQ(vx::TCamRemote::CameraNames()->EOSCameras.size(), 2);
}

// Walks one connection through its whole life. The journal is cleared between the steps so that
// each expected list holds the calls of one step only.
TEST_F(CamRemoteConnect, ConnectDisconnectAndClose) {
  cam->OpenCameraEnumeration();
  s.EdsSimClearJournal();
  const vx::ConnectInfoType info = cam->Connect(vx::CamModEOS, 0);
  EXPECT_EQ(info.CameraModel, vx::CamModEOS);
  EXPECT_EQ(info.CameraModelName, QStringLiteral("Canon EOS 5D Mark III"));
  EXPECT_EQ(cam->CameraInfo().OwnerName, QStringLiteral("Simulated Owner"));
  // The three event handlers are set before the session opens; device info and two properties are
  // read afterwards.
  EXPECT_EQ(sdktest::callNames(),
            (Names{"EdsSetObjectEventHandler", "EdsSetPropertyEventHandler",
                   "EdsSetCameraStateEventHandler", "EdsOpenSession", "EdsGetDeviceInfo",
                   "EdsGetPropertyData", "EdsGetPropertyData"}));

  // A second connect is refused and the first connection stays.
  s.EdsSimClearJournal();
  EXPECT_EQ(raised([&] { cam->Connect(vx::CamModEOS, 0); }),
            camFailure("Camera already connected."));
  EXPECT_EQ(cam->CameraInfo().CameraModel, vx::CamModEOS);
  // An empty result from raised means no exception, so the refused second connect left the first
  // session usable.
  EXPECT_EQ(raised([&] { cam->GetBodyID(); }), "");

  s.EdsSimClearJournal();
  cam->Disconnect();
  EXPECT_EQ(sdktest::callNames(), Names{"EdsCloseSession"});
  EXPECT_EQ(cam->CameraInfo().CameraModel, vx::CamModNone);
  s.EdsSimClearJournal();
  cam->Disconnect();  // nothing connected: no camera call
  EXPECT_TRUE(sdktest::callNames().empty());

  // The camera references go back before the SDK ends: nothing is left live.
  cam->CloseCameraEnumeration();
  EXPECT_EQ(sdktest::callNames(), (Names{"EdsRelease", "EdsTerminateSDK"}));
  // The journal line of EdsTerminateSDK must report no live object. A camera reference released
  // after it, or not at all, would show up here.
  EXPECT_THAT(sdktest::journalLines().back(), ::testing::EndsWith("=> [live none]"));
  EXPECT_FALSE(vx::sdkStarted());
  // Closing takes the shared lists away, so code that calls CameraNames has to expect a null
  // pointer.
  EXPECT_EQ(vx::TCamRemote::CameraNames(), nullptr);
  EXPECT_FALSE(cam->NotifyTimerActive());
  // A second close has nothing left to end.
  s.EdsSimClearJournal();
  cam->CloseCameraEnumeration();
  EXPECT_TRUE(sdktest::callNames().empty());
}

// A type other than CamModEOS is no error: Connect returns CamModNone without touching the SDK,
// and only a later camera call such as GetBodyID raises.
TEST_F(CamRemoteConnect, OtherCameraTypesConnectNothing) {
  cam->OpenCameraEnumeration();
  s.EdsSimClearJournal();
  const vx::ConnectInfoType info = cam->Connect(vx::CamModPowerShot, 0);
  EXPECT_EQ(info.CameraModel, vx::CamModNone);
  EXPECT_TRUE(sdktest::callNames().empty());
  EXPECT_EQ(raised([&] { cam->GetBodyID(); }), camFailure("No camera is connected"));
}

TEST_F(CamRemoteConnect, FailedConnectLeavesTheComponentUnconnected) {
  cam->OpenCameraEnumeration();
  // The fault hits a property read, which comes after EdsOpenSession in the connect sequence.
  // Connect therefore fails halfway and has to reset what it has already set.
  ASSERT_EQ(s.EdsSimSetFault("EdsGetPropertyData", 0x04, 0x81, 1, 1), 0u);
  EXPECT_EQ(
      raised([&] { cam->Connect(vx::CamModEOS, 0); }),
      camFailure("EdsGetPropertyData, kEdsPropID_OwnerName errorcode 0x00000081, Device busy"));
  EXPECT_EQ(cam->CameraInfo().CameraModel, vx::CamModNone);
  EXPECT_EQ(raised([&] { cam->GetBodyID(); }), camFailure("No camera is connected"));
  // The next try connects (the component never thought itself connected).
  EXPECT_EQ(cam->Connect(vx::CamModEOS, 0).CameraModel, vx::CamModEOS);
}

// Connect does not enumerate by itself. With no camera listed it raises this message, which is
// compared word for word.
TEST_F(CamRemoteConnect, ConnectWithoutEnumerationFindsNoCamera) {
  EXPECT_EQ(raised([&] { cam->Connect(vx::CamModEOS, 0); }),
            camFailure("There seems to be no connected EOS cameras connected. Have you called the "
                       "EnumerateCameras function before calling Connect?"));
}

// The started flag and the notify timer may be set only after EdsInitializeSDK succeeds. Otherwise
// the second OpenCameraEnumeration would skip the start and work on an SDK that is not running.
TEST_F(CamRemoteConnect, FailedSdkStartLeavesItUnstarted) {
  ASSERT_EQ(s.EdsSimSetFault("EdsInitializeSDK", -1, 0x02, 1, 1), 0u);
  EXPECT_EQ(raised([&] { cam->OpenCameraEnumeration(); }),
            camFailure("EdsInitializeSDK errorcode 0x00000002, Internal error"));
  EXPECT_FALSE(vx::sdkStarted());
  EXPECT_FALSE(cam->NotifyTimerActive());
  cam->OpenCameraEnumeration();
  EXPECT_TRUE(vx::sdkStarted());
}

TEST_F(CamRemoteConnect, RawObjectOnlyStartsTheSdk) {
  cam->OpenRAWObject(QStringLiteral("x.CR2"));
  EXPECT_TRUE(vx::sdkStarted());
  // The start is the only SDK call, so the file name given above never reaches the SDK.
  EXPECT_EQ(sdktest::callNames(), Names{"EdsInitializeSDK"});
}

// The instance list: numbers stay valid for a component's life, slots are
// never reused while the list lives, and the last destruction frees it.
class CamRemoteInstances : public SdkSessionTest {};

// Follows three components through the shared list: a, b and c get 0, 1 and 2, although a is gone
// before c is made.
TEST_F(CamRemoteInstances, NumbersSlotsAndTheLastDestruction) {
  // -1 means that no list exists, unlike a list of size 0. A component left alive by an earlier
  // test would fail this line.
  ASSERT_EQ(vx::TCamRemote::InstanceListSize(), -1);
  auto a = std::make_unique<vx::TCamRemote>();
  auto b = std::make_unique<vx::TCamRemote>();
  EXPECT_EQ(a->InstanceNumber(), 0);
  EXPECT_EQ(b->InstanceNumber(), 1);
  EXPECT_EQ(b->EDSDK().InstanceNumber(), 1u);
  a->OpenCameraEnumeration();
  EXPECT_EQ(vx::eosDeviceList().size(), 1u);

  a.reset();
  EXPECT_EQ(vx::TCamRemote::InstanceListSize(), 2);  // the slot stays, empty
  EXPECT_EQ(b->InstanceNumber(), 1);
  // The device list was filled through a but belongs to the process, so it outlives a for as long
  // as b exists.
  EXPECT_EQ(vx::eosDeviceList().size(), 1u);  // a component still lives
  auto c = std::make_unique<vx::TCamRemote>();
  EXPECT_EQ(c->InstanceNumber(), 2);

  b.reset();
  c->CloseCameraEnumeration();
  c.reset();
  // With c the last component goes, and both the instance list and the device list are freed.
  // Numbering then starts again at 0 for the next one.
  EXPECT_EQ(vx::TCamRemote::InstanceListSize(), -1);
  EXPECT_TRUE(vx::eosDeviceList().empty());
  vx::TCamRemote next;
  EXPECT_EQ(next.InstanceNumber(), 0);
}

// Constructing a component must not connect a camera or start a timer; both wait for an explicit
// call.
TEST_F(CamRemoteInstances, DefaultsOfANewComponent) {
  vx::TCamRemote c;
  // 7.4 has no exact binary form, so the comparison allows a few units of rounding.
  EXPECT_FLOAT_EQ(c.Version(), 7.4f);
  EXPECT_EQ(c.EOSViewfinderRefreshInterval(), 50);
  EXPECT_EQ(c.CameraInfo().CameraModel, vx::CamModNone);
  EXPECT_FALSE(c.NotifyTimerActive());
  EXPECT_FALSE(c.ViewfinderTimerActive());
}

}  // namespace
}  // namespace camtest
