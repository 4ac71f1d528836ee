// Records what the library's handlers receive, on whatever thread it calls them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "EdsSimTypes.h"

namespace edstest {

struct EventRecorder {
  struct Event {
    char kind;  // 'o' object, 'p' property, 's' state, 'g' progress
    uint32_t code;
    EdsBaseRef item;
    std::thread::id thread;
  };
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Event> events;

  void add(char kind, uint32_t code, EdsBaseRef item) {
    std::lock_guard lock(mutex);
    events.push_back({kind, code, item, std::this_thread::get_id()});
    changed.notify_all();
  }
  // Waits until an event of this kind and code arrived; returns it (item null if none came).
  Event waitFor(char kind, uint32_t code, int timeoutMs = 3000) {
    std::unique_lock lock(mutex);
    Event found{0, 0, nullptr, {}};
    changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
      for (const Event& e : events)
        if (e.kind == kind && e.code == code) return found = e, true;
      return false;
    });
    return found;
  }
  void clear() {
    std::lock_guard lock(mutex);
    events.clear();
  }
  bool empty() {
    std::lock_guard lock(mutex);
    return events.empty();
  }
  std::vector<Event> of(char kind) {
    std::lock_guard lock(mutex);
    std::vector<Event> out;
    for (const Event& e : events)
      if (e.kind == kind) out.push_back(e);
    return out;
  }

  static EdsError EDS_CALL onObject(uint32_t event, EdsBaseRef item, void* ctx) {
    static_cast<EventRecorder*>(ctx)->add('o', event, item);
    return 0;
  }
  static EdsError EDS_CALL onProperty(uint32_t event, void* ctx) {
    static_cast<EventRecorder*>(ctx)->add('p', event, nullptr);
    return 0;
  }
  static EdsError EDS_CALL onState(uint32_t event, void* ctx) {
    static_cast<EventRecorder*>(ctx)->add('s', event, nullptr);
    return 0;
  }
  static EdsError EDS_CALL onProgress(uint32_t percent, void* ctx) {
    static_cast<EventRecorder*>(ctx)->add('g', percent, nullptr);
    return 0;
  }
};

}  // namespace edstest
