// What every export does around its work, on both camera libraries: the
// library lock, the arguments and result for the journal line, calls into the
// client with the library unlocked, and no exception out.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "EdsSimTypes.h"
#include "edscommon/EventHandlers.h"
#include "edscommon/Objects.h"

// An export of the library: a C name with the vendor's calling convention.
#define EDS_EXPORT extern "C" __attribute__((visibility("default"))) EDS_CALL

namespace edscommon {

class Stream;

class CallRecord {
 public:
  CallRecord(const char* name, Handles& handles, std::recursive_mutex& mutex);
  virtual ~CallRecord() = default;
  CallRecord(const CallRecord&) = delete;
  CallRecord& operator=(const CallRecord&) = delete;

  const double started;  // monotonic milliseconds, for the journal's clock
  std::unique_lock<std::recursive_mutex> lock;
  std::string out;               // what the call hands back, for the journal
  std::optional<int64_t> match;  // the main argument (property, command, event)

  CallRecord& ref(const void* handle);
  CallRecord& hex(uint32_t value);
  CallRecord& dec(int64_t value);
  CallRecord& text(const char* value);
  CallRecord& raw(const std::string& value);
  CallRecord& fn(const void* function) { return raw(function ? "fn" : "null"); }
  // Data as written: a number, a text or a few words.
  CallRecord& data(const void* bytes, uint32_t size, bool isText);
  static std::string describe(const void* bytes, uint32_t size, bool isText);

  Handles& handles() const { return handles_; }
  template <class T>
  std::shared_ptr<T> get(const void* handle) const {
    return handles_.get<T>(handle);
  }
  const char* name() const { return name_; }
  // "EdsName(args) -> 0xRESULT => out"
  std::string line(EdsError result) const;
  // Why the call must not go on (no initialised library, a scripted fault), if it must not.
  virtual std::optional<EdsError> refusal() = 0;
  // Journals the call with its result and returns the result.
  virtual EdsError finish(EdsError result) = 0;
  // A line of something that happened during the call (a progress report).
  virtual void note(const std::string& line) = 0;
  // The event handlers of the camera behind a camera handle (connected).
  virtual EdsError eventHandlers(const void* camera, EventHandlers*& out) = 0;
  // A new live-view image of the library's kind on the stream, registered.
  virtual std::shared_ptr<Object> makeEvfImage(std::shared_ptr<Stream> stream) = 0;

  // Runs f with the library unlocked (calls into the client).
  template <class F>
  auto unlocked(F&& f) {
    lock.unlock();
    struct Relock {
      std::unique_lock<std::recursive_mutex>& l;
      ~Relock() { l.lock(); }
    } relock{lock};
    return f();
  }

 protected:
  // Called with every handle the call names, before it is journaled.
  virtual void noteHandle(const void*) {}

 private:
  Handles& handles_;
  const char* name_;
  std::string args_;
};

// A call of the library running this code: each camera library makes its own.
std::unique_ptr<CallRecord> beginCall(const char* name);

// Runs an export's work in the call; an exception becomes internal error 0x02, journaled.
template <class CallT, class Work>
EdsError finishGuarded(CallT& call, Work&& work) {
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

// Runs an export's work inside a call of the library's own kind (CallT,
// constructed from the export's name); nothing is thrown out.
template <class CallT, class Work>
EdsError guardedCall(const char* name, Work&& work) {
  try {
    CallT call(name);
    return finishGuarded(call, work);
  } catch (...) {
    return eds::kErrInternal;
  }
}

// The same for code shared by the libraries: the call comes from beginCall.
template <class Work>
EdsError guardedCommon(const char* name, Work&& work) {
  try {
    const std::unique_ptr<CallRecord> call = beginCall(name);
    return finishGuarded(*call, work);
  } catch (...) {
    return eds::kErrInternal;
  }
}

}  // namespace edscommon
