// What every export does around its work: the common call record (lock,
// journal line, no exceptions out) with the stand-in's scripted faults, holds
// and scheduled events.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "EdsSimExports.h"
#include "SdkObjects.h"
#include "Sim.h"
#include "edscommon/CallRecord.h"
#include "edscommon/Transfer.h"

namespace edssim {

class Call : public CallRecord {
 public:
  explicit Call(const char* name);
  Sim& sim;
  std::optional<int> subject;  // index of the camera the call concerns, if any

  // A scripted fault or the missing initialisation stops the call before it does anything.
  std::optional<EdsError> blocked(bool needsInit = true);
  std::optional<EdsError> refusal() override { return blocked(); }
  EdsError finish(EdsError result) override;
  void note(const std::string& line) override;
  EdsError eventHandlers(const void* camera, EventHandlers*& out) override;
  std::shared_ptr<Object> makeEvfImage(std::shared_ptr<Stream> stream) override;

  // The camera behind a camera handle, connected, and with an open session when asked.
  EdsError camera(const void* handle, std::shared_ptr<SimCamera>& cam, bool needSession);

 protected:
  void noteHandle(const void* handle) override;
};

// Runs an export body: exceptions become an internal error, every call is journaled.
template <class Body>
EdsError guarded(const char* name, Body&& body) {
  return guardedCall<Call>(name, body);
}

}  // namespace edssim
