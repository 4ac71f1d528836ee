#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <stdexcept>

#include "dialogs/DelayWindow.h"
#include "dialogs/DialogSupport.h"

namespace vx {
namespace {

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

TEST(CountdownTest, ThreeSecondsShowDigitsBeepThriceAndClear) {
  CountdownRecorder rec;
  QElapsedTimer elapsed;
  elapsed.start();
  ShowCountdown(3, rec.Display());
  EXPECT_EQ(rec.events, (QStringList{"3", "beep", "2", "beep", "1", "beep", "0", "-1"}));
  // One-second steps: three ticks of the real timer.
  EXPECT_GE(elapsed.elapsed(), 2900);
}

TEST(CountdownTest, ADisplayThatRaisesStillEndsTheWait) {
  CountdownRecorder rec;
  int calls = 0;
  ShowCountdown(1, [&](int v) {
    ++calls;
    if (v == 0) throw std::runtime_error("layout data failed");
  });
  // 1, 0 (raises), -1: the modal wait ended and the display was cleared.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(rec.events.count(QStringLiteral("beep")), 1);
}

TEST(CountdownTest, CannotBeInterruptedByEscapeOrClose) {
  CountdownRecorder rec;
  TdlgDelay window(rec.Display());
  window.SetCount(2);
  QTimer::singleShot(50, &window, [&] {
    window.reject();
    window.close();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &escape);
    EXPECT_TRUE(window.isVisible());
  });
  QTimer::singleShot(0, &window, [&] { window.timDelay()->start(); });
  window.exec();
  EXPECT_EQ(window.Count(), 0);
  EXPECT_EQ(window.result(), 1);
  EXPECT_EQ(window.laDelay()->text(), QStringLiteral("0"));
}

}  // namespace
}  // namespace vx
