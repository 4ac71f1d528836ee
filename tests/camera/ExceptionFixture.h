// A message-box service that records the non-modal boxes it is asked to show
// and leaves them open until the test closes them, and helpers to run the
// event loop until something has happened.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <functional>
#include <mutex>
#include <vector>

#include "fixtures/PumpUntil.h"
#include "platform/Clock.h"
#include "platform/MessageBoxService.h"

namespace camtest {

class RecordingBoxes final : public vx::MessageBoxService {
 public:
  struct Box {
    vx::MessageBoxRequest request;
    qint64 shownAtMs = 0;  // on the installed clock
    QThread* thread = nullptr;
    std::function<void(int)> done;
    bool closed = false;
  };

  // Boxes close as soon as they open (like an unattended service).
  bool closeAtOnce = false;

  int show(const vx::MessageBoxRequest& request) override {
    showNonModal(request, {});
    return vx::IdOk;
  }

  void showNonModal(const vx::MessageBoxRequest& request, std::function<void(int)> done) override {
    Box box{request, vx::clock().monotonicMs(), QThread::currentThread(), std::move(done)};
    {
      std::lock_guard lock(mLock);
      mBoxes.push_back(box);
    }
    if (closeAtOnce) close(count() - 1);
  }

  int count() const {
    std::lock_guard lock(mLock);
    return static_cast<int>(mBoxes.size());
  }
  Box box(int i) const {
    std::lock_guard lock(mLock);
    return mBoxes.at(static_cast<size_t>(i));
  }
  std::vector<std::string> texts() const {
    std::lock_guard lock(mLock);
    std::vector<std::string> out;
    for (const Box& b : mBoxes) out.push_back(b.request.text.toStdString());
    return out;
  }
  int openBoxes() const {
    std::lock_guard lock(mLock);
    int n = 0;
    for (const Box& b : mBoxes) n += b.closed ? 0 : 1;
    return n;
  }

  // The user closes box i (on the UI thread).
  void close(int i) {
    std::function<void(int)> done;
    {
      std::lock_guard lock(mLock);
      Box& b = mBoxes.at(static_cast<size_t>(i));
      if (b.closed) return;
      b.closed = true;
      done = b.done;
    }
    if (done) done(vx::IdOk);
  }

 private:
  mutable std::mutex mLock;
  std::vector<Box> mBoxes;
};

using vxtest::pumpUntil;

// Runs the event loop for a few rounds, to give something that must not
// happen the chance to happen.
inline void pumpAWhile(int rounds = 50) {
  for (int i = 0; i < rounds; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    QThread::msleep(1);
  }
}

}  // namespace camtest
