/*
 * Hands out the installed clock, or a system clock when none is installed. The installed pointer
 * is not owned, so the replacement must outlive its use.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>

namespace vx {
namespace {

class SystemClock final : public Clock {
 public:
  SystemClock() { timer_.start(); }
  QDateTime now() const override { return QDateTime::currentDateTime(); }
  qint64 monotonicMs() const override { return timer_.elapsed(); }
  void sleepMs(int ms) override {
    // A negative value cast to unsigned long would become an enormous wait.
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
  }

 private:
  QElapsedTimer timer_;
};

SystemClock& systemClock() {
  // Built on first use, which also starts the timer; only differences between monotonicMs values
  // mean anything.
  static SystemClock instance;
  return instance;
}

std::atomic<Clock*> installed{nullptr};

}  // namespace

Clock& clock() {
  Clock* c = installed.load();
  return c ? *c : systemClock();
}

void setClock(Clock* replacement) { installed.store(replacement); }

}  // namespace vx
