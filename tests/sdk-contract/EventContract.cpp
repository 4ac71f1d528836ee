// Event handlers as the plug-in registers them: by class or one event, on the
// library's own thread, ended by a null handler.
#include <thread>

#include "ContractTest.h"

namespace edstest {
namespace {

class EventContract : public ContractTest {
 protected:
  EdsBaseRef camera = nullptr;
  void SetUp() override {
    ContractTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(s.EdsInitializeSDK(), 0u);
    camera = firstCamera();
    ASSERT_EQ(s.EdsOpenSession(camera), 0u);
  }
  void TearDown() override {
    s.EdsCloseSession(camera);
    s.EdsRelease(camera);
    ContractTest::TearDown();
  }
  // A new ISO speed: a change the camera reports with property event 0x101.
  void changeIso() {
    EdsPropertyDesc desc{};
    ASSERT_EQ(s.EdsGetPropertyDesc(camera, 0x402, &desc), 0u);
    const uint32_t now = getU32(camera, 0x402);
    for (int i = 0; i < desc.numElements; ++i) {
      const auto v = static_cast<uint32_t>(desc.elements[i]);
      if (v != 0 && v != now) {
        ASSERT_EQ(setU32(camera, 0x402, v), 0u);
        return;
      }
    }
    FAIL() << "no other ISO speed";
  }
};

TEST_F(EventContract, HandlerOfTheWrongClassIsRefused) {
  EXPECT_EQ(s.EdsSetPropertyEventHandler(camera, 0x200, &EventRecorder::onProperty, &rec), 0x60u);
  EXPECT_EQ(s.EdsSetObjectEventHandler(camera, 0x100, &EventRecorder::onObject, &rec), 0x60u);
  EXPECT_EQ(s.EdsSetCameraStateEventHandler(camera, 0x200, &EventRecorder::onState, &rec), 0x60u);
  int foreign = 0;
  EXPECT_EQ(s.EdsSetPropertyEventHandler(&foreign, 0x100, &EventRecorder::onProperty, &rec), 0x61u);
}

TEST_F(EventContract, PropertyChangeComesOnTheLibrarysThreadNeverInsideTheCall) {
  ASSERT_EQ(s.EdsSetPropertyEventHandler(camera, 0x100, &EventRecorder::onProperty, &rec), 0u);
  changeIso();
  ASSERT_EQ(awaitEvent('p', 0x101).kind, 'p');
  // A handler run inside a call would run on the caller's thread.
  for (const auto& e : rec.of('p')) EXPECT_NE(e.thread, std::this_thread::get_id());
}

TEST_F(EventContract, HandlerOfOneEventHearsOnlyThatOne) {
  ASSERT_EQ(s.EdsSetPropertyEventHandler(camera, 0x102, &EventRecorder::onProperty, &rec), 0u);
  changeIso();
  awaitEvent('p', 0x101, 1500);
  EXPECT_TRUE(rec.of('p').empty()) << "0x101 reached a handler of 0x102";
}

TEST_F(EventContract, NullHandlerEndsTheRegistration) {
  ASSERT_EQ(s.EdsSetPropertyEventHandler(camera, 0x100, &EventRecorder::onProperty, &rec), 0u);
  ASSERT_EQ(s.EdsSetPropertyEventHandler(camera, 0x100, nullptr, nullptr), 0u);
  // A delivery under way when the handler was ended may still arrive (a body's
  // first answer reports every setting); it is let in and forgotten first.
  awaitEvent('p', 0x1FF, 300);
  rec.clear();
  changeIso();
  awaitEvent('p', 0x101, 1500);
  EXPECT_TRUE(rec.empty());
}

}  // namespace
}  // namespace edstest
