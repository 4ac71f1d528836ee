/*
 * Surrounds an export's work with the library lock and a journal entry. The argument methods build
 * up one text in call order and return the Call for chaining; finish joins it with the result and
 * whatever the work left in out. In guarded, finish runs while the lock is still held.
 */
#include "Call.h"

#include "Journal.h"

namespace gp2 {

// The lock uses library.mutex, so library must stay declared before lock in the class.
Call::Call(const char* name) : library(lib()), lock(library.mutex), name_(name) {}

Call& Call::raw(const std::string& value) {
  if (!args_.empty()) args_ += ", ";
  args_ += value;
  return *this;
}

Call& Call::ref(const void* handle) { return raw(library.handles.label(handle)); }
Call& Call::hex(uint32_t value) { return raw(hex32(value)); }
Call& Call::dec(int64_t value) { return raw(std::to_string(value)); }
Call& Call::text(const char* value) { return raw(quoted(value)); }

std::optional<EdsError> Call::notInitialised() const {
  if (library.initialized) return std::nullopt;
  return eds::kErrInvalidFunctionCall;
}

EdsError Call::finish(EdsError result) {
  std::string line = name_ + "(" + args_ + ") -> " + hex32(result);
  if (!out.empty()) line += " => " + out;
  journal().write(line);
  // The driver's lines follow the export's line, although those calls ran before it was written.
  for (const std::string& driverLine : takeDriverCalls()) journal().write(driverLine);
  return result;
}

EdsError Call::device(const void* handle, std::shared_ptr<Device>& found, bool needSession) {
  auto* camera = get<CameraObject>(handle);
  if (!camera) return eds::kErrInvalidHandle;
  // The checks run from handle to connection to session, so an unplugged camera reports the
  // disconnection first.
  if (!camera->device->connected) return eds::kErrDisconnected;
  if (needSession && !camera->device->session) return eds::kErrSessionNotOpen;
  found = camera->device;
  return eds::kOk;
}

}  // namespace gp2
