// The message thread: boxes in the order added, the next one a second (on the
// injected clock) after the previous one closed, the UI thread free all the
// while, and a termination that never waits for the user or the UI thread.
#include <gmock/gmock.h>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "ExceptionFixture.h"
#include "SessionFixture.h"
#include "camera/MessageThread.h"
#include "fixtures/FakeClock.h"
#include "fixtures/PumpUntil.h"

namespace camtest {
namespace {

vx::MessageQueueElementType message(const char* text, bool critical = false) {
  vx::MessageQueueElementType m;
  m.Caption = QStringLiteral("Canon EOS");
  m.MessageText = QString::fromLatin1(text);
  m.Style = 48;
  m.Critical = critical;
  return m;
}

// A clock whose time never moves: a pause on it only ends by termination.
class StuckClock final : public vx::Clock {
 public:
  QDateTime now() const override { return QDateTime(QDate(2014, 7, 18), QTime(12, 0)); }
  qint64 monotonicMs() const override { return 0; }
  void sleepMs(int) override {
    sleeps++;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::atomic<int> sleeps{0};
};

// A clock that breaks as soon as the worker pauses on it.
class BreakingClock final : public vx::Clock {
 public:
  QDateTime now() const override { return QDateTime(QDate(2014, 7, 18), QTime(12, 0)); }
  qint64 monotonicMs() const override { return 0; }
  void sleepMs(int) override {
    broke = true;
    throw std::runtime_error("clock broke");
  }
  std::atomic<bool> broke{false};
};

class MessageThreadTest : public ::testing::Test {
 protected:
  RecordingBoxes boxes;
  vx::ScopedMessageBoxService boxGuard{boxes};
};

TEST_F(MessageThreadTest, BoxesInOrderOneSecondAfterTheLastClosed) {
  vxtest::FakeClock fake;
  vx::ScopedClock clockGuard(fake);
  vx::TMessageThread thread;
  thread.AddMessage(message("first"));
  thread.AddMessage(message("second", true));  // Critical changes nothing
  ASSERT_TRUE(pumpUntil([&] { return boxes.count() == 1; }));
  const RecordingBoxes::Box first = boxes.box(0);
  EXPECT_EQ(first.request.text, QStringLiteral("first"));
  EXPECT_EQ(first.request.caption, QStringLiteral("Canon EOS"));
  EXPECT_EQ(first.request.flags, 48u);
  EXPECT_EQ(first.thread, QThread::currentThread());  // shown by the UI thread

  // While the box is open the next one waits, however long the UI thread runs,
  // and a message added meanwhile returns at once and goes to the end.
  pumpAWhile();
  EXPECT_EQ(boxes.count(), 1);
  thread.AddMessage(message("third"));
  EXPECT_EQ(thread.QueuedMessages(), 3);  // the open one leaves the queue when closed

  fake.advance(5000);  // the user takes five seconds
  const qint64 closedAt = fake.monotonicMs();
  boxes.close(0);
  ASSERT_TRUE(pumpUntil([&] { return boxes.count() == 2; }));
  EXPECT_EQ(boxes.box(1).request.text, QStringLiteral("second"));
  EXPECT_GE(boxes.box(1).shownAtMs - closedAt, 1000);
  EXPECT_LT(boxes.box(1).shownAtMs - closedAt, 2000);
  boxes.close(1);
  ASSERT_TRUE(pumpUntil([&] { return boxes.count() == 3; }));
  EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_GE(boxes.box(2).shownAtMs - boxes.box(1).shownAtMs, 1000);
  boxes.close(2);
  pumpUntil([&] { return thread.QueuedMessages() == 0; });
  EXPECT_EQ(thread.QueuedMessages(), 0);
}

TEST_F(MessageThreadTest, TerminationLeavesAnOpenBoxToTheUser) {
  vxtest::FakeClock fake;
  vx::ScopedClock clockGuard(fake);
  auto thread = std::make_unique<vx::TMessageThread>();
  thread->AddMessage(message("open"));
  thread->AddMessage(message("never"));
  ASSERT_TRUE(pumpUntil([&] { return boxes.count() == 1; }));
  thread.reset();  // returns although the box is still open
  EXPECT_EQ(boxes.openBoxes(), 1);
  boxes.close(0);  // the box outlives the thread object
  pumpAWhile();
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{"open"});
}

TEST_F(MessageThreadTest, TerminationCutsThePauseShort) {
  StuckClock stuck;
  vx::ScopedClock clockGuard(stuck);
  vx::TMessageThread thread;
  thread.AddMessage(message("one"));
  ASSERT_TRUE(pumpUntil([&] { return boxes.count() == 1; }));
  boxes.close(0);
  // The worker now pauses on a clock that never gets there.
  ASSERT_TRUE(pumpUntil([&] { return stuck.sleeps > 0; }));
  thread.Terminate();
  thread.WaitFor();
  EXPECT_TRUE(thread.Finished());
}

TEST_F(MessageThreadTest, TerminatingAnIdleThreadEndsIt) {
  vx::TMessageThread thread;
  thread.Terminate();
  thread.WaitFor();
  EXPECT_TRUE(thread.Finished());
  thread.AddMessage(message("late"));
  pumpAWhile();
  EXPECT_EQ(boxes.count(), 0);
}

TEST_F(MessageThreadTest, AFailureInTheWorkerIsShownOnceOnTheUiThread) {
  ExceptionRecorder recorder;
  BreakingClock breaking;
  vx::ScopedClock clockGuard(breaking);
  vx::TMessageThread thread;
  thread.AddMessage(message("one"));
  thread.AddMessage(message("dropped"));
  ASSERT_TRUE(pumpUntil([&] { return boxes.count() == 1; }));
  boxes.close(0);  // the pause after it fails
  ASSERT_TRUE(pumpUntil([&] { return thread.Finished(); }));
  EXPECT_EQ(recorder.messages(), std::vector<std::string>{"clock broke"});
  EXPECT_EQ(recorder.threads(), std::vector<QThread*>{QThread::currentThread()});
  // The thread has ended: what was queued and what comes later is never shown.
  thread.AddMessage(message("later"));
  pumpAWhile();
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{"one"});
}

TEST_F(MessageThreadTest, FreeingTheThreadWhileItWaitsForTheUiThreadDoesNotDeadlock) {
  ExceptionRecorder recorder;
  BreakingClock breaking;
  vx::ScopedClock clockGuard(breaking);
  auto thread = std::make_unique<vx::TMessageThread>();
  thread->AddMessage(message("one"));
  ASSERT_TRUE(pumpUntil([&] { return boxes.count() == 1; }));
  boxes.close(0);
  // The UI thread runs no events from here: the worker fails and asks the UI
  // thread to show the failure, and the owner frees the thread meanwhile.
  ASSERT_TRUE(vxtest::sleepUntil([&] { return breaking.broke.load(); }));
  thread.reset();
  pumpAWhile();
  EXPECT_LE(recorder.messages().size(), 1u);
}

}  // namespace
}  // namespace camtest
