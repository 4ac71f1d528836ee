// What every export does around its work: the common call record (lock,
// journal line, no exception out), with the driver's calls journaled below
// the export's line and SIGPIPE of a body that hung up held back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "BrokenPipe.h"
#include "EdsSimTypes.h"
#include "Library.h"
#include "SdkObjects.h"
#include "edscommon/CallRecord.h"
#include "edscommon/Transfer.h"

namespace gp2 {

class Call : public CallRecord {
 public:
  explicit Call(const char* name);
  Library& library;
  BrokenPipeGuard quietPipe;  // a body that hung up never ends the host

  // 0xF1 when the library is not initialised.
  std::optional<EdsError> refusal() override;
  EdsError finish(EdsError result) override;
  void note(const std::string& line) override;
  EdsError eventHandlers(const void* camera, EventHandlers*& out) override;
  std::shared_ptr<Object> makeEvfImage(std::shared_ptr<Stream> stream) override;

  // The device behind a camera handle: on the bus, and with an open session when asked.
  EdsError device(const void* handle, std::shared_ptr<Device>& found, bool needSession);
};

// Runs an export's work inside a Call; an exception becomes internal error 0x02.
template <class Work>
EdsError guarded(const char* name, Work&& work) {
  return guardedCall<Call>(name, work);
}

}  // namespace gp2
