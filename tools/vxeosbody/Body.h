// The virtual EOS body: its state (properties, card, pictures waiting in RAM,
// shutter button, live view, faults to play) and the answer to each operation.
// The state lasts for the body's lifetime; sessions come and go.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Card.h"
#include "EosEvents.h"
#include "Journal.h"
#include "PtpIpTransport.h"
#include "Scenario.h"

namespace vxeosbody {

class Body {
 public:
  Body(Scenario scenario, Card card, Journal& journal);

  // Called when a host has connected and when it has gone.
  void sessionStarted();
  void sessionEnded();
  // The answer to one operation (the transport sends it).
  Reply handle(const Request& request);

  const Scenario& scenario() const { return scenario_; }

 private:
  using Handler = Reply (Body::*)(const Request&);
  struct Operation {
    const char* name;
    Handler handler;
    bool needsSession;
  };
  static const std::map<uint16_t, Operation>& operations();

  // Standard PTP.
  Reply getDeviceInfo(const Request&);
  Reply openSession(const Request&);
  Reply closeSession(const Request&);
  Reply getStorageIds(const Request&);
  Reply getStorageInfo(const Request&);
  Reply getNumObjects(const Request&);
  Reply getObjectHandles(const Request&);
  Reply getObjectInfo(const Request&);
  Reply getObject(const Request&);
  Reply getPartialObject(const Request&);
  Reply getThumb(const Request&);
  Reply deleteObject(const Request&);
  Reply getDevicePropDesc(const Request&);
  Reply getDevicePropValue(const Request&);
  // Canon EOS.
  Reply getDeviceInfoEx(const Request&);
  Reply getObjectInfoEx(const Request&);
  Reply setRemoteMode(const Request&);
  Reply setEventMode(const Request&);
  Reply getEvent(const Request&);
  Reply requestDevicePropValue(const Request&);
  Reply setDevicePropValueEx(const Request&);
  Reply remoteRelease(const Request&);
  Reply remoteReleaseOn(const Request&);
  Reply remoteReleaseOff(const Request&);
  Reply transferComplete(const Request&);
  Reply pcHddCapacity(const Request&);
  Reply setUiLock(const Request&);
  Reply resetUiLock(const Request&);
  Reply acknowledge(const Request&);
  Reply setRequestOlcInfoGroup(const Request&);
  Reply getViewFinderData(const Request&);
  Reply doAf(const Request&);
  Reply driveLens(const Request&);

  // Helpers.
  Property* property(uint16_t code);
  uint32_t propertyValue(uint16_t code, uint32_t fallback = 0);
  void setNumeric(uint16_t code, uint32_t value);  // stores and reports a change
  bool busyFault(uint16_t code);
  bool focus();
  bool captureToRam();
  void updateAvailableShots();
  Reply takePicture();
  Bytes pictureBytes();
  const CardObject* object(uint32_t handle) const;
  Reply objectData(const CardObject& object, uint32_t offset, uint32_t maxBytes, bool partial);
  void applySideEffects(const Property& p, uint32_t previous);

  Scenario scenario_;
  Card card_;
  Journal& journal_;
  EventQueue events_;
  std::map<uint32_t, CardObject> ram_;  // pictures waiting for the host to fetch them
  std::map<uint16_t, int> calls_;       // per operation, for the busy faults
  bool sessionOpen_ = false;
  bool dumpProperties_ = true;  // the next GetEvent reports every property
  uint32_t remoteMode_ = 0;
  uint32_t eventMode_ = 0;
  bool uiLocked_ = false;
  bool olcRequested_ = false;
  bool halfPressed_ = false;
  bool focused_ = false;
  int autofocusFailuresLeft_ = 0;
  int notReadyLeft_ = 0;
  int liveViewFrames_ = 0;  // frames served since live view last went to the PC
  int operationCount_ = 0;
  bool transferFaultPlayed_ = false;
  int frames_ = 0;
  int pictures_ = 0;
  uint64_t capturedBytes_ = 0;
};

}  // namespace vxeosbody
