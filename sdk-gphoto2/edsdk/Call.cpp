/*
 * Ties the common call record to this library's handles, lock and journal. An export's work runs
 * between the refusal check and finish, and reaches its camera through device(), which turns a
 * handle into a usable device or an error code.
 */
#include "Call.h"

#include "Journal.h"

namespace gp2 {

Call::Call(const char* name) : CallRecord(name, lib().handles, lib().mutex), library(lib()) {}

std::optional<EdsError> Call::refusal() {
  if (library.initialized) return std::nullopt;
  return eds::kErrInvalidFunctionCall;
}

EdsError Call::finish(EdsError result) {
  journal().add(line(result));
  // Taking the driver's lines after the export's own line puts them below it in the journal.
  for (const std::string& driverLine : takeDriverCalls()) journal().add(driverLine);
  return result;
}

void Call::note(const std::string& line) { journal().add(line); }

EdsError Call::eventHandlers(const void* camera, EventHandlers*& out) {
  std::shared_ptr<Device> found;
  // Handlers can be set before a session is open, so none is asked for.
  if (const EdsError r = device(camera, found, false)) return r;
  out = &found->handlers;
  return eds::kOk;
}

std::shared_ptr<Object> Call::makeEvfImage(std::shared_ptr<Stream> stream) {
  return library.handles.make<EvfObject>(std::move(stream));
}

// The checks go from handle to bus to session, so a camera that is gone reports kErrDisconnected
// even if its session was also closed.
EdsError Call::device(const void* handle, std::shared_ptr<Device>& found, bool needSession) {
  const auto camera = get<CameraObject>(handle);
  if (!camera) return eds::kErrInvalidHandle;
  if (!camera->device->connected) return eds::kErrDisconnected;
  if (needSession && !camera->device->session) return eds::kErrSessionNotOpen;
  found = camera->device;
  return eds::kOk;
}

}  // namespace gp2

namespace edscommon {

// Lets the common code start a call without knowing the gp2 types.
std::unique_ptr<CallRecord> beginCall(const char* name) {
  return std::make_unique<gp2::Call>(name);
}

}  // namespace edscommon
