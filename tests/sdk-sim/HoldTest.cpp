// Scripted holds: the held call waits, unlocked, until the test lets it go on; other calls
// and the control exports go on meanwhile; a hold acts once, on its nth matching call.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "SdkLib.h"

namespace sdktest {
namespace {

class HoldTest : public SdkTest {};

TEST_F(HoldTest, TheNthMatchingCallWaitsUnlockedUntilReleased) {
  EdsBaseRef camera = openCamera();
  ASSERT_EQ(s.EdsSimHoldCall("EdsSendCommand", 1, 2, 20000), 0u);
  s.EdsSendCommand(camera, 0x102, 1);  // another command: not counted, whatever it gives
  EXPECT_EQ(s.EdsSendCommand(camera, 1, 0), 0u) << "the first matching call passes";
  std::atomic<bool> returned{false};
  auto held = std::async(std::launch::async, [&] {
    const EdsError r = s.EdsSendCommand(camera, 1, 0);
    returned = true;
    return r;
  });
  ASSERT_EQ(s.EdsSimWaitHeld(20000), 0u);
  // The library is not locked while the call waits: other calls and controls go on.
  uint32_t mode = 0;
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x400, 0, 4, &mode), 0u);
  EXPECT_EQ(s.EdsSimClearJournal(), 0u);
  EXPECT_FALSE(returned);
  ASSERT_EQ(s.EdsSimReleaseHeld(), 0u);
  EXPECT_EQ(s.EdsSimWaitHeld(0), 0xF4u) << "a released call is not held any more";
  EXPECT_EQ(held.get(), 0u);
  EXPECT_NE(journal().find("EdsSendCommand(camera#2, 0x00000001, 0) -> 0x00000000"),
            std::string::npos)
      << "the held call did its work";
  EXPECT_EQ(s.EdsSendCommand(camera, 1, 0), 0u) << "a hold acts once";
  EXPECT_EQ(s.EdsSimReleaseHeld(), 0xF1u) << "nothing is held";
}

TEST_F(HoldTest, WaitingEndsAtTheBoundsAndAtReset) {
  EdsBaseRef camera = openCamera();
  EXPECT_EQ(s.EdsSimWaitHeld(10), 0xF4u) << "no call is held";
  // A hold that nobody releases ends after its longest time.
  ASSERT_EQ(s.EdsSimHoldCall("EdsSendCommand", -1, 1, 50), 0u);
  EXPECT_EQ(s.EdsSendCommand(camera, 1, 0), 0u);
  // Reset lets a held call go on.
  ASSERT_EQ(s.EdsSimHoldCall("EdsGetCameraList", -1, 1, 60000), 0u);
  auto held = std::async(std::launch::async, [&] {
    EdsBaseRef list = nullptr;
    return s.EdsGetCameraList(&list);
  });
  ASSERT_EQ(s.EdsSimWaitHeld(20000), 0u);
  ASSERT_EQ(s.EdsSimReset(), 0u);
  held.get();
  EXPECT_EQ(s.EdsSimHoldCall(nullptr, -1, 1, 10), 0x60u);
  EXPECT_EQ(s.EdsSimHoldCall("EdsRelease", -1, 0, 10), 0x60u);
  EXPECT_EQ(lastError(), "calls count from 1");
}

}  // namespace
}  // namespace sdktest
