// Exports: the library's start and end, references, camera list, sessions and commands.
#include <cstring>

#include "Call.h"

using namespace edssim;
using namespace eds;

namespace {

// Cameras a list shows: those plugged in.
std::vector<std::shared_ptr<SimCamera>> connectedCameras(Sim& s) {
  // The list keeps the shared pointers found at this moment, so it is a snapshot: a camera plugged
  // in or unplugged later changes neither its count nor its indices.
  std::vector<std::shared_ptr<SimCamera>> out;
  for (const auto& c : s.cameras)
    if (c->connected) out.push_back(c);
  return out;
}

// Children of a list, camera, volume or folder.
EdsError childCount(Call& c, const void* ref, int32_t& count) {
  // The object behind the reference decides what is counted, tried kind by kind. A reference that
  // is unknown, or of a kind without children, gives kErrInvalidHandle and leaves count alone.
  const auto obj = c.sim.handles.find(ref);
  if (!obj) return kErrInvalidHandle;
  if (auto list = std::dynamic_pointer_cast<CameraListObject>(obj)) {
    count = static_cast<int32_t>(list->cameras.size());
  } else if (auto cam = std::dynamic_pointer_cast<CameraObject>(obj)) {
    if (!cam->cam->connected) return kErrDisconnected;
    // A camera's one possible child is its card, so the count is 1 or 0.
    count = cam->cam->card ? 1 : 0;
  } else if (auto vol = std::dynamic_pointer_cast<VolumeObject>(obj)) {
    if (!vol->cam->connected) return kErrDisconnected;
    // The card's root folder is not shown as an item: its children count as those of the volume,
    // and parentOf maps the root back to the volume.
    count = static_cast<int32_t>(vol->cam->card->root->children.size());
  } else if (auto item = std::dynamic_pointer_cast<ItemObject>(obj)) {
    if (!item->cam->connected) return kErrDisconnected;
    // A file is a valid reference but can't hold children, hence a different error from that of a
    // wrong kind of object.
    if (!item->node->folder) return kErrInvalidParameter;
    count = static_cast<int32_t>(item->node->children.size());
  } else {
    return kErrInvalidHandle;
  }
  return kOk;
}

// Relies on childCount for its checks: once that succeeds, the reference is one of the four kinds,
// its camera is connected (for a list this is not checked) and an item is a folder. With three
// children the indices 0 to 2 pass; with none, even 0 gives kErrInvalidIndex.
EdsError childAt(Call& c, const void* ref, int32_t index, std::shared_ptr<Object>& child) {
  int32_t count = 0;
  if (const EdsError r = childCount(c, ref, count)) return r;
  if (index < 0 || index >= count) return kErrInvalidIndex;
  const auto obj = c.sim.handles.find(ref);
  if (auto list = std::dynamic_pointer_cast<CameraListObject>(obj)) {
    child = c.sim.cameraHandle(list->cameras[index]);
  } else if (auto cam = std::dynamic_pointer_cast<CameraObject>(obj)) {
    // The index plays no part here, since a count of at most 1 leaves only 0.
    child = c.sim.volumeHandle(cam->cam);
  } else if (auto vol = std::dynamic_pointer_cast<VolumeObject>(obj)) {
    child = c.sim.nodeHandle(vol->cam, vol->cam->card->root->children[index]);
  } else {
    // The last kind left; childCount has refused the others, so the cast is not tested.
    auto item = std::dynamic_pointer_cast<ItemObject>(obj);
    child = c.sim.nodeHandle(item->cam, item->node->children[index]);
  }
  return kOk;
}

// Leaves parent null and still returns kOk for an object at the top, so callers must tell "no
// parent" from an error by the pointer.
EdsError parentOf(Call& c, const void* ref, std::shared_ptr<Object>& parent) {
  const auto obj = c.sim.handles.find(ref);
  if (!obj) return kErrInvalidHandle;
  if (auto vol = std::dynamic_pointer_cast<VolumeObject>(obj)) {
    parent = c.sim.cameraHandle(vol->cam);
  } else if (auto item = std::dynamic_pointer_cast<ItemObject>(obj)) {
    CardNode* p = item->node->parent;
    if (!p) return kErrInvalidHandle;
    // The root folder has no handle of its own towards the client; whatever lies directly in it
    // has the volume as its parent.
    if (p == item->cam->card->root.get()) {
      parent = c.sim.volumeHandle(item->cam);
    } else {
      // Find the shared owner of the parent folder through its own parent.
      for (const auto& sibling : p->parent->children)
        if (sibling.get() == p) parent = c.sim.nodeHandle(item->cam, sibling);
    }
  }
  return kOk;  // lists and cameras have no parent: null
}

}  // namespace

// Each step that can fail comes before the initialized flag is set, so a failed start leaves the
// library uninitialized and the client can simply call again.
EDS_EXPORT EdsError EdsInitializeSDK(void) {
  return guarded("EdsInitializeSDK", [&](Call& c) -> EdsError {
    if (auto b = c.blocked(false)) return *b;
    // Repeated calls succeed without starting a second set of timers. They are not counted either:
    // one EdsTerminateSDK ends the library however often it was initialized.
    if (c.sim.initialized) return kOk;
    if (c.sim.scenarioRefusal) return c.sim.scenarioRefusal;
    if (!c.sim.images.load()) return kErrMissingSubcomponent;
    for (const auto& cam : c.sim.cameras) cam->materialize(c.sim.images);
    c.sim.initialized = true;
    // Moves on at the start and at the end, so a number noted during one run differs from that of
    // the next.
    ++c.sim.generation;
    c.sim.dispatcher.start();
    // These timers count from the start of the library and belong to no single camera, hence the
    // nullopt; EdsOpenSession starts those of one camera.
    c.sim.schedule.startTimers(c.sim, EventConfig::Since::Init, std::nullopt);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsTerminateSDK(void) {
  return guarded("EdsTerminateSDK", [&](Call& c) -> EdsError {
    if (auto b = c.blocked()) return *b;
    // Must be taken before the handles are cleared below, or there would be nothing left to list.
    c.out = "[live " + c.sim.handles.liveSummary() + "]";
    // The flag and the generation change before the lock is given up, so a thread that gets in
    // while the dispatcher stops finds the library already ended.
    c.sim.initialized = false;
    ++c.sim.generation;
    // The event thread may wait for the library lock: let it finish without the lock.
    c.unlocked([&] {
      // A client may end the library from inside an event handler, which runs on this very thread;
      // stop() then returns without waiting for it.
      c.sim.dispatcher.stop();
      return 0;
    });
    c.sim.handles.clear();
    c.sim.cameraAdded = nullptr;
    // The cameras themselves outlive the run, so what the client left on them is reset here; the
    // next start then begins without sessions, handlers or pending shots.
    for (const auto& cam : c.sim.cameras) {
      cam->closeSession();
      cam->handlers.clear();
      cam->pendingShots = 0;
    }
    return kOk;
  });
}

EDS_EXPORT EdsError EdsGetChildCount(EdsBaseRef ref, int32_t* outCount) {
  return guarded("EdsGetChildCount", [&](Call& c) -> EdsError {
    c.ref(ref);
    if (auto b = c.blocked()) return *b;
    if (!outCount) return kErrInvalidPointer;
    // Counted into a local first, so the client's variable is written only on success.
    int32_t count = 0;
    if (const EdsError r = childCount(c, ref, count)) return r;
    *outCount = count;
    c.out = std::to_string(count);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsGetChildAtIndex(EdsBaseRef ref, int32_t index, EdsBaseRef* outChild) {
  return guarded("EdsGetChildAtIndex", [&](Call& c) -> EdsError {
    c.ref(ref).dec(index);
    if (auto b = c.blocked()) return *b;
    if (!outChild) return kErrInvalidPointer;
    std::shared_ptr<Object> child;
    // The client receives the bare address of the object, and that address is what handles.find
    // looks up when it comes back in a later call.
    if (const EdsError r = childAt(c, ref, index, child)) return r;
    *outChild = child.get();
    c.out = c.sim.handles.label(child.get());
    return kOk;
  });
}

EDS_EXPORT EdsError EdsGetParent(EdsBaseRef ref, EdsBaseRef* outParent) {
  return guarded("EdsGetParent", [&](Call& c) -> EdsError {
    c.ref(ref);
    if (auto b = c.blocked()) return *b;
    if (!outParent) return kErrInvalidPointer;
    std::shared_ptr<Object> parent;
    // For a camera list or a camera this succeeds with a null parent, which is then handed to the
    // client as it is.
    if (const EdsError r = parentOf(c, ref, parent)) return r;
    *outParent = parent.get();
    c.out = c.sim.handles.label(parent.get());
    return kOk;
  });
}

EDS_EXPORT EdsError EdsGetCameraList(EdsBaseRef* outCameraList) {
  return guarded("EdsGetCameraList", [&](Call& c) -> EdsError {
    if (auto b = c.blocked()) return *b;
    // Tested before the list is made, so a refused call leaves no handle behind.
    if (!outCameraList) return kErrInvalidPointer;
    auto list = c.sim.handles.make<CameraListObject>();
    list->cameras = connectedCameras(c.sim);
    *outCameraList = list.get();
    c.out = c.sim.handles.label(list.get());
    return kOk;
  });
}

EDS_EXPORT EdsError EdsGetDeviceInfo(EdsBaseRef camera, EdsDeviceInfo* outInfo) {
  return guarded("EdsGetDeviceInfo", [&](Call& c) -> EdsError {
    c.ref(camera);
    if (auto b = c.blocked()) return *b;
    std::shared_ptr<SimCamera> cam;
    // The last argument tells whether an open session is required: false here and in
    // EdsOpenSession, true for closing, commands and capacity.
    if (const EdsError r = c.camera(camera, cam, false)) return r;
    if (!outInfo) return kErrInvalidPointer;
    cam->deviceInfo(*outInfo);
    c.out = concat({"\"", outInfo->description, "\", ", std::to_string(outInfo->subType)});
    return kOk;
  });
}

EDS_EXPORT EdsError EdsOpenSession(EdsBaseRef camera) {
  return guarded("EdsOpenSession", [&](Call& c) -> EdsError {
    c.ref(camera);
    if (auto b = c.blocked()) return *b;
    std::shared_ptr<SimCamera> cam;
    if (const EdsError r = c.camera(camera, cam, false)) return r;
    if (const EdsError r = cam->openSession()) return r;
    // Reached only when the session did open, and limited to the timers of this camera.
    c.sim.schedule.startTimers(c.sim, EventConfig::Since::Session, cam->index());
    return kOk;
  });
}

EDS_EXPORT EdsError EdsCloseSession(EdsBaseRef camera) {
  return guarded("EdsCloseSession", [&](Call& c) -> EdsError {
    c.ref(camera);
    if (auto b = c.blocked()) return *b;
    std::shared_ptr<SimCamera> cam;
    if (const EdsError r = c.camera(camera, cam, true)) return r;
    cam->closeSession();
    return kOk;
  });
}

EDS_EXPORT EdsError EdsSendCommand(EdsBaseRef camera, uint32_t command, int32_t param) {
  return guarded("EdsSendCommand", [&](Call& c) -> EdsError {
    // Small parameters are noted in decimal and large ones in hex: 65535 appears as a plain
    // number, 65536 as hex.
    c.ref(camera).hex(command).raw(param > -65536 && param < 65536
                                       ? std::to_string(param)
                                       : hex32(static_cast<uint32_t>(param)));
    // The command is the argument by which one command can be told from another when calls are
    // matched, so it has to be set before blocked() decides.
    c.match = command;
    if (auto b = c.blocked()) return *b;
    std::shared_ptr<SimCamera> cam;
    if (const EdsError r = c.camera(camera, cam, true)) return r;
    return cam->command(command, param, c.sim);
  });
}

EDS_EXPORT EdsError EdsSendStatusCommand(EdsBaseRef camera, uint32_t statusCommand, int32_t param) {
  return guarded("EdsSendStatusCommand", [&](Call& c) -> EdsError {
    c.ref(camera).hex(statusCommand).dec(param);
    c.match = statusCommand;
    if (auto b = c.blocked()) return *b;
    std::shared_ptr<SimCamera> cam;
    if (const EdsError r = c.camera(camera, cam, true)) return r;
    return cam->statusCommand(statusCommand, param);
  });
}

EDS_EXPORT EdsError EdsSetCapacity(EdsBaseRef camera, EdsCapacity capacity) {
  return guarded("EdsSetCapacity", [&](Call& c) -> EdsError {
    c.ref(camera).raw(concat({"{", hex32(static_cast<uint32_t>(capacity.freeClusters)), ", ",
                              std::to_string(capacity.bytesPerSector), ", ",
                              std::to_string(capacity.reset), "}"}));
    if (auto b = c.blocked()) return *b;
    std::shared_ptr<SimCamera> cam;
    if (const EdsError r = c.camera(camera, cam, true)) return r;
    // Zero free clusters are accepted, zero bytes per sector are not. The figures are only
    // checked; what the camera keeps is that a capacity was set.
    if (capacity.freeClusters < 0 || capacity.bytesPerSector <= 0) return kErrInvalidParameter;
    cam->capacitySet = true;
    return kOk;
  });
}

EDS_EXPORT EdsError EdsSetCameraAddedHandler(EdsCameraAddedHandler handler, void* context) {
  return guarded("EdsSetCameraAddedHandler", [&](Call& c) -> EdsError {
    c.fn(reinterpret_cast<void*>(handler)).raw(context ? "ctx" : "null");
    if (auto b = c.blocked()) return *b;
    // There is one handler for the whole library, not one for each camera; a later call replaces
    // both it and its context.
    c.sim.cameraAdded = handler;
    c.sim.cameraAddedContext = context;
    return kOk;
  });
}
