/*
 * Fires scenario events from two sources: callFinished counts finished calls, and startTimers
 * posts delayed tasks to the dispatcher. Both end in happen, which runs an entry once at most.
 * Timer tasks lock the Sim mutex themselves, callFinished does not.
 */
#include "Schedule.h"

#include "Sim.h"

namespace edssim {

void Schedule::load(const Scenario& scenario) {
  entries_.clear();
  for (size_t cam = 0; cam < scenario.cameras.size(); ++cam)
    for (const EventConfig& e : scenario.cameras[cam].events)
      entries_.push_back({static_cast<int>(cam), e});
}

void Schedule::callFinished(Sim& sim, const char* call, std::optional<int64_t> mainArgument,
                            std::optional<int> subject) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.done || e.config.afterMs || e.config.afterCall != call) continue;
    // A call without a main argument never equals a given match, so it is not counted.
    if (e.config.match != -1 && mainArgument != e.config.match) continue;
    if (subject && *subject != e.camera) continue;
    if (++e.seen == e.config.calls) happen(sim, i);
  }
}

void Schedule::startTimers(Sim& sim, EventConfig::Since since, std::optional<int> camera) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.done || !e.config.afterMs || e.config.since != since || e.startedIn == sim.generation)
      continue;
    if (camera && *camera != e.camera) continue;
    e.startedIn = sim.generation;
    const uint64_t gen = sim.generation;
    // The task keeps an index and not a pointer, since load and clear can replace the entries
    // before it runs.
    sim.dispatcher.post(*e.config.afterMs, [this, &sim, i, gen] {
      std::lock_guard lock(sim.mutex);
      if (gen == sim.generation && i < entries_.size()) happen(sim, i);
    });
  }
}

void Schedule::happen(Sim& sim, size_t index) {
  Entry& e = entries_[index];
  if (e.done) return;
  // Set before the connection check, so an event that falls due while the camera is unplugged is
  // used up.
  e.done = true;
  SimCamera& cam = *sim.cameras.at(static_cast<size_t>(e.camera));
  if (!cam.connected) return;  // an unplugged camera does nothing
  switch (e.config.action) {
    case EventConfig::Action::Disconnect:
      sim.disconnect(cam);
      break;
    case EventConfig::Action::StateEvent:
      sim.stateEvent(cam, e.config.value);
      break;
    case EventConfig::Action::Battery:
      cam.changeBattery(e.config.value, sim);
      break;
  }
}

}  // namespace edssim
