// What every export does around its work: the library lock, the check for an
// initialised library, the journal line, and no exception out.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "BrokenPipe.h"
#include "EdsSimTypes.h"
#include "Library.h"
#include "SdkObjects.h"

#define GP2_EXPORT extern "C" __attribute__((visibility("default")))

namespace gp2 {

class Call {
 public:
  explicit Call(const char* name);
  BrokenPipeGuard quietPipe;  // a body that hung up never ends the host
  Library& library;
  std::unique_lock<std::recursive_mutex> lock;
  std::string out;  // what the call hands back, for the journal

  Call& ref(const void* handle);
  Call& hex(uint32_t value);
  Call& dec(int64_t value);
  Call& text(const char* value);
  Call& raw(const std::string& value);

  // 0xF1 when the library is not initialised.
  std::optional<EdsError> notInitialised() const;
  EdsError finish(EdsError result);

  template <class T>
  T* get(const void* handle) const {
    return library.handles.get<T>(handle);
  }
  // The device behind a camera handle: on the bus, and with an open session when asked.
  EdsError device(const void* handle, std::shared_ptr<Device>& found, bool needSession);

  // Runs f with the library unlocked (client callbacks).
  template <class F>
  auto unlocked(F&& f) {
    lock.unlock();
    struct Relock {
      std::unique_lock<std::recursive_mutex>& l;
      ~Relock() { l.lock(); }
    } relock{lock};
    return f();
  }

 private:
  std::string name_;
  std::string args_;
};

// Runs an export's work inside a Call; an exception becomes internal error 0x02.
template <class Work>
EdsError guarded(const char* name, Work&& work) {
  Call call(name);
  EdsError result = eds::kErrInternal;
  try {
    result = work(call);
  } catch (const std::exception& e) {
    call.raw(std::string("exception: ") + e.what());
  } catch (...) {
    call.raw("exception");
  }
  return call.finish(result);
}

}  // namespace gp2
