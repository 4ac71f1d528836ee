#pragma once

// Test control of the stand-in camera library (its EdsSim* exports), loaded
// from the module folder by the same full path the plug-in uses, so both
// share one simulated camera.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cstdint>

#include "fixtures/TestPaths.h"

namespace vxtest {

class SimControl {
 public:
  SimControl() {
    const QString path = moduleDir() + QStringLiteral("/Canon_EOS_SDK_redist/EDSDK.DLL");
    handle_ = dlopen(path.toUtf8().constData(), RTLD_NOW);
  }
  ~SimControl() {
    if (handle_) dlclose(handle_);
  }
  bool ok() const { return handle_ != nullptr; }

  uint32_t Reset() { return Invoke("EdsSimReset"); }
  uint32_t LoadScenario(const char* json) { return Invoke("EdsSimLoadScenarioText", json); }
  uint32_t ClearJournal() { return Invoke("EdsSimClearJournal"); }
  uint32_t SetFault(const char* exportName, int64_t match, uint32_t result, uint32_t fromCall,
                    uint32_t count) {
    return Invoke("EdsSimSetFault", exportName, match, result, fromCall, count);
  }
  uint32_t ClearFaults() { return Invoke("EdsSimClearFaults"); }
  uint32_t WaitIdle(uint32_t ms) { return Invoke("EdsSimWaitIdle", ms); }
  // The nth matching call waits, the library unlocked, until ReleaseHeld (at most maxMs).
  uint32_t HoldCall(const char* exportName, int64_t match, uint32_t nth, uint32_t maxMs) {
    return Invoke("EdsSimHoldCall", exportName, match, nth, maxMs);
  }
  uint32_t WaitHeld(uint32_t ms) { return Invoke("EdsSimWaitHeld", ms); }
  uint32_t ReleaseHeld() { return Invoke("EdsSimReleaseHeld"); }
  uint32_t FireStateEvent(uint32_t event) {
    return Invoke("EdsSimFireStateEvent", int32_t(0), event);
  }

  // The journal's lines.
  QStringList Journal() {
    uint32_t needed = 0;
    Invoke("EdsSimGetJournal", static_cast<char*>(nullptr), uint32_t(0), &needed);
    QByteArray buffer(int(needed) + 1, '\0');
    Invoke("EdsSimGetJournal", buffer.data(), uint32_t(buffer.size()), &needed);
    return QString::fromUtf8(buffer.constData()).split(u'\n', Qt::SkipEmptyParts);
  }

  // The lines of one export, e.g. "EdsSendCommand".
  QStringList Calls(const QString& name) {
    QStringList out;
    for (const QString& line : Journal())
      if (line.startsWith(name + u'(')) out << line;
    return out;
  }

 private:
  template <typename... A>
  uint32_t Invoke(const char* name, A... args) {
    void* symbol = handle_ ? dlsym(handle_, name) : nullptr;
    if (!symbol) {
      ADD_FAILURE() << "stand-in export missing: " << name;
      return 0xFFFFFFFF;
    }
    return reinterpret_cast<uint32_t (*)(A...)>(symbol)(args...);
  }

  void* handle_ = nullptr;
};

}  // namespace vxtest
