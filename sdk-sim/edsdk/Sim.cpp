/*
 * Holds the state behind the simulated library: it turns a scenario into cameras, faults and
 * scheduled events, hands out the client's handles and queues what the client's handlers are told.
 * A scenario is loaded once and stays until another is loaded or reset() runs. The handle
 * functions return the live handle with one more reference, or make a new one and remember it in
 * the camera, card or node. Events run later as dispatcher tasks, which take the mutex, give up if
 * the generation has changed, and release the mutex before they call the client.
 */
#include "Sim.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "SdkObjects.h"
#include "edscommon/ModuleFile.h"

namespace edssim {

using namespace eds;

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read scenario file " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string besideLibrary(const char* name) { return libraryFolder() + "/" + name; }

// Where the scenario comes from, in order of precedence; empty text: the built-in one.
std::string scenarioText() {
  // The first variable that is set and not empty decides. If its file cannot be read, readFile
  // throws and no later source is tried.
  for (const char* var : {"EDSDK_SIM_SCENARIO", "EDSDK_SIM_CONFIG"}) {
    const char* path = std::getenv(var);
    if (path && *path) return readFile(path);
  }
  const std::string beside = besideLibrary("edsdk-sim.json");
  // Unlike a file named by a variable, one that cannot be opened here is passed over for the
  // built-in text.
  if (!beside.empty() && std::ifstream(beside).good()) return readFile(beside);
  return defaultScenarioText();
}

}  // namespace

Sim& sim() {
  // Constructed on the first call; C++ makes this initialisation safe when several threads arrive
  // together.
  static Sim instance;
  return instance;
}

void Sim::ensureScenario() {
  if (scenarioLoaded_) return;
  try {
    loadScenario(scenarioText());
  } catch (const std::exception& e) {
    // A broken scenario leaves no camera connected; say why once.
    std::fprintf(stderr, "EDSDK stand-in: %s\n", e.what());
    lastError = e.what();
    cameras.clear();
    schedule.clear();
    scenarioRefusal = kErrFileFormat;
    // Marked as loaded despite the failure, so later calls neither parse nor print again. A
    // successful loadScenario or a reset ends this state.
    scenarioLoaded_ = true;
  }
}

void Sim::loadScenario(const std::string& jsonText) {
  // Parsing comes before any change: when it throws, the present cameras, faults and schedule are
  // still whole.
  Scenario scenario = parseScenario(jsonText);
  cameras.clear();
  for (size_t i = 0; i < scenario.cameras.size(); ++i)
    cameras.push_back(std::make_shared<SimCamera>(static_cast<int>(i), scenario.cameras[i]));
  faults.clear();
  for (const FaultConfig& f : scenario.faults)
    faults.add(f.call, f.match, f.result, f.from, f.count, f.camera);
  schedule.load(scenario);
  scenarioRefusal = kOk;
  scenarioLoaded_ = true;
}

void Sim::reset() {
  handles.clear();
  handles.restartIds();
  journal.clear();
  faults.clear();
  holds.clear();
  cameraAdded = nullptr;
  cameraAddedContext = nullptr;
  lastError.clear();
  // Must be lowered before ensureScenario, which would otherwise return at once and leave the
  // camera list empty.
  scenarioLoaded_ = false;
  cameras.clear();
  ensureScenario();
}

std::shared_ptr<Object> Sim::cameraHandle(const std::shared_ptr<SimCamera>& cam) {
  if (auto live = handles.find(cam->handle)) {
    handles.retain(*live);
    return live;
  }
  auto obj = handles.make<CameraObject>(cam);
  cam->handle = obj.get();
  return obj;
}

// The camera must have a card: cam->card is dereferenced without a test.
std::shared_ptr<Object> Sim::volumeHandle(const std::shared_ptr<SimCamera>& cam) {
  if (auto live = handles.find(cam->card->handle)) {
    handles.retain(*live);
    return live;
  }
  auto obj = handles.make<VolumeObject>(cam);
  cam->card->handle = obj.get();
  return obj;
}

std::shared_ptr<Object> Sim::nodeHandle(const std::shared_ptr<SimCamera>& cam,
                                        const std::shared_ptr<CardNode>& node) {
  if (auto live = handles.find(node->handle)) {
    handles.retain(*live);
    return live;
  }
  auto obj = handles.make<ItemObject>(cam, node);
  node->handle = obj.get();
  return obj;
}

// Works only for a camera owned by a shared_ptr, as those from loadScenario are; for another,
// shared_from_this throws std::bad_weak_ptr.
std::shared_ptr<SimCamera> Sim::cameraPtr(SimCamera& cam) { return cam.shared_from_this(); }

void Sim::propertyEvent(SimCamera& cam, uint32_t event) {
  auto camera = cameraPtr(cam);
  // Remembered so that a task outliving its initialisation is dropped: one queued in generation 3
  // does nothing if it runs in generation 4.
  const uint64_t gen = generation;
  dispatcher.post(0, [this, camera, event, gen] {
    std::unique_lock lock(mutex);
    // Copied under the lock, so the call below uses a matching function and context even if the
    // client changes its handler meanwhile.
    const HandlerSlot slot = camera->handlers.property;
    if (gen != generation || !slot.accepts(event)) return;
    journal.add("->PropertyEvent(" + hex32(event) + ")");
    lock.unlock();
    reinterpret_cast<EdsPropertyEventHandler>(slot.fn)(event, slot.context);
  });
}

void Sim::stateEvent(SimCamera& cam, uint32_t event) {
  auto camera = cameraPtr(cam);
  const uint64_t gen = generation;
  dispatcher.post(0, [this, camera, event, gen] {
    std::unique_lock lock(mutex);
    const HandlerSlot slot = camera->handlers.state;
    if (gen != generation || !slot.accepts(event)) return;
    journal.add("->StateEvent(" + hex32(event) + ")");
    lock.unlock();
    reinterpret_cast<EdsStateEventHandler>(slot.fn)(event, slot.context);
  });
}

void Sim::objectEvent(SimCamera& cam, uint32_t event, std::shared_ptr<CardNode> node) {
  auto camera = cameraPtr(cam);
  const uint64_t gen = generation;
  dispatcher.post(0, [this, camera, event, node, gen] {
    std::unique_lock lock(mutex);
    const HandlerSlot slot = camera->handlers.object;
    // Tested before nodeHandle runs; otherwise an event that no handler takes would leave a
    // reference that no client releases.
    if (gen != generation || !slot.accepts(event)) return;
    // The client owns the reference it is handed.
    const std::shared_ptr<Object> item = node ? nodeHandle(camera, node) : nullptr;
    journal.add("->ObjectEvent(" + hex32(event) + ", " + handles.label(item.get()) + ")");
    lock.unlock();
    reinterpret_cast<EdsObjectEventHandler>(slot.fn)(event, item.get(), slot.context);
  });
}

void Sim::shotLater(SimCamera& cam, int delayMs) {
  auto camera = cameraPtr(cam);
  const uint64_t gen = generation;
  dispatcher.post(delayMs, [this, camera, gen] {
    std::lock_guard lock(mutex);
    if (gen != generation) return;
    // Runs with the mutex held. This Sim is passed as the event sink, and events sent to it are
    // queued, so no handler is called from inside the lock.
    camera->completeShot(images, *this);
  });
}

void Sim::cameraAddedEvent() {
  const uint64_t gen = generation;
  dispatcher.post(0, [this, gen] {
    std::unique_lock lock(mutex);
    const auto fn = cameraAdded;
    void* ctx = cameraAddedContext;
    if (gen != generation || !fn) return;
    journal.add("->CameraAdded()");
    lock.unlock();
    fn(ctx);
  });
}

void Sim::disconnect(SimCamera& cam) {
  // A second disconnect returns here and queues no further shutdown event. The flags below change
  // at once, while the handler runs later, so the client may meet refused calls before it hears of
  // the event.
  if (!cam.connected) return;
  stateEvent(cam, kStateEventShutDown);
  cam.connected = false;
  cam.sessionOpen = false;
}

}  // namespace edssim
