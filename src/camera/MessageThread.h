#pragma once

// TMessageThread: shows queued message boxes one after another, at most one a
// second, without blocking the thread that adds them. The worker asks the UI
// thread to show each box (non-modal, through the message-box service) and
// waits until it is closed; then it pauses one second before the next.

#include <QString>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "camera/CameraTypes.h"

namespace vx {

class TMessageThread {
 public:
  // Starts the worker at once.
  TMessageThread();
  // Terminates and waits for the worker; a box that is open stays open.
  ~TMessageThread();
  TMessageThread(const TMessageThread&) = delete;
  TMessageThread& operator=(const TMessageThread&) = delete;

  // Any thread: appends a copy of Caption, MessageText and Style; returns at once.
  void AddMessage(const MessageQueueElementType& MessageElement);

  // Asks the worker to end; the current pass ends at once (an open box is left
  // to the user, the pause is cut short).
  void Terminate();
  // Waits until the worker has ended (after Terminate).
  void WaitFor();

  bool Terminated() const;
  bool Finished() const;
  int QueuedMessages() const;

 private:
  struct Shared;
  void Execute();
  void HandleException(std::exception_ptr error);
  bool showNext();
  void pause();

  std::shared_ptr<Shared> mShared;  // outlives the object while a box is open
  std::thread mThread;
};

}  // namespace vx
