/*
 * Wraps a library call in the simulator's shared state. The constructor hands the handle table and
 * the mutex to the base record and makes sure a scenario is loaded; blocked() then decides whether
 * the body may run, and finish() journals the result and tells the schedule. Handles seen on the
 * way fix the camera that faults and scheduled events are matched against.
 */
#include "Call.h"

namespace edssim {

using namespace eds;

Call::Call(const char* name)
    : CallRecord(name, edssim::sim().handles, edssim::sim().mutex), sim(edssim::sim()) {
  sim.ensureScenario();
}

// The first handle that leads to a camera sets the subject; one of another kind leaves it open for
// a later handle.
void Call::noteHandle(const void* handle) {
  if (subject) return;
  const auto obj = sim.handles.find(handle);
  if (auto cam = std::dynamic_pointer_cast<CameraObject>(obj))
    subject = cam->cam->index();
  else if (auto vol = std::dynamic_pointer_cast<VolumeObject>(obj))
    subject = vol->cam->index();
  else if (auto item = std::dynamic_pointer_cast<ItemObject>(obj))
    subject = item->cam->index();
}

std::optional<EdsError> Call::blocked(bool needsInit) {
  // The hold comes first, so a held call is checked against the faults and initialisation in force
  // when it is let go.
  sim.holds.pass(name(), match, lock);
  if (auto fault = sim.faults.hit(name(), match, subject)) return fault;
  if (needsInit && !sim.initialized) return kErrInvalidFunctionCall;
  return std::nullopt;
}

EdsError Call::finish(EdsError result) {
  sim.journal.add(line(result), started);
  sim.schedule.callFinished(sim, name(), match, subject);
  return result;
}

void Call::note(const std::string& line) { sim.journal.add(line); }

EdsError Call::eventHandlers(const void* camera, EventHandlers*& out) {
  std::shared_ptr<SimCamera> cam;
  if (const EdsError r = this->camera(camera, cam, false)) return r;
  out = &cam->handlers;
  return kOk;
}

std::shared_ptr<Object> Call::makeEvfImage(std::shared_ptr<Stream> stream) {
  return sim.handles.make<EvfObject>(std::move(stream));
}

EdsError Call::camera(const void* handle, std::shared_ptr<SimCamera>& cam, bool needSession) {
  const auto obj = get<CameraObject>(handle);
  if (!obj) return kErrInvalidHandle;
  // Set before the connection check, so cam is also filled when the result is kErrDisconnected.
  cam = obj->cam;
  if (!cam->connected) return kErrDisconnected;
  if (needSession && !cam->sessionOpen) return kErrSessionNotOpen;
  return kOk;
}

}  // namespace edssim

namespace edscommon {

std::unique_ptr<CallRecord> beginCall(const char* name) {
  return std::make_unique<edssim::Call>(name);
}

}  // namespace edscommon
