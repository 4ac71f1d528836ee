#include "camera/MessageThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>

#include "camera/CamException.h"
#include "platform/Clock.h"
#include "platform/MessageBoxService.h"

namespace vx {
namespace {

constexpr int kPaceMs = 1000;
constexpr int kPauseSliceMs = 50;  // how soon a pause notices termination

}  // namespace

struct TMessageThread::Shared {
  mutable std::mutex lock;
  std::condition_variable wake;
  std::deque<MessageQueueElementType> queue;
  bool terminated = false;
  bool finished = false;
  bool waitingForUi = false;  // a box is open, or the exception display runs

  void uiDone() {
    std::lock_guard guard(lock);
    waitingForUi = false;
    wake.notify_all();
  }
};

TMessageThread::TMessageThread() : mShared(std::make_shared<Shared>()) {
  mThread = std::thread([this] { Execute(); });
}

TMessageThread::~TMessageThread() {
  Terminate();
  WaitFor();
}

void TMessageThread::AddMessage(const MessageQueueElementType& MessageElement) {
  MessageQueueElementType copy;
  copy.Caption = MessageElement.Caption;
  copy.MessageText = MessageElement.MessageText;
  copy.Style = MessageElement.Style;
  std::lock_guard guard(mShared->lock);
  mShared->queue.push_back(copy);
  mShared->wake.notify_all();
}

void TMessageThread::Terminate() {
  std::lock_guard guard(mShared->lock);
  mShared->terminated = true;
  mShared->wake.notify_all();
}

void TMessageThread::WaitFor() {
  if (mThread.joinable()) mThread.join();
}

bool TMessageThread::Terminated() const {
  std::lock_guard guard(mShared->lock);
  return mShared->terminated;
}

bool TMessageThread::Finished() const {
  std::lock_guard guard(mShared->lock);
  return mShared->finished;
}

int TMessageThread::QueuedMessages() const {
  std::lock_guard guard(mShared->lock);
  return static_cast<int>(mShared->queue.size());
}

void TMessageThread::Execute() {
  try {
    while (!Terminated()) {
      if (showNext()) pause();
    }
  } catch (...) {
    HandleException(std::current_exception());
  }
  std::lock_guard guard(mShared->lock);
  mShared->queue.clear();
  mShared->finished = true;
}

// Waits for the first message (or termination), has the UI thread show it
// and waits until the box is closed. True when a box was shown.
bool TMessageThread::showNext() {
  std::unique_lock guard(mShared->lock);
  mShared->wake.wait(guard, [&] { return mShared->terminated || !mShared->queue.empty(); });
  if (mShared->terminated) return false;
  const MessageQueueElementType message = mShared->queue.front();
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    mShared->queue.pop_front();
    return false;
  }
  mShared->waitingForUi = true;
  guard.unlock();
  std::shared_ptr<Shared> shared = mShared;  // the box may outlive this object
  QMetaObject::invokeMethod(
      app,
      [shared, message] {
        const MessageBoxRequest request{message.MessageText, message.Caption,
                                        static_cast<unsigned>(message.Style)};
        try {
          messageBoxes().showNonModal(request, [shared](int) { shared->uiDone(); });
        } catch (...) {
          // A box that cannot be shown counts as closed; nothing leaves the slot.
          handleApplicationException(std::current_exception());
          shared->uiDone();
        }
      },
      Qt::QueuedConnection);
  guard.lock();
  mShared->wake.wait(guard, [&] { return mShared->terminated || !mShared->waitingForUi; });
  if (!mShared->queue.empty()) mShared->queue.pop_front();
  return true;
}

// One second on the injected clock, cut short by termination.
void TMessageThread::pause() {
  Clock& c = clock();
  const qint64 deadline = c.monotonicMs() + kPaceMs;
  while (!Terminated()) {
    const qint64 left = deadline - c.monotonicMs();
    if (left <= 0) return;
    c.sleepMs(static_cast<int>(std::min<qint64>(left, kPauseSliceMs)));
  }
}

// Shows the exception on the UI thread and waits for that, unless the thread
// is being terminated (the owner's join must never wait for the UI thread).
void TMessageThread::HandleException(std::exception_ptr error) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  std::shared_ptr<Shared> shared = mShared;
  {
    std::lock_guard guard(shared->lock);
    if (shared->terminated) return;
    shared->waitingForUi = true;
  }
  QMetaObject::invokeMethod(
      app,
      [shared, error] {
        handleApplicationException(error);
        shared->uiDone();
      },
      Qt::QueuedConnection);
  std::unique_lock guard(shared->lock);
  shared->wake.wait(guard, [&] { return shared->terminated || !shared->waitingForUi; });
}

}  // namespace vx
