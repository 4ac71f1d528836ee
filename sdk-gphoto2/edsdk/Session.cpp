/*
 * Finds cameras and opens or closes the libgphoto2 session kept in a Device. Detection only
 * records model and port; opening looks both up in the driver's abilities and port lists, sets
 * them on a new Camera and initialises it. Those two lists are shared by all sessions, loaded at
 * the first open and kept until forgetDriverLists frees them. A non-null device.session marks a
 * device as open, so repeated opens and closes do nothing.
 */
#include "Session.h"

#include <cstdlib>
#include <string>

#include <gphoto2/gphoto2-abilities-list.h>
#include <gphoto2/gphoto2-camera.h>
#include <gphoto2/gphoto2-list.h>
#include <gphoto2/gphoto2-port-info-list.h>
#include <gphoto2/gphoto2-result.h>

#include "Config.h"
#include "Driver.h"
#include "DriverEnvironment.h"
#include "Errors.h"
#include "Library.h"
#include "ModelProtocol.h"
#include "Properties.h"

namespace gp2 {

namespace {

CameraAbilitiesList* abilitiesList = nullptr;
GPPortInfoList* portList = nullptr;

int loadDriverLists() {
  GPContext* context = lib().context;
  if (!abilitiesList) {
    int r = driver("gp_abilities_list_new()", gp_abilities_list_new(&abilitiesList));
    if (r >= GP_OK)
      r = driver("gp_abilities_list_load()", gp_abilities_list_load(abilitiesList, context));
    if (r < GP_OK) return r;
  }
  if (!portList) {
    int r = driver("gp_port_info_list_new()", gp_port_info_list_new(&portList));
    if (r >= GP_OK) r = driver("gp_port_info_list_load()", gp_port_info_list_load(portList));
    if (r < GP_OK) return r;
  }
  return GP_OK;
}

// Sets the protocol from the model name, which choiceTableFor needs to pick between the tables of
// the two protocols.
void addDevice(std::vector<std::shared_ptr<Device>>& found, const std::string& model,
               const std::string& port) {
  auto device = lib().deviceAt(model, port);
  device->newerProtocol = speaksNewerProtocol(model);
  device->connected = true;
  found.push_back(device);
}

// "MODEL@PORT" of EDSDK_GP2_CAMERA, split at its last "@".
void addNamedCamera(std::vector<std::shared_ptr<Device>>& found) {
  const char* named = std::getenv("EDSDK_GP2_CAMERA");
  if (!named) return;
  const std::string text = named;
  const size_t at = text.rfind('@');
  // Without an "@", or with nothing before or after it, the variable is ignored. "Directory
  // Browse@disk:/some/folder" has its "@" at 16, giving the model from characters 0 to 15 and the
  // port from 17 on.
  if (at == std::string::npos || at == 0 || at + 1 == text.size()) return;
  addDevice(found, text.substr(0, at), text.substr(at + 1));
}

int applyAbilities(Camera* camera, const std::string& model) {
  const int index = driver("gp_abilities_list_lookup_model(\"" + model + "\")",
                           gp_abilities_list_lookup_model(abilitiesList, model.c_str()));
  // The lookup returns either an index into the list or a negative error code, which goes back to
  // openSession as it is.
  if (index < GP_OK) return index;
  CameraAbilities abilities{};
  int r = gp_abilities_list_get_abilities(abilitiesList, index, &abilities);
  if (r >= GP_OK)
    r = driver("gp_camera_set_abilities()", gp_camera_set_abilities(camera, abilities));
  return r;
}

int applyPort(Camera* camera, const std::string& port) {
  const int index = driver("gp_port_info_list_lookup_path(\"" + port + "\")",
                           gp_port_info_list_lookup_path(portList, port.c_str()));
  if (index < GP_OK) return index;
  GPPortInfo info = nullptr;
  int r = gp_port_info_list_get_info(portList, index, &info);
  if (r >= GP_OK) r = driver("gp_camera_set_port_info()", gp_camera_set_port_info(camera, info));
  return r;
}

// The capture target the body has now: "Internal RAM" sends pictures to the computer.
bool savesToComputer(Device& device) {
  WidgetPtr widget;
  return readSetting(device, "capturetarget", widget) >= GP_OK &&
         valueText(widget.get()) == std::string("Internal RAM");
}

}  // namespace

// The autodetect result is a camera count or a negative error, so after an error the loop runs
// zero times. The named camera is still added then, though the error is returned.
EdsError detectCameras(std::vector<std::shared_ptr<Device>>& found) {
  CameraList* list = nullptr;
  int r = driver("gp_list_new()", gp_list_new(&list));
  if (r < GP_OK) return fromDriver(r);
  r = driver("gp_camera_autodetect()", gp_camera_autodetect(list, lib().context));
  for (int i = 0; i < r; ++i) {
    const char* model = nullptr;
    const char* port = nullptr;
    if (gp_list_get_name(list, i, &model) >= GP_OK && gp_list_get_value(list, i, &port) >= GP_OK &&
        model && port)
      addDevice(found, model, port);
  }
  gp_list_free(list);
  addNamedCamera(found);
  return r < GP_OK ? fromDriver(r) : eds::kOk;
}

EdsError openSession(Device& device) {
  if (device.session) return eds::kOk;
  int r = loadDriverLists();
  Camera* camera = nullptr;
  if (r >= GP_OK) r = driver("gp_camera_new()", gp_camera_new(&camera));
  if (r >= GP_OK) r = applyAbilities(camera, device.model);
  if (r >= GP_OK) r = applyPort(camera, device.port);
  // Model and port must be set before this call, as libgphoto2 would otherwise choose a camera by
  // its own detection.
  if (r >= GP_OK)
    r = driver("gp_camera_init(" + device.port + ")", gp_camera_init(camera, lib().context));
  if (r < GP_OK) {
    // The session is assigned only after a successful init, so on failure the half-prepared camera
    // is released here and the device stays closed.
    if (camera) gp_camera_unref(camera);
    return deviceResult(device, r);
  }
  device.session = camera;
  // Reads a setting through the device, so the session must already be set. An unreadable capture
  // target counts as 1, like any value but "Internal RAM".
  device.saveTo = savesToComputer(device) ? 2 : 1;
  device.capacitySet = false;
  device.evfMode = 0;
  device.evfOutput = 0;
  device.picturesExpected = 0;
  // Makes the first fetchPreview listen to the driver's log; a frame that succeeds clears it.
  device.previewInDoubt = true;
  device.evfZoom = 1;
  device.evfZoomPosition[0] = device.evfZoomPosition[1] = 0;
  device.halfPressed = device.fullPressed = false;
  auditChoiceTables(device);
  restoreDriverSettings();  // the driver stored its capture target at init
  return eds::kOk;
}

void closeSession(Device& device) {
  if (!device.session) return;
  driver("gp_camera_exit(" + device.port + ")", gp_camera_exit(device.session, lib().context));
  gp_camera_unref(device.session);
  device.session = nullptr;
  restoreDriverSettings();
}

void forgetDriverLists() {
  if (abilitiesList) gp_abilities_list_free(abilitiesList);
  if (portList) gp_port_info_list_free(portList);
  // Null again, so that a later openSession loads fresh lists.
  abilitiesList = nullptr;
  portList = nullptr;
}

}  // namespace gp2
