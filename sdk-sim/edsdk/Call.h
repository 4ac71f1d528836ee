// What every export does around its work: lock, scripted faults, journal, no exceptions out.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "EdsSimExports.h"
#include "SdkObjects.h"
#include "Sim.h"

#define EDS_EXPORT extern "C" __attribute__((visibility("default"))) EDS_CALL

namespace edssim {

class Call {
 public:
  explicit Call(const char* name)
      : started(monotonicMs()), sim(edssim::sim()), lock(sim.mutex), name_(name) {
    sim.ensureScenario();
  }
  const double started;  // monotonic milliseconds, for the journal's clock
  Sim& sim;
  std::unique_lock<std::recursive_mutex> lock;
  std::optional<int64_t> match;  // the main argument faults may match
  std::optional<int> subject;    // index of the camera the call concerns, if any
  std::string out;               // what the call hands back, for the journal

  Call& ref(const void* handle);
  Call& hex(uint32_t v);
  Call& dec(int64_t v);
  Call& text(const char* s);
  Call& raw(const std::string& s);
  Call& fn(const void* f) { return raw(f ? "fn" : "null"); }
  // Data as written: a number, a text or a few words.
  Call& data(const void* bytes, uint32_t size, bool isText);
  static std::string describe(const void* bytes, uint32_t size, bool isText);

  // A scripted fault or the missing initialisation stops the call before it does anything.
  std::optional<EdsError> blocked(bool needsInit = true);
  EdsError finish(EdsError result);

  template <class T>
  std::shared_ptr<T> get(const void* handle) const {
    return sim.handles.get<T>(handle);
  }
  // The camera behind a camera handle, connected, and with an open session when asked.
  EdsError camera(const void* handle, std::shared_ptr<SimCamera>& cam, bool needSession);

  // Calls the client with the library unlocked.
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
  std::string args_;
  const char* name_;
};

// Writes size bytes to the stream in ten parts (write(from, count) does one part) and calls
// its progress callback as it asks: option 2 with 0, 10, 20 ... 100, option 1 with 100.
EdsError writeWithProgress(Call& c, Stream& stream, uint64_t size,
                           const std::function<EdsError(uint64_t from, uint64_t count)>& write);

// Runs an export body: exceptions become an internal error, every call is journaled.
template <class Body>
EdsError guarded(const char* name, Body&& body) {
  try {
    Call call(name);
    EdsError r;
    try {
      r = body(call);
    } catch (const std::exception&) {
      r = eds::kErrInternal;
    }
    return call.finish(r);
  } catch (...) {
    return eds::kErrInternal;
  }
}

}  // namespace edssim
