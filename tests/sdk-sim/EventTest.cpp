// Events: registrations, the library's own thread, state events on request, unplugging and
// plugging back, handlers that call into the library, and calls from several threads.
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "SdkLib.h"

namespace sdktest {
namespace {

// Checks how events reach the registered handlers: on which thread, after which triggers, and what
// a handler or other threads may do meanwhile. Most tests open a camera, attach the recorder,
// trigger something and wait for the library to go idle before reading what was recorded. That
// wait matters because events arrive asynchronously. Items delivered with object events belong to
// the receiver and have to be released.
class EventTest : public SdkTest {};

TEST_F(EventTest, HandlersRunOnTheLibrarysThreadNeverInsideTheCall) {
  load(R"({"cameras": [{"shutterDelayMs": 0}]})");
  EdsBaseRef camera = openCamera();
  listen(camera, rec);
  saveToHost(camera);
  ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  // Adds a state event on request, so the thread comparison covers that kind as well as object and
  // property events.
  ASSERT_EQ(s.EdsSimFireStateEvent(0, 0x303), 0u);
  ASSERT_EQ(s.EdsSimWaitIdle(3000), 0u);
  const auto all = rec.of('o');
  ASSERT_EQ(all.size(), 1u);
  ASSERT_FALSE(rec.of('s').empty());
  ASSERT_FALSE(rec.of('p').empty());
  std::thread::id sdkThread = all[0].thread;
  EXPECT_NE(sdkThread, std::this_thread::get_id());
  // The object event's thread is the reference; property and state events must have come from the
  // same one.
  for (const char kind : {'p', 's'})
    for (const auto& e : rec.of(kind)) EXPECT_EQ(e.thread, sdkThread) << kind;
  EXPECT_EQ(s.EdsRelease(all[0].item), 0u);
}

struct StateCase {
  uint32_t event;
  EdsError result;
};

class StateEventTest : public EventTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateEventTest, StateEventsOnRequest) {
  EdsBaseRef camera = openCamera();
  listen(camera, rec);
  EXPECT_EQ(s.EdsSimFireStateEvent(0, GetParam().event), GetParam().result);
  ASSERT_EQ(s.EdsSimWaitIdle(2000), 0u);
  // A refused request must deliver nothing. 0x208, for instance, is an object event code, so
  // asking for it as a state event gives 0x60 and leaves the list empty.
  EXPECT_EQ(rec.of('s').size(), GetParam().result ? 0u : 1u);
  if (!rec.of('s').empty()) {
    EXPECT_EQ(rec.of('s')[0].code, GetParam().event);
  }
}

INSTANTIATE_TEST_SUITE_P(States, StateEventTest,
                         ::testing::Values(StateCase{0x301, 0}, StateCase{0x303, 0},
                                           StateCase{0x305, 0}, StateCase{0x306, 0},
                                           StateCase{0x101, 0x60}, StateCase{0x208, 0x60}));

TEST_F(EventTest, UnpluggedCameraShutsDownAndPluggedBackIsAnnounced) {
  // Atomic because the handler runs on the library's thread. A lambda without captures converts to
  // a plain function pointer, so the counter travels through the context argument.
  std::atomic<int> added{0};
  EdsBaseRef camera = openCamera();
  listen(camera, rec);
  ASSERT_EQ(s.EdsSetCameraAddedHandler(
                [](void* ctx) -> EdsError {
                  ++*static_cast<std::atomic<int>*>(ctx);
                  return 0;
                },
                &added),
            0u);
  ASSERT_EQ(s.EdsSimDisconnectCamera(0), 0u);
  EXPECT_EQ(rec.waitFor('s', 0x301).code, 0x301u);
  EdsDeviceInfo info{};
  // The reference outlives the unplugging: calls on it answer 0xC1, and after reconnecting the
  // same reference works again.
  EXPECT_EQ(s.EdsGetDeviceInfo(camera, &info), 0xC1u);
  EXPECT_EQ(s.EdsSendCommand(camera, 0, 0), 0xC1u);
  EdsBaseRef list = nullptr;
  // Starts at -1, so a 0 shows that the call really wrote the count.
  int32_t n = -1;
  ASSERT_EQ(s.EdsGetCameraList(&list), 0u);
  ASSERT_EQ(s.EdsGetChildCount(list, &n), 0u);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(s.EdsRelease(list), 0u);
  ASSERT_EQ(s.EdsSimConnectCamera(0), 0u);
  ASSERT_EQ(s.EdsSimWaitIdle(2000), 0u);
  EXPECT_EQ(added.load(), 1);
  EXPECT_EQ(s.EdsGetDeviceInfo(camera, &info), 0u);
  uint32_t v = 0;
  EXPECT_EQ(s.EdsGetPropertyData(camera, 0x08, 0, 4, &v), 0x2003u) << "a new session is needed";
}

// A handler that calls the library from inside an event. Both results start at 0xFFFF, so reading
// 0 later proves that the handler ran and that its calls succeeded.
struct Reentrant {
  Sdk* sdk;
  std::atomic<EdsError> infoResult{0xFFFF};
  std::atomic<EdsError> releaseResult{0xFFFF};
  static EdsError onObject(uint32_t, EdsBaseRef item, void* ctx) {
    auto* self = static_cast<Reentrant*>(ctx);
    EdsDirectoryItemInfo info{};
    self->infoResult = self->sdk->EdsGetDirectoryItemInfo(item, &info);
    self->releaseResult = self->sdk->EdsRelease(item);
    return 0;
  }
};

TEST_F(EventTest, HandlerMayCallBackIntoTheLibrary) {
  Reentrant handler{&s};
  load(R"({"cameras": [{"shutterDelayMs": 0}]})");
  EdsBaseRef camera = openCamera();
  ASSERT_EQ(s.EdsSetObjectEventHandler(camera, 0x200, &Reentrant::onObject, &handler), 0u);
  saveToHost(camera);
  ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  ASSERT_EQ(s.EdsSimWaitIdle(3000), 0u);
  EXPECT_EQ(handler.infoResult.load(), 0u);
  EXPECT_EQ(handler.releaseResult.load(), 0u);
  EXPECT_EQ(live("item"), 0u);
  const std::string text = journal();
  EXPECT_LT(text.find("->ObjectEvent(0x00000208"), text.find("EdsGetDirectoryItemInfo(item#"));
}

TEST_F(EventTest, CallsFromSeveralThreadsWhileTheCameraRaisesEvents) {
  // A tiny picture and a 1 ms delay keep ten shots short while the threads are running.
  load(R"({"cameras": [{"shutterDelayMs": 1, "pictureWidth": 64, "pictureHeight": 48}]})");
  EdsBaseRef camera = openCamera();
  listen(camera, rec);
  saveToHost(camera);
  ASSERT_EQ(setU32(camera, 0x501, 1), 0u);
  ASSERT_EQ(setU32(camera, 0x500, 2), 0u);
  // The workers only count failures; the test's own thread does the checking after joining them.
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 40; ++i) {
        uint32_t v = 0;
        if (s.EdsGetPropertyData(camera, 0x402, 0, 4, &v)) ++failures;
        // Neighbouring threads start on opposite values: thread 0 begins with 0x50, thread 1 with
        // 0x48, and each alternates from there.
        const uint32_t iso = (i + t) % 2 ? 0x48 : 0x50;
        if (s.EdsSetPropertyData(camera, 0x402, 0, 4, &iso)) ++failures;
        EdsBaseRef stream = nullptr, evf = nullptr;
        // The chain stops at the first call that fails, so one bad round counts as one failure.
        if (s.EdsCreateMemoryStream(0, &stream) || s.EdsCreateEvfImageRef(stream, &evf) ||
            s.EdsDownloadEvfImage(camera, evf) || s.EdsRelease(evf) || s.EdsRelease(stream))
          ++failures;
      }
    });
  for (int i = 0; i < 10; ++i) ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  for (auto& t : threads) t.join();
  ASSERT_EQ(s.EdsSimWaitIdle(5000), 0u);
  EXPECT_EQ(failures.load(), 0);
  const auto offers = rec.of('o');
  EXPECT_EQ(offers.size(), 10u);
  for (const auto& o : offers) EXPECT_EQ(s.EdsRelease(o.item), 0u);
  // Only the camera may be left: frames, streams and items from all threads have been released.
  EXPECT_EQ(live(), 1u);
}

TEST_F(EventTest, TerminateEndsTheEventsOfTheSession) {
  // The delay is long enough for EdsTerminateSDK to arrive while the shot is still pending.
  load(R"({"cameras": [{"shutterDelayMs": 300}]})");
  EdsBaseRef camera = openCamera();
  listen(camera, rec);
  saveToHost(camera);
  ASSERT_EQ(s.EdsSendCommand(camera, 0, 0), 0u);
  ASSERT_EQ(s.EdsTerminateSDK(), 0u);
  EXPECT_EQ(live(), 0u);
  // A shot still pending must not come out of a later session.
  ASSERT_EQ(s.EdsInitializeSDK(), 0u);
  // Gives a shot that survived the restart time to appear before its absence is checked.
  ASSERT_EQ(s.EdsSimWaitIdle(3000), 0u);
  uint64_t pictures = 0;
  ASSERT_EQ(s.EdsSimGetStats("pictures", &pictures), 0u);
  EXPECT_EQ(pictures, 0u);
  EXPECT_TRUE(rec.of('o').empty());
  EXPECT_NE(journal().find("EdsTerminateSDK() -> 0x00000000 => [live camera=1]"),
            std::string::npos);
}

}  // namespace
}  // namespace sdktest
