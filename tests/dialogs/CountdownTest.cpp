#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <stdexcept>

#include "CountdownDriver.h"
#include "dialogs/DelayWindow.h"
#include "dialogs/DialogSupport.h"

namespace vx {
namespace {

using vxtest::TickNextCountdownByHand;

// Records the countdown's digits and beeps in the order they happen.
struct CountdownRecorder {
  QStringList events;
  CountdownRecorder() {
    SetBeepHook([this] { events << QStringLiteral("beep"); });
  }
  ~CountdownRecorder() { SetBeepHook({}); }
  TdlgDelay::ValueDisplay Display() {
    return [this](int v) { events << QString::number(v); };
  }
};

TEST(CountdownTest, DigitsAndBeepsInOrderThenCleared) {
  struct Case {
    int seconds;
    QStringList events;
  };
  const Case cases[] = {
      {3, {"3", "beep", "2", "beep", "1", "beep", "0", "-1"}},
      {1, {"1", "beep", "0", "-1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    CountdownRecorder rec;
    QList<QSize> sizes;  // of the wait, at every tick
    TickNextCountdownByHand([&](TdlgDelay& shown) { sizes << shown.size(); });
    ShowCountdown(c.seconds, rec.Display());
    EXPECT_EQ(rec.events, c.events);
    EXPECT_EQ(sizes, QList<QSize>(c.seconds, QSize(0, 0)));
  }
}

TEST(CountdownTest, ADisplayThatRaisesStillEndsTheWait) {
  CountdownRecorder rec;
  int calls = 0;
  TickNextCountdownByHand();
  ShowCountdown(1, [&](int v) {
    ++calls;
    if (v == 0) throw std::runtime_error("layout data failed");
  });
  // 1, 0 (raises), -1: the modal wait ended and the display was cleared.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(rec.events.count(QStringLiteral("beep")), 1);

  // Neither the first value nor the clearing lets anything out, of whatever
  // type: the release that follows the countdown still runs.
  calls = 0;
  TickNextCountdownByHand();
  EXPECT_NO_THROW(ShowCountdown(1, [&](int v) {
    ++calls;
    if (v != 0) throw 42;
  }));
  EXPECT_EQ(calls, 3);
}

TEST(CountdownTest, CannotBeInterruptedByEscapeOrClose) {
  CountdownRecorder rec;
  TdlgDelay window(rec.Display());
  window.SetCount(2);
  window.timDelay()->start();
  TickNextCountdownByHand([](TdlgDelay& shown) {
    shown.reject();
    shown.close();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&shown, &escape);
    EXPECT_TRUE(shown.isVisible());
  });
  window.exec();
  EXPECT_EQ(window.Count(), 0);
  EXPECT_EQ(window.result(), 1);
  EXPECT_FALSE(window.timDelay()->isActive());
  EXPECT_EQ(window.laDelay()->text(), QStringLiteral("0"));
}

}  // namespace
}  // namespace vx
