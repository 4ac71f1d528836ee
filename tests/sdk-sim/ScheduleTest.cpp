// Events a scenario schedules: a camera unplugged, state events and battery levels after
// counted calls of an export or after a time since the initialisation or the session open.
#include <gmock/gmock.h>

#include <chrono>
#include <string>

#include "SdkLib.h"

namespace sdktest {
namespace {

class ScheduleTest : public SdkTest {
 protected:
  // One camera with these events, no shutter delay and one picture on its card.
  void loadEvents(const std::string& events) {
    const std::string json = R"({"cameras": [{"shutterDelayMs": 0, "events": [)" + events +
                             R"(], "card": {"folders": [{"name": "DCIM",
                                "files": [{"name": "IMG_0001.JPG"}]}]}}]})";
    load(json.c_str());
  }
  // Walks from the camera to its volume, the folder and the file, taking the first child each
  // time. That fits the one-picture card of loadEvents; with another card it would return whatever
  // comes first.
  EdsBaseRef picture(EdsBaseRef camera) {
    EdsBaseRef volume = nullptr, dcim = nullptr, file = nullptr;
    EXPECT_EQ(s.EdsGetChildAtIndex(camera, 0, &volume), 0u);
    EXPECT_EQ(s.EdsGetChildAtIndex(volume, 0, &dcim), 0u);
    EXPECT_EQ(s.EdsGetChildAtIndex(dcim, 0, &file), 0u);
    return file;
  }
  // Asks for a new list each time, so it sees cameras that have gone since the last call. Starting
  // from -1 keeps a failed call from looking like an empty list.
  int32_t cameraCount() {
    EdsBaseRef list = nullptr;
    int32_t n = -1;
    EXPECT_EQ(s.EdsGetCameraList(&list), 0u);
    EXPECT_EQ(s.EdsGetChildCount(list, &n), 0u);
    EXPECT_EQ(s.EdsRelease(list), 0u);
    return n;
  }
  // Asks the simulator and not the camera, so it needs no session and does not count as an
  // EdsGetPropertyData call that could trigger an event.
  uint32_t battery() {
    uint32_t level = 0;
    EXPECT_EQ(s.EdsSimGetCameraProperty(0, 0x08, 4, &level), 0u);
    return level;
  }
  // Index of the first journal line that starts with the prefix, used to compare the order of two
  // lines. If there is none the test is marked failed and the index past the last line is
  // returned.
  size_t lineOf(const std::string& prefix) {
    const auto lines = journalLines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(prefix, 0) == 0) return i;
    ADD_FAILURE() << "no journal line " << prefix;
    return lines.size();
  }
};

// The call that triggers the event still completes, and the removal follows it. References
// obtained before stay in hand, but calls on them then fail with 0xC1.
TEST_F(ScheduleTest, CameraIsRemovedAfterTheFirstDownload) {
  loadEvents(R"({"after": "EdsDownload", "do": "disconnect"})");
  EdsBaseRef camera = openCamera();
  listen(camera, rec);
  EdsBaseRef file = picture(camera);
  EXPECT_FALSE(download(file).empty()) << "the download itself is whole";
  // Waiting for the state event makes sure that the removal has happened before the calls below
  // expect it.
  EXPECT_EQ(rec.waitFor('s', 0x301).code, 0x301u);
  EdsBaseRef stream = memoryStream();
  EdsDirectoryItemInfo info{};
  EXPECT_EQ(s.EdsDownload(file, 1, stream), 0xC1u);
  EXPECT_EQ(s.EdsGetDirectoryItemInfo(file, &info), 0xC1u);
  EXPECT_EQ(s.EdsSendCommand(camera, 0, 0), 0xC1u);
  EXPECT_EQ(cameraCount(), 0);
  EXPECT_LT(lineOf("EdsDownload(item#"), lineOf("->StateEvent(0x00000301)"));
  // Lets a possible second event arrive, so that the count of one is final.
  ASSERT_EQ(s.EdsSimWaitIdle(2000), 0u);
  EXPECT_EQ(rec.of('s').size(), 1u);
}

// The counts are running totals, one for each command, so an unchanged number means that this
// command raised nothing.
struct CountCase {
  const char* event;
  std::vector<uint32_t> commands;   // EdsSendCommand(camera, command, 0), one after the other
  std::vector<size_t> stateEvents;  // state events seen after each command
};

class CountedEventTest : public ScheduleTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountedEventTest, EventHappensOnceAfterTheCountedCalls) {
  const CountCase& c = GetParam();
  loadEvents(c.event);
  EdsBaseRef camera = openCamera();
  listen(camera, rec);
  std::vector<size_t> seen;
  for (uint32_t command : c.commands) {
    EXPECT_EQ(s.EdsSendCommand(camera, command, 0), 0u);
    // Waiting after each command ties an event to the command that caused it.
    ASSERT_EQ(s.EdsSimWaitIdle(2000), 0u);
    seen.push_back(rec.of('s').size());
  }
  EXPECT_EQ(seen, c.stateEvents) << c.event;
  for (const auto& e : rec.of('s')) EXPECT_EQ(e.code, 0x303u);
}

// Without "calls" the first call triggers, and the total then stays at 1 because an event happens
// once. With "calls": 3 the totals are 0, 0, 1, 1. With "match": 1 only command 1 counts: in 1, 4,
// 4, 1, 1 the second match is the fourth command. The last case names an export the test never
// calls. The number 771 is the same event as "0x303".
INSTANTIATE_TEST_SUITE_P(
    Calls, CountedEventTest,
    ::testing::Values(
        CountCase{R"({"after": "EdsSendCommand", "do": "stateEvent", "event": "0x303"})",
                  {1, 1, 1},
                  {1, 1, 1}},
        CountCase{R"({"after": "EdsSendCommand", "calls": 3, "do": "stateEvent", "event": 771})",
                  {1, 1, 1, 1},
                  {0, 0, 1, 1}},
        CountCase{R"({"after": "EdsSendCommand", "match": 1, "calls": 2, "do": "stateEvent",
                      "event": "0x303"})",
                  {1, 4, 4, 1, 1},
                  {0, 0, 0, 1, 1}},
        CountCase{R"({"after": "EdsSendStatusCommand", "do": "stateEvent", "event": "0x303"})",
                  {1, 1},
                  {0, 0}}));

TEST_F(ScheduleTest, CallsAboutAnotherCameraDoNotCount) {
  load(R"({"cameras": [{"model": "Canon EOS A"},
                       {"model": "Canon EOS B",
                        "events": [{"after": "EdsGetDeviceInfo", "do": "disconnect"}]}]})");
  ASSERT_EQ(s.EdsInitializeSDK(), 0u);
  EdsBaseRef list = nullptr, a = nullptr, b = nullptr;
  ASSERT_EQ(s.EdsGetCameraList(&list), 0u);
  ASSERT_EQ(s.EdsGetChildAtIndex(list, 0, &a), 0u);
  ASSERT_EQ(s.EdsGetChildAtIndex(list, 1, &b), 0u);
  ASSERT_EQ(s.EdsRelease(list), 0u);
  EdsDeviceInfo info{};
  // Three calls are more than the single one the event waits for, so camera B would be gone
  // already if these counted.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(s.EdsGetDeviceInfo(a, &info), 0u);
  EXPECT_EQ(s.EdsGetDeviceInfo(b, &info), 0u) << "camera B's first call";
  // The removal is complete by the next call, without any wait in between.
  EXPECT_EQ(s.EdsGetDeviceInfo(b, &info), 0xC1u);
  EXPECT_EQ(s.EdsGetDeviceInfo(a, &info), 0u);
  EXPECT_EQ(cameraCount(), 1);
}

struct BatteryCase {
  uint32_t level;
  size_t changeEvents;
};

class BatteryEventTest : public ScheduleTest, public ::testing::WithParamInterface<BatteryCase> {};

// "match" is 8 because the event counts reads of property 0x08 only. The read that triggers it
// returns the old level, and the new one shows from the next read on.
TEST_P(BatteryEventTest, BatteryReportsItsNewLevelWithAChangeEvent) {
  loadEvents(R"({"after": "EdsGetPropertyData", "match": 8, "do": "battery", "level": )" +
             std::to_string(GetParam().level) + "}");
  EdsBaseRef camera = openCamera();
  listen(camera, rec);
  EXPECT_EQ(getU32(camera, 0x0B), 1u) << "another property does not count";
  EXPECT_EQ(getU32(camera, 0x08), 80u) << "the counted read still sees the old level";
  ASSERT_EQ(s.EdsSimWaitIdle(2000), 0u);
  EXPECT_EQ(getU32(camera, 0x08), GetParam().level);
  EXPECT_EQ(rec.of('p').size(), GetParam().changeEvents);
  for (const auto& e : rec.of('p')) EXPECT_EQ(e.code, 0x101u);
}

// A level equal to the current 80 raises no change event, the same rule that holds for ordinary
// writes.
INSTANTIATE_TEST_SUITE_P(Levels, BatteryEventTest,
                         ::testing::Values(BatteryCase{9, 1}, BatteryCase{0xFFFFFFFF, 1},
                                           BatteryCase{80, 0}));

// The default battery level is 80 and the scenario has one camera, so 80 and 1 mean that the event
// did not happen.
struct TimedCase {
  const char* event;
  uint32_t battery;  // after the initialisation, without a session
  int32_t cameras;
};

class TimedEventTest : public ScheduleTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedEventTest, TimersSinceTheInitialisationRunWithoutASession) {
  loadEvents(GetParam().event);
  ASSERT_EQ(s.EdsInitializeSDK(), 0u);
  // Timers that have started are waited for, so the one of 20 ms has fired when this returns.
  // Timers tied to a session have not started and do not hold it up.
  ASSERT_EQ(s.EdsSimWaitIdle(3000), 0u);
  EXPECT_EQ(battery(), GetParam().battery) << GetParam().event;
  EXPECT_EQ(cameraCount(), GetParam().cameras) << GetParam().event;
}

// The last case gives no "since" and nothing happens without a session, so the time counts from
// the session open unless "init" is asked for.
INSTANTIATE_TEST_SUITE_P(
    Since, TimedEventTest,
    ::testing::Values(TimedCase{R"({"afterMs": 0, "since": "init", "do": "battery", "level": 49})",
                                49, 1},
                      TimedCase{R"({"afterMs": 20, "since": "init", "do": "disconnect"})", 80, 0},
                      TimedCase{R"({"afterMs": 0, "since": "session", "do": "disconnect"})", 80, 1},
                      TimedCase{R"({"afterMs": 0, "do": "battery", "level": 9})", 80, 1}));

TEST_F(ScheduleTest, SessionTimerStartsAtTheFirstSessionOpen) {
  loadEvents(R"({"afterMs": 100, "since": "session", "do": "stateEvent", "event": "0x303"})");
  // The steps are done one by one so that the listener is in place and the quiet period is checked
  // before the session opens.
  ASSERT_EQ(s.EdsInitializeSDK(), 0u);
  EdsBaseRef list = nullptr, camera = nullptr;
  ASSERT_EQ(s.EdsGetCameraList(&list), 0u);
  ASSERT_EQ(s.EdsGetChildAtIndex(list, 0, &camera), 0u);
  ASSERT_EQ(s.EdsRelease(list), 0u);
  listen(camera, rec);
  ASSERT_EQ(s.EdsSimWaitIdle(2000), 0u);
  EXPECT_TRUE(rec.of('s').empty()) << "not started by the initialisation";
  // Taken before the call, so the measured span can only be longer than the timer's own and the
  // lower bound of 100 ms holds.
  const auto opened = std::chrono::steady_clock::now();
  ASSERT_EQ(s.EdsOpenSession(camera), 0u);
  ASSERT_EQ(rec.waitFor('s', 0x303, 3000).code, 0x303u);
  EXPECT_GE(std::chrono::steady_clock::now() - opened, std::chrono::milliseconds(100))
      << "never early";
  ASSERT_EQ(s.EdsCloseSession(camera), 0u);
  // Opening a session again must not start the timer a second time. The wait that follows would
  // cover such a repeat.
  ASSERT_EQ(s.EdsOpenSession(camera), 0u);
  ASSERT_EQ(s.EdsSimWaitIdle(2000), 0u);
  EXPECT_EQ(rec.of('s').size(), 1u) << "once";
  EXPECT_LT(lineOf("EdsOpenSession(camera#2) -> 0x00000000"), lineOf("->StateEvent(0x00000303)"));
}

// The timer of 60 seconds never fires within the test. It is used only as pending work, visible as
// the 0xF4 of a wait that runs out after 50 ms.
TEST_F(ScheduleTest, TerminateStopsTheTimersAndTheNextInitialisationStartsThemAgain) {
  loadEvents(R"({"afterMs": 60000, "since": "init", "do": "disconnect"})");
  ASSERT_EQ(s.EdsInitializeSDK(), 0u);
  EXPECT_EQ(s.EdsSimWaitIdle(50), 0xF4u) << "a running timer is pending work";
  ASSERT_EQ(s.EdsTerminateSDK(), 0u);
  // Waiting is allowed without an initialised library, and it succeeds at this point because
  // termination dropped the timer.
  EXPECT_EQ(s.EdsSimWaitIdle(2000), 0u);
  ASSERT_EQ(s.EdsInitializeSDK(), 0u);
  EXPECT_EQ(s.EdsSimWaitIdle(50), 0xF4u);
  EXPECT_EQ(cameraCount(), 1);
}

}  // namespace
}  // namespace sdktest
