// Exports: the library's start and end, references, children and parents.
#include <gphoto2/gphoto2-context.h>

#include "Call.h"
#include "Card.h"
#include "Common.h"
#include "Driver.h"
#include "DriverEnvironment.h"
#include "Journal.h"
#include "Session.h"

using namespace gp2;
using namespace eds;

namespace {

// What childrenOf found under a reference. One of the three lists is filled, depending on the kind
// of parent, so count can add them up and childHandle can pick the list that is not empty.
struct Children {
  std::vector<std::shared_ptr<Device>> devices;  // of a list
  std::vector<Storage> storages;                 // of a camera
  std::vector<Entry> entries;                    // of a volume or folder
  std::string folder;
  std::string volumeBase;
  std::shared_ptr<Device> device;
  int32_t count() const {
    return static_cast<int32_t>(devices.size() + storages.size() + entries.size());
  }
};

// Finds the object's kind by trying the casts in turn, then collects its children.
// EdsGetChildCount and EdsGetChildAtIndex both go through here, so they agree on what counts as a
// child and in which order.
EdsError childrenOf(Call& c, const void* ref, Children& out) {
  auto object = c.library.handles.find(ref);
  if (!object) return kErrInvalidHandle;
  if (auto* list = dynamic_cast<ListObject*>(object.get())) {
    // The list keeps the cameras found when it was made, so its indexes stay the same even if a
    // camera is plugged in later.
    out.devices = list->devices;
    return kOk;
  }
  if (dynamic_cast<CameraObject*>(object.get())) {
    if (EdsError r = c.device(ref, out.device, true)) return r;
    return storagesOf(*out.device, out.storages);
  }
  if (auto* volume = dynamic_cast<VolumeObject*>(object.get())) {
    out.device = volume->device;
    out.folder = out.volumeBase = volume->basedir;
  } else if (auto* item = dynamic_cast<ItemObject*>(object.get())) {
    // A file has no children, and asking for them is an error rather than a count of zero.
    if (!item->isFolder) return kErrInvalidParameter;
    out.device = item->device;
    out.folder = item->path();
    out.volumeBase = item->volumeBase;
  } else {
    return kErrInvalidHandle;
  }
  // Only volumes and folders get this far. Reading their entries needs a live session, and the
  // handle may have outlived it.
  if (!out.device->connected) return kErrDisconnected;
  if (!out.device->session) return kErrSessionNotOpen;
  return entriesOf(*out.device, out.folder, out.entries);
}

// Makes the object for one child. The index must already lie within count(), since nothing is
// checked here. A new item inherits volumeBase, which parentHandle later needs to tell where the
// storage's folder is reached.
void* childHandle(Call& c, const Children& children, size_t index) {
  if (!children.devices.empty()) return c.library.cameraHandle(children.devices[index]);
  if (!children.storages.empty())
    return c.library.handles.make<VolumeObject>(children.device, children.storages[index].basedir)
        .get();
  const Entry& entry = children.entries[index];
  auto item = c.library.handles.make<ItemObject>(children.device, children.folder, entry.name,
                                                 entry.folder);
  item->volumeBase = children.volumeBase;
  return item.get();
}

// A folder above an item is a folder item, or the volume when it is the storage's folder.
void* parentHandle(Call& c, const ItemObject& item) {
  // With volumeBase "/store", an item in "/store" has the volume as its parent. One in
  // "/store/DCIM" gets a folder item named "DCIM" that lies in "/store".
  if (item.folder == item.volumeBase || item.folder == "/")
    return c.library.handles.make<VolumeObject>(item.device, item.volumeBase).get();
  auto parent = c.library.handles.make<ItemObject>(item.device, parentFolder(item.folder),
                                                   lastName(item.folder), true);
  parent->volumeBase = item.volumeBase;
  return parent.get();
}

// Sessions are closed while their devices and the driver context still exist; the context goes
// last because driver calls take it. Setting it to null keeps a later run from releasing it twice.
void endEverything(Call& c) {
  for (const auto& device : c.library.devices) closeSession(*device);
  c.library.handles.clear();
  c.library.handles.restartIds();
  c.library.pending.clear();
  forgetDriverLists();
  if (c.library.context) gp_context_unref(c.library.context);
  c.library.context = nullptr;
}

}  // namespace

EDS_EXPORT EdsError EdsInitializeSDK(void) {
  journal().reopen();
  return guarded("EdsInitializeSDK", [&](Call& c) -> EdsError {
    // Starts are not counted: a second one changes nothing, and a single EdsTerminateSDK ends the
    // library.
    if (c.library.initialized) return kOk;
    // A failure here or at the context leaves initialized false, so the client may call again.
    if (!c.library.images.load()) return kErrMissingSubcomponent;
    keepDriverTextsEnglish();
    rememberDriverSettings();
    c.library.context = gp_context_new();
    if (!c.library.context) return kErrInternal;
    captureDriverMessages(c.library.context);
    // Set before the pump starts, because the pump polls the sessions only while this is true.
    c.library.initialized = true;
    c.library.pump.start();
    return kOk;
  });
}

EDS_EXPORT EdsError EdsTerminateSDK(void) {
  return guarded("EdsTerminateSDK", [&](Call& c) -> EdsError {
    if (auto r = c.refusal()) return *r;
    // Taken before endEverything clears the handles, so the journal shows what the client had not
    // released.
    c.out = "[live " + c.library.handles.liveSummary() + "]";
    // Cleared before the lock is let go, so a pump cycle that gets the lock in between no longer
    // polls the cameras.
    c.library.initialized = false;
    // stop waits for the pump thread, which itself needs the library lock to finish its cycle.
    // Waiting with the lock held would block both for good.
    c.unlocked([&] {
      c.library.pump.stop();
      return 0;
    });
    // Runs after the thread has ended, so no poll can be using a session or the context while they
    // are taken down.
    endEverything(c);
    restoreDriverSettings();
    return kOk;
  });
}

EDS_EXPORT EdsError EdsGetChildCount(EdsBaseRef ref, int32_t* outCount) {
  return guarded("EdsGetChildCount", [&](Call& c) -> EdsError {
    c.ref(ref);
    if (auto r = c.refusal()) return *r;
    if (!outCount) return kErrInvalidPointer;
    Children children;
    if (EdsError r = childrenOf(c, ref, children)) return r;
    *outCount = children.count();
    c.out = std::to_string(*outCount);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsGetChildAtIndex(EdsBaseRef ref, int32_t index, EdsBaseRef* outChild) {
  return guarded("EdsGetChildAtIndex", [&](Call& c) -> EdsError {
    c.ref(ref).dec(index);
    if (auto r = c.refusal()) return *r;
    if (!outChild) return kErrInvalidPointer;
    Children children;
    if (EdsError r = childrenOf(c, ref, children)) return r;
    // The children are collected anew for this call, so the index is checked against the present
    // list. With three children, 0 to 2 are valid. The check also keeps a negative index from
    // turning into a huge size_t.
    if (index < 0 || index >= children.count()) return kErrInvalidIndex;
    *outChild = childHandle(c, children, static_cast<size_t>(index));
    c.out = c.library.handles.label(*outChild);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsGetParent(EdsBaseRef ref, EdsBaseRef* outParent) {
  return guarded("EdsGetParent", [&](Call& c) -> EdsError {
    c.ref(ref);
    if (auto r = c.refusal()) return *r;
    if (!outParent) return kErrInvalidPointer;
    auto object = c.library.handles.find(ref);
    if (!object) return kErrInvalidHandle;
    *outParent = nullptr;
    if (auto* volume = dynamic_cast<VolumeObject*>(object.get())) {
      *outParent = c.library.cameraHandle(volume->device);
    } else if (auto* item = dynamic_cast<ItemObject*>(object.get())) {
      // A picture in the camera's memory has no folder on a card to return. Like a camera or a
      // camera list, it gives a null parent together with kOk.
      if (!item->inCameraMemory) *outParent = parentHandle(c, *item);
    }
    c.out = c.library.handles.label(*outParent);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsGetCameraList(EdsBaseRef* outCameraList) {
  return guarded("EdsGetCameraList", [&](Call& c) -> EdsError {
    if (auto r = c.refusal()) return *r;
    if (!outCameraList) return kErrInvalidPointer;
    std::vector<std::shared_ptr<Device>> found;
    if (EdsError r = detectCameras(found)) return r;
    auto list = c.library.handles.make<ListObject>();
    list->devices = found;
    *outCameraList = list.get();
    c.out = c.library.handles.label(list.get()) + " (" + std::to_string(found.size()) + " cameras)";
    return kOk;
  });
}

EDS_EXPORT EdsError EdsGetEvent(void) {
  return guarded("EdsGetEvent", [&](Call& c) -> EdsError {
    // A call before the start or after the end is no error, so a client may keep this in its
    // message loop.
    if (!c.library.initialized) return kOk;
    c.library.pump.wake();  // the pump asks the driver and delivers, off this call
    return kOk;
  });
}
