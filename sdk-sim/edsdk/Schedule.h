// The events a scenario schedules for its cameras: counted calls and timers on the library's
// thread. Each event happens at most once per loaded scenario.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Scenario.h"

namespace edssim {

class Sim;

class Schedule {
 public:
  void load(const Scenario& scenario);
  void clear() { entries_.clear(); }
  // Counts a call that has returned; the events it completes happen now. A call that
  // concerns one camera (subject) does not count for the events of another camera.
  void callFinished(Sim& sim, const char* call, std::optional<int64_t> mainArgument,
                    std::optional<int> subject);
  // Starts the timers that count from now: since the initialisation (camera: none) or since
  // the session open of one camera; once per initialisation.
  void startTimers(Sim& sim, EventConfig::Since since, std::optional<int> camera);

 private:
  struct Entry {
    int camera;
    EventConfig config;
    uint32_t seen = 0;
    bool done = false;
    uint64_t startedIn = 0;  // the generation whose timer runs
  };
  void happen(Sim& sim, size_t index);
  std::vector<Entry> entries_;
};

}  // namespace edssim
