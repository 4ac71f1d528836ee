// The library's state: cameras, handles, journal, faults, codecs and the event thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Camera.h"
#include "Common.h"
#include "Dispatcher.h"
#include "Faults.h"
#include "Holds.h"
#include "ImageLib.h"
#include "Scenario.h"
#include "Schedule.h"

namespace edssim {

class Sim : public EventSink {
 public:
  // Held by every export for the whole call, except around calls into the client.
  std::recursive_mutex mutex;
  bool initialized = false;
  uint64_t generation = 0;  // changes at every initialise and terminate
  Handles handles;
  Journal journal{"EDSDK_SIM_JOURNAL", "EDSDK_SIM_JOURNAL_CLOCK"};
  Faults faults;
  Holds holds;
  ImageLib images;
  Dispatcher dispatcher;
  Schedule schedule;
  std::vector<std::shared_ptr<SimCamera>> cameras;
  std::string lastError;
  // Why EdsInitializeSDK fails: the scenario of the environment or file was not taken.
  EdsError scenarioRefusal = eds::kOk;
  EdsCameraAddedHandler cameraAdded = nullptr;
  void* cameraAddedContext = nullptr;

  // Loads the scenario on first use (environment, file beside the library, built-in).
  void ensureScenario();
  // Replaces the cameras; throws std::runtime_error on a bad scenario.
  void loadScenario(const std::string& jsonText);
  void reset();

  // The client's handle of a camera or card node (one more reference when it exists).
  std::shared_ptr<Object> cameraHandle(const std::shared_ptr<SimCamera>& cam);
  std::shared_ptr<Object> volumeHandle(const std::shared_ptr<SimCamera>& cam);
  std::shared_ptr<Object> nodeHandle(const std::shared_ptr<SimCamera>& cam,
                                     const std::shared_ptr<CardNode>& node);
  std::shared_ptr<SimCamera> cameraPtr(SimCamera& cam);

  // EventSink: queue the events for the event thread.
  void propertyEvent(SimCamera& cam, uint32_t event) override;
  void stateEvent(SimCamera& cam, uint32_t event) override;
  void objectEvent(SimCamera& cam, uint32_t event, std::shared_ptr<CardNode> node) override;
  void shotLater(SimCamera& cam, int delayMs) override;
  void cameraAddedEvent();
  // The camera is unplugged: state event 0x301, then every call about it gives 0xC1.
  void disconnect(SimCamera& cam);

 private:
  bool scenarioLoaded_ = false;
};

Sim& sim();

}  // namespace edssim
