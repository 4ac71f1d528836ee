#pragma once

#include <QDateTime>
#include <QtGlobal>

namespace vx {

// The one clock and sleeper of the plug-in. Everything that waits (retries with
// pauses, the retried settings with their time budget, the message thread's
// pace) and the log's time stamps go through it, so tests can substitute a fake
// clock that the fake sleeper advances.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;       // local wall-clock time
  virtual qint64 monotonicMs() const = 0;  // milliseconds on a steady clock
  virtual void sleepMs(int ms) = 0;        // blocks the calling thread
};

// The clock in use: the system clock unless a test installed another.
Clock& clock();

// Installs a clock (nullptr restores the system clock). Not thread-safe: call it
// while no other thread uses the clock.
void setClock(Clock* replacement);

// Installs a clock for the lifetime of the guard.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& c) { setClock(&c); }
  ~ScopedClock() { setClock(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace vx
