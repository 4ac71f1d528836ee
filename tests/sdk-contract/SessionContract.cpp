// Sessions as the plug-in opens them: the camera list, the device's record, a
// session opened and closed, the handles counted as the client holds them.
#include <cstring>

#include "ContractTest.h"

namespace edstest {
namespace {

// Runs camera handles through the library's list, session, property and command calls, and pulls
// the body away in two of the tests. A property read succeeds only between EdsOpenSession and
// EdsCloseSession; before and after it answers 0x2003, and once the camera is unplugged 0xC1.
// References are handed back with EdsRelease, and the text of liveAtTerminate() shows which
// objects are still alive at the end.
class SessionContract : public ContractTest {};

TEST_F(SessionContract, ListedCameraCarriesItsModelPortAndNewerProtocol) {
  ASSERT_EQ(s.EdsInitializeSDK(), 0u);
  EdsBaseRef list = nullptr;
  ASSERT_EQ(s.EdsGetCameraList(&list), 0u);
  int32_t count = 0;
  ASSERT_EQ(s.EdsGetChildCount(list, &count), 0u);
  ASSERT_GE(count, 1);
  EdsBaseRef camera = nullptr;
  ASSERT_EQ(s.EdsGetChildAtIndex(list, 0, &camera), 0u);
  // Valid indexes run from 0 to count - 1. The failing call gets the same out variable as the good
  // one, so it must leave the handle alone: the lines below go on using it.
  EXPECT_EQ(s.EdsGetChildAtIndex(list, count, &camera), 0x63u) << "past the list's end";
  EdsDeviceInfo info{};
  ASSERT_EQ(s.EdsGetDeviceInfo(camera, &info), 0u);
  EXPECT_EQ(std::strncmp(info.description, "Canon EOS", 9), 0) << info.description;
  EXPECT_GT(std::strlen(info.portName), 0u);
  EXPECT_EQ(info.subType, 1u) << "an EOS body of the PTP extensions speaks the newer protocol";
  EXPECT_EQ(s.EdsRelease(list), 0u);
  EXPECT_EQ(s.EdsRelease(camera), 0u);
  EXPECT_EQ(liveAtTerminate(), "none");
}

TEST_F(SessionContract, PropertiesNeedAnOpenSessionThatCloseEnds) {
  ASSERT_EQ(s.EdsInitializeSDK(), 0u);
  EdsBaseRef camera = firstCamera();
  uint32_t value = 0;
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x402, 0, 4, &value), 0x2003u) << "no session yet";
  ASSERT_EQ(s.EdsOpenSession(camera), 0u);
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x402, 0, 4, &value), 0u);
  ASSERT_EQ(s.EdsCloseSession(camera), 0u);
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x402, 0, 4, &value), 0x2003u) << "the session ended";
  ASSERT_EQ(s.EdsOpenSession(camera), 0u) << "a closed session opens again";
  ASSERT_EQ(s.EdsCloseSession(camera), 0u);
  EXPECT_EQ(s.EdsRelease(camera), 0u);
}

TEST_F(SessionContract, ObjectsAreCountedAsTheClientHoldsThem) {
  EdsBaseRef camera = openCamera();
  EdsBaseRef again = firstCamera();
  EXPECT_EQ(again, camera) << "one handle per camera, one more reference";
  EXPECT_EQ(s.EdsRetain(camera), 0u);
  EdsBaseRef volume = nullptr;
  ASSERT_EQ(s.EdsGetChildAtIndex(camera, 0, &volume), 0u);
  EdsBaseRef parent = nullptr;
  ASSERT_EQ(s.EdsGetParent(volume, &parent), 0u);
  EXPECT_EQ(parent, camera);
  EdsBaseRef stream = memoryStream();
  // The camera has four references here: from openCamera, firstCamera, EdsRetain and EdsGetParent.
  // This loop gives back two, so two remain, yet the final text says camera=1: it counts objects,
  // not references.
  for (EdsBaseRef ref : {parent, again, volume, stream}) EXPECT_EQ(s.EdsRelease(ref), 0u);
  ASSERT_EQ(s.EdsCloseSession(camera), 0u);
  EXPECT_EQ(liveAtTerminate(), "camera=1") << "the reference still held";
}

TEST_F(SessionContract, UnpluggedCameraAnswersDisconnectedAndRaisesShutDown) {
  EdsBaseRef camera = openCamera();
  b.unplug();
  uint32_t iso = 0;
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x402, 0, 4, &iso), 0xC1u);
  EXPECT_EQ(awaitEvent('s', 0x301).code, 0x301u) << "state event of the camera's end";
  EXPECT_EQ(s.EdsSendCommand(camera, 0, 0), 0xC1u) << "every later call about it";
  // The result is left unchecked because the camera is already gone; only the release after it has
  // to succeed.
  s.EdsCloseSession(camera);
  EXPECT_EQ(s.EdsRelease(camera), 0u);
}

TEST_F(SessionContract, UnpluggedCameraLeavesTheList) {
  NEED(ListFollowsTheBus);
  EdsBaseRef camera = openCamera();
  b.unplug();
  // Waiting for the event first makes sure the library has noticed the loss before the list is
  // asked for.
  EXPECT_EQ(awaitEvent('s', 0x301).code, 0x301u);
  EdsBaseRef list = nullptr;
  // Starts at -1 so that a call that never writes the count cannot pass for an empty list.
  int32_t count = -1;
  ASSERT_EQ(s.EdsGetCameraList(&list), 0u);
  EXPECT_EQ(s.EdsGetChildCount(list, &count), 0u);
  EXPECT_EQ(count, 0) << "the list no longer holds it";
  EXPECT_EQ(s.EdsRelease(list), 0u);
  s.EdsCloseSession(camera);
  EXPECT_EQ(s.EdsRelease(camera), 0u);
}

}  // namespace
}  // namespace edstest
