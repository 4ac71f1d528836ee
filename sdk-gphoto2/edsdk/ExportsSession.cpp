// Exports: device information, sessions, commands and the event handlers.
#include <cstring>

#include "Call.h"
#include "Commands.h"
#include "Journal.h"
#include "Session.h"

using namespace gp2;
using namespace eds;

namespace {

// Cuts a text to fit the fixed field: at most 255 bytes are copied, so a name of 300 bytes keeps
// its first 255.
void copyText(char (&to)[256], const std::string& from) {
  std::strncpy(to, from.c_str(), sizeof to - 1);
  // strncpy writes no terminator when the source fills its limit, so the last byte is set here.
  to[sizeof to - 1] = '\0';
}

// A command of a camera with an open session.
EdsError onSession(const char* name, EdsBaseRef camera, uint32_t command, int32_t param,
                   EdsError (*send)(Device&, uint32_t, int32_t)) {
  return guarded(name, [&](Call& c) -> EdsError {
    // The arguments are noted before the refusal check, so they are already on the call when it is
    // turned down.
    c.ref(camera).hex(command).dec(param);
    if (auto r = c.refusal()) return *r;
    std::shared_ptr<Device> device;
    // The last argument is true here and in EdsSetCapacity, which need an open session;
    // EdsGetDeviceInfo and EdsOpenSession pass false.
    if (EdsError r = c.device(camera, device, true)) return r;
    return send(*device, command, param);
  });
}

}  // namespace

EDS_EXPORT EdsError EdsGetDeviceInfo(EdsBaseRef camera, EdsDeviceInfo* outInfo) {
  return guarded("EdsGetDeviceInfo", [&](Call& c) -> EdsError {
    c.ref(camera);
    if (auto r = c.refusal()) return *r;
    // Tested before the camera is looked up, so a null pointer is the error returned even when the
    // handle is bad as well.
    if (!outInfo) return kErrInvalidPointer;
    std::shared_ptr<Device> device;
    if (EdsError r = c.device(camera, device, false)) return r;
    *outInfo = EdsDeviceInfo{};
    // Both texts pass through copyText and may arrive shortened; the text set in c.out below uses
    // the full strings.
    copyText(outInfo->portName, device->port);
    copyText(outInfo->description, device->model);
    outInfo->subType = device->newerProtocol ? 1 : 0;
    c.out = quoted(device->model.c_str()) + ", " + quoted(device->port.c_str()) + ", " +
            std::to_string(outInfo->subType);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsOpenSession(EdsBaseRef camera) {
  return guarded("EdsOpenSession", [&](Call& c) -> EdsError {
    c.ref(camera);
    if (auto r = c.refusal()) return *r;
    std::shared_ptr<Device> device;
    if (EdsError r = c.device(camera, device, false)) return r;
    return openSession(*device);
  });
}

EDS_EXPORT EdsError EdsCloseSession(EdsBaseRef camera) {
  return guarded("EdsCloseSession", [&](Call& c) -> EdsError {
    c.ref(camera);
    if (auto r = c.refusal()) return *r;
    // The object is taken straight from its handle, not through c.device, so that the connection
    // is not tested before the session is closed.
    auto object = c.get<CameraObject>(camera);
    if (!object) return kErrInvalidHandle;
    closeSession(*object->device);
    // The session is closed first and the connection looked at afterwards: a camera that has gone
    // still has its session ended, and the client then learns of the loss.
    return object->device->connected ? kOk : kErrDisconnected;
  });
}

EDS_EXPORT EdsError EdsSendCommand(EdsBaseRef camera, uint32_t command, int32_t param) {
  return onSession("EdsSendCommand", camera, command, param, sendCommand);
}

EDS_EXPORT EdsError EdsSendStatusCommand(EdsBaseRef camera, uint32_t status, int32_t param) {
  return onSession("EdsSendStatusCommand", camera, status, param, sendStatusCommand);
}

// The computer takes every picture of a newer-protocol body; nothing to tell libgphoto2.
EDS_EXPORT EdsError EdsSetCapacity(EdsBaseRef camera, EdsCapacity capacity) {
  return guarded("EdsSetCapacity", [&](Call& c) -> EdsError {
    // The structure has no handle or single number to note, so its three fields are written out as
    // one braced group.
    c.ref(camera).raw("{" + hex32(static_cast<uint32_t>(capacity.freeClusters)) + ", " +
                      std::to_string(capacity.bytesPerSector) + ", " +
                      std::to_string(capacity.reset) + "}");
    if (auto r = c.refusal()) return *r;
    std::shared_ptr<Device> device;
    if (EdsError r = c.device(camera, device, true)) return r;
    // Just the fact that a capacity was given is stored on the device; the cluster and sector
    // numbers go no further than the call's text.
    device->capacitySet = true;
    return kOk;
  });
}

// libgphoto2 has no hot-plug notice; the handler is kept but never called.
EDS_EXPORT EdsError EdsSetCameraAddedHandler(EdsCameraAddedHandler handler, void* context) {
  return guarded("EdsSetCameraAddedHandler", [&](Call& c) -> EdsError {
    // Notes whether each pointer is set, not its address, which would differ from run to run.
    c.raw(handler ? "fn" : "null").raw(context ? "ctx" : "null");
    if (auto r = c.refusal()) return *r;
    return kOk;
  });
}
