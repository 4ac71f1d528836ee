// Exports: references, images' cache calls, live-view images and the camera's
// event handlers, alike in both camera libraries.
#include <string>

#include "edscommon/CallRecord.h"
#include "edscommon/EventHandlers.h"
#include "edscommon/Streams.h"

using namespace edscommon;
using namespace eds;

namespace edscommon {

// Maps a class constant to its slot. The result is null for any other value, so setHandler, which
// does not test it, must be given one of these three constants.
HandlerSlot* EventHandlers::slotFor(uint32_t eventClass) {
  switch (eventClass) {
    case kPropertyEventAll:
      return &property;
    case kObjectEventAll:
      return &object;
    case kStateEventAll:
      return &state;
    default:
      return nullptr;
  }
}

}  // namespace edscommon

namespace {

// An image reference that needs nothing done (the library caches nothing).
EdsError onImage(const char* name, EdsBaseRef image, int64_t* argument) {
  return guardedCommon(name, [&](CallRecord& c) -> EdsError {
    // Arguments are recorded before the refusal is asked for, so the record of a refused call has
    // them too.
    c.ref(image);
    if (argument) c.dec(*argument);
    if (auto r = c.refusal()) return *r;
    const auto object = c.handles().find(image);
    // A live handle of another kind is answered like an unknown one.
    return object && object->kind() == Kind::Image ? kOk : kErrInvalidHandle;
  });
}

// Shared by the three handler exports, which differ only in the class they pass. Each class has a
// single slot per camera, so a new handler replaces the earlier one, and a null handler empties
// the slot.
EdsError setHandler(const char* name, EdsBaseRef camera, uint32_t event, void* handler,
                    void* context, uint32_t eventClass) {
  return guardedCommon(name, [&](CallRecord& c) -> EdsError {
    c.ref(camera).hex(event).fn(handler).raw(context ? "ctx" : "null");
    c.match = event;
    if (auto r = c.refusal()) return *r;
    EventHandlers* handlers = nullptr;
    // The camera is resolved before the event is checked, so a call with both wrong reports the
    // camera's error.
    if (const EdsError r = c.eventHandlers(camera, handlers)) return r;
    // Bits 8 to 11 of an event carry its class: 0x205 gives 0x200. An event of another class is
    // refused and the slot keeps its old handler.
    if ((event & 0xF00) != eventClass) return kErrInvalidParameter;
    *handlers->slotFor(eventClass) = handler ? HandlerSlot{handler, event, context} : HandlerSlot{};
    return kOk;
  });
}

}  // namespace

EDS_EXPORT EdsError EdsRetain(EdsBaseRef ref) {
  return guardedCommon("EdsRetain", [&](CallRecord& c) -> EdsError {
    c.ref(ref);
    if (auto r = c.refusal()) return *r;
    const auto object = c.handles().find(ref);
    if (!object) return kErrInvalidHandle;
    c.handles().retain(*object);
    // Read after the increase: the first retain of a new object journals 2.
    c.out = std::to_string(object->refs());
    return kOk;
  });
}

EDS_EXPORT EdsError EdsRelease(EdsBaseRef ref) {
  return guardedCommon("EdsRelease", [&](CallRecord& c) -> EdsError {
    c.ref(ref);
    if (auto r = c.refusal()) return *r;
    // This share keeps the object alive past the release. The last release takes it out of the
    // registry, yet refs() below can still be read and journals 0.
    const auto object = c.handles().find(ref);
    if (!object) return kErrInvalidHandle;
    c.handles().release(*object);
    c.out = std::to_string(object->refs());
    return kOk;
  });
}

EDS_EXPORT EdsError EdsCacheImage(EdsBaseRef image, int32_t useCache) {
  // A local copy, since onImage takes the argument by pointer and reads null as having none to
  // journal.
  int64_t argument = useCache;
  return onImage("EdsCacheImage", image, &argument);
}

EDS_EXPORT EdsError EdsReflectImageProperty(EdsBaseRef image) {
  return onImage("EdsReflectImageProperty", image, nullptr);
}

EDS_EXPORT EdsError EdsSetPropertyEventHandler(EdsBaseRef camera, uint32_t event,
                                               EdsPropertyEventHandler handler, void* context) {
  // The handler travels as void* so that the three handler types can share setHandler; it has to
  // be cast back to its own type before it is called.
  return setHandler("EdsSetPropertyEventHandler", camera, event, reinterpret_cast<void*>(handler),
                    context, kPropertyEventAll);
}

EDS_EXPORT EdsError EdsSetObjectEventHandler(EdsBaseRef camera, uint32_t event,
                                             EdsObjectEventHandler handler, void* context) {
  return setHandler("EdsSetObjectEventHandler", camera, event, reinterpret_cast<void*>(handler),
                    context, kObjectEventAll);
}

EDS_EXPORT EdsError EdsSetCameraStateEventHandler(EdsBaseRef camera, uint32_t event,
                                                  EdsStateEventHandler handler, void* context) {
  return setHandler("EdsSetCameraStateEventHandler", camera, event,
                    reinterpret_cast<void*>(handler), context, kStateEventAll);
}

EDS_EXPORT EdsError EdsCreateEvfImageRef(EdsBaseRef stream, EdsBaseRef* outEvfImage) {
  return guardedCommon("EdsCreateEvfImageRef", [&](CallRecord& c) -> EdsError {
    c.ref(stream);
    if (auto r = c.refusal()) return *r;
    // A handle of any other kind gives null here, as get() casts to the wanted type.
    const auto target = c.get<Stream>(stream);
    if (!target) return kErrInvalidHandle;
    if (!outEvfImage) return kErrInvalidPointer;
    // With a stream at one reference, the hold below makes it two. The client may then release its
    // own, and the stream stays until the image's last release drops the other.
    const auto evf = c.makeEvfImage(target);
    // The image writes into the stream while it lives: one reference is its own.
    c.handles().hold(*evf, *target);
    *outEvfImage = evf.get();
    c.out = c.handles().label(evf.get());
    return kOk;
  });
}
