// The test-control exports (EdsSim...): scenario, journal, live objects, faults and the
// camera happenings a test asks for. They are not journaled.
#include <cstring>
#include <stdexcept>

#include "EdsSimControl.h"
#include "SdkObjects.h"
#include "Sim.h"

// C linkage keeps the names unmangled, and default visibility lets a test find them in the library
// even when other symbols are hidden.
#define EDS_EXPORT extern "C" __attribute__((visibility("default"))) EDS_CALL

using namespace edssim;
using namespace eds;

namespace {

using Lock = std::unique_lock<std::recursive_mutex>;

// The text stays readable through EdsSimGetLastError; the caller sees only kErrInvalidParameter.
EdsError fail(Sim& s, const std::string& why) {
  s.lastError = why;
  return kErrInvalidParameter;
}

// The needed size includes the terminator. A missing buffer is a plain size query if outNeeded is
// given, otherwise an error. A short buffer gets what fits, terminated: "abcde" into 4 bytes gives
// "abc", a needed size of 6 and kErrInvalidLength.
EdsError copyText(const std::string& text, char* buffer, uint32_t size, uint32_t* outNeeded) {
  if (outNeeded) *outNeeded = static_cast<uint32_t>(text.size() + 1);
  if (!buffer || size == 0) return outNeeded ? kOk : kErrInvalidPointer;
  const size_t n = std::min<size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return n < text.size() ? kErrInvalidLength : kOk;
}

// Runs body with the library locked and the scenario loaded; exceptions become results.
template <class F>
EdsError control(F&& body) {
  Sim& s = sim();
  try {
    Lock lock(s.mutex);
    s.journal.keepForReader();  // a test is here: it may read the journal
    s.ensureScenario();
    // The body gets the lock itself, so that one which must wait for another thread can let go of
    // it.
    return body(s, lock);
  } catch (const std::exception& e) {
    // Unwinding has already released the lock taken in the try block, so it is taken again to
    // write lastError.
    std::lock_guard lock(s.mutex);
    return fail(s, e.what());
  } catch (...) {
    return kErrInternal;
  }
}

// An index out of range is reported before the missing initialisation, and only then does the body
// get its camera.
template <class F>
EdsError withCamera(int32_t index, F&& body) {
  return control([&](Sim& s, Lock&) -> EdsError {
    if (index < 0 || static_cast<size_t>(index) >= s.cameras.size())
      return fail(s, "no camera " + std::to_string(index));
    if (!s.initialized) return kErrInvalidFunctionCall;
    return body(s, *s.cameras[static_cast<size_t>(index)]);
  });
}

EdsError load(Sim& s, const std::string& text) {
  // Refused while the library is initialised; a scenario has to be loaded before that. Errors
  // thrown while loading end up in control(), which keeps their text.
  if (s.initialized) return kErrInvalidFunctionCall;
  s.loadScenario(text);
  return kOk;
}

}  // namespace

EDS_EXPORT EdsError EdsSimLoadScenarioText(const char* jsonText) {
  return control([&](Sim& s, Lock&) -> EdsError {
    if (!jsonText) return fail(s, "no scenario text");
    return load(s, jsonText);
  });
}

EDS_EXPORT EdsError EdsSimLoadScenarioFile(const char* path) {
  return control([&](Sim& s, Lock&) -> EdsError {
    if (!path) return fail(s, "no scenario file");
    FILE* f = std::fopen(path, "rb");
    if (!f) return fail(s, std::string("cannot read scenario file ") + path);
    std::string text;
    char buf[4096];
    // Reads until fread returns 0, so a short last block is still appended and an empty file gives
    // an empty text.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    return load(s, text);
  });
}

EDS_EXPORT EdsError EdsSimReset(void) {
  return control([&](Sim& s, Lock& lock) -> EdsError {
    // Cleared before the lock is let go, so exports that need an initialised library are refused
    // in the gap.
    s.initialized = false;
    ++s.generation;
    // The event thread needs the lock to finish its work, so stopping the dispatcher while holding
    // it could wait for ever. The state is reset only once the lock is held again.
    lock.unlock();
    s.dispatcher.stop();
    lock.lock();
    s.reset();
    return kOk;
  });
}

EDS_EXPORT EdsError EdsSimGetLastError(char* buffer, uint32_t size) {
  // There is no size query here: a null buffer gives kErrInvalidPointer. Reading does not clear
  // the text.
  return control([&](Sim& s, Lock&) { return copyText(s.lastError, buffer, size, nullptr); });
}

// Call it first without a buffer to learn the size. Other threads may add lines before the second
// call, which can then still return kErrInvalidLength with the text cut short.
EDS_EXPORT EdsError EdsSimGetJournal(char* buffer, uint32_t size, uint32_t* outNeeded) {
  return control(
      [&](Sim& s, Lock&) { return copyText(s.journal.text(), buffer, size, outNeeded); });
}

EDS_EXPORT EdsError EdsSimClearJournal(void) {
  return control([&](Sim& s, Lock&) {
    s.journal.clear();
    return kOk;
  });
}

EDS_EXPORT EdsError EdsSimGetLiveObjectCount(const char* kind, uint32_t* outCount) {
  return control([&](Sim& s, Lock&) -> EdsError {
    if (!outCount) return kErrInvalidPointer;
    std::optional<Kind> k;
    // A null or empty kind leaves the filter unset; an unknown name is an error rather than a
    // count of 0.
    if (kind && *kind) {
      k = kindFromName(kind);
      if (!k) return fail(s, std::string("unknown kind ") + kind);
    }
    *outCount = s.handles.count(k);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsSimSetFault(const char* exportName, int64_t match, uint32_t result,
                                   uint32_t fromCall, uint32_t count) {
  return control([&](Sim& s, Lock&) -> EdsError {
    if (!exportName || !*exportName) return fail(s, "no export name");
    // The first matching call is number 1, so 0 would name no call.
    if (fromCall == 0) return fail(s, "calls count from 1");
    s.faults.add(exportName, match, result, fromCall, count);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsSimClearFaults(void) {
  return control([&](Sim& s, Lock&) {
    s.faults.clear();
    return kOk;
  });
}

EDS_EXPORT EdsError EdsSimHoldCall(const char* exportName, int64_t match, uint32_t nthCall,
                                   uint32_t maxHoldMs) {
  return control([&](Sim& s, Lock&) -> EdsError {
    if (!exportName || !*exportName) return fail(s, "no export name");
    if (nthCall == 0) return fail(s, "calls count from 1");
    s.holds.add(exportName, match, nthCall, maxHoldMs);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsSimWaitHeld(uint32_t timeoutMs) {
  // Not under the lock: the held call waits without it, and so does this.
  return sim().holds.waitHeld(timeoutMs) ? kOk : kErrTimeout;
}

EDS_EXPORT EdsError EdsSimReleaseHeld(void) {
  // Works without the library lock or a scenario, like the wait above, and reports
  // kErrInvalidFunctionCall when release() returns false.
  return sim().holds.release() ? kOk : kErrInvalidFunctionCall;
}

EDS_EXPORT EdsError EdsSimWaitIdle(uint32_t timeoutMs) {
  Sim& s = sim();
  // Not under the lock: the event thread needs it to finish its work.
  return s.dispatcher.waitIdle(timeoutMs) ? kOk : kErrTimeout;
}

EDS_EXPORT EdsError EdsSimFireStateEvent(int32_t cameraIndex, uint32_t event) {
  return withCamera(cameraIndex, [&](Sim& s, SimCamera& cam) -> EdsError {
    // The 0xF00 digit tells the event families apart, so a property or object event cannot be sent
    // to the state handler. The low byte is passed on unchecked.
    if ((event & 0xF00) != kStateEventAll) return fail(s, "not a state event");
    s.stateEvent(cam, event);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsSimFirePropertyEvent(int32_t cameraIndex, uint32_t event) {
  return withCamera(cameraIndex, [&](Sim& s, SimCamera& cam) -> EdsError {
    if ((event & 0xF00) != kPropertyEventAll) return fail(s, "not a property event");
    s.propertyEvent(cam, event);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsSimDisconnectCamera(int32_t cameraIndex) {
  return withCamera(cameraIndex, [&](Sim& s, SimCamera& cam) -> EdsError {
    s.disconnect(cam);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsSimConnectCamera(int32_t cameraIndex) {
  return withCamera(cameraIndex, [&](Sim& s, SimCamera& cam) -> EdsError {
    // A camera already connected gives kOk without a second camera-added event.
    if (cam.connected) return kOk;
    cam.connected = true;
    s.cameraAddedEvent();
    return kOk;
  });
}

EDS_EXPORT EdsError EdsSimAddCardFile(int32_t cameraIndex, const char* name, uint32_t size) {
  return withCamera(cameraIndex, [&](Sim& s, SimCamera& cam) -> EdsError {
    if (!name) return fail(s, "no file name");
    // The simulator itself is the event sink here, so the new file is announced like one the
    // camera made. The size matters only for names other than .JPG and .CR2.
    return cam.addCardFile(s.images, name, size, s);
  });
}

EDS_EXPORT EdsError EdsSimGetCameraProperty(int32_t cameraIndex, uint32_t propertyId, uint32_t size,
                                            void* outData) {
  // Uses control() rather than withCamera(), so a test can read a property before initialisation,
  // and with the camera disconnected or no session open.
  return control([&](Sim& s, Lock&) -> EdsError {
    if (cameraIndex < 0 || static_cast<size_t>(cameraIndex) >= s.cameras.size())
      return fail(s, "no camera " + std::to_string(cameraIndex));
    if (!outData) return kErrInvalidPointer;
    return s.cameras[static_cast<size_t>(cameraIndex)]->getProperty(propertyId, size, outData);
  });
}

EDS_EXPORT EdsError EdsSimGetStats(const char* counterName, uint64_t* outValue) {
  return control([&](Sim& s, Lock&) -> EdsError {
    if (!counterName || !outValue) return kErrInvalidPointer;
    const std::string name = counterName;
    uint64_t total = 0;
    for (const auto& cam : s.cameras) {
      // Frames and pictures are summed over the cameras, but focusPosition is overwritten each
      // time, so the last camera's value is returned. It is widened with its sign: -12 arrives as
      // 2^64 - 12, and casting the result to int64_t gives -12 back.
      if (name == "frames")
        total += cam->frames;
      else if (name == "pictures")
        total += cam->pictures;
      else if (name == "focusPosition")
        total = static_cast<uint64_t>(static_cast<int64_t>(cam->focusPosition));
      else
        return fail(s, "unknown counter " + name);
    }
    *outValue = total;
    return kOk;
  });
}
