/*
 * Runs posted tasks on a background thread in order of their due time. post() queues a task and
 * wakes loop(), which lets go of the lock while a task runs, so a task may post more work. Each
 * start() gives its thread a generation number; stop() changes the number, and a loop whose own no
 * longer matches ends.
 */
#include "Dispatcher.h"

namespace edssim {

Dispatcher::~Dispatcher() {
  // At process exit the thread may still run; it must not outlive the object.
  stop();
}

void Dispatcher::start() {
  std::lock_guard lock(mutex_);
  if (running_) return;
  running_ = true;
  const uint64_t generation = ++generation_;
  thread_ = std::thread([this, generation] { loop(generation); });
  threadId_ = thread_.get_id();
}

void Dispatcher::stop() {
  std::unique_lock lock(mutex_);
  if (!running_) return;
  ++generation_;
  queue_.clear();
  running_ = false;
  wake_.notify_all();
  std::thread t = std::move(thread_);
  // A task may call stop() itself, and a thread cannot join itself. It is detached instead and
  // leaves the loop once that task returns.
  const bool self = t.get_id() == std::this_thread::get_id();
  lock.unlock();
  if (self)
    t.detach();
  else if (t.joinable())
    t.join();
  idle_.notify_all();
}

void Dispatcher::post(int delayMs, std::function<void()> task) {
  std::lock_guard lock(mutex_);
  if (!running_) return;
  const auto due = Clock::now() + std::chrono::milliseconds(delayMs);
  // The sequence number keeps tasks due at the same instant in posting order.
  queue_.emplace(std::pair{due, seq_++}, std::move(task));
  wake_.notify_all();
}

bool Dispatcher::waitIdle(uint32_t timeoutMs) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                        [this] { return queue_.empty() && !busy_; });
}

bool Dispatcher::onThread() const {
  std::lock_guard lock(mutex_);
  return running_ && threadId_ == std::this_thread::get_id();
}

void Dispatcher::loop(uint64_t generation) {
  std::unique_lock lock(mutex_);
  while (generation_ == generation) {
    if (queue_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const auto first = queue_.begin();
    if (first->first.first > Clock::now()) {
      // A copy: the wait reads its deadline again after waking, when stop()
      // may have emptied the queue.
      const auto due = first->first.first;
      wake_.wait_until(lock, due);
      continue;
    }
    auto task = std::move(first->second);
    queue_.erase(first);
    busy_ = true;
    lock.unlock();
    task();
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}

}  // namespace edssim
