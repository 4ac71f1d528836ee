// The libgphoto2 calls of the fake, with the library's own declarations.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "FakeCamera.h"

using namespace gpfake;

// Answers libgphoto2's C calls from cameras kept in memory. Lists, widgets and files are heap
// objects owned by the caller, while the cameras live in the shared state(), guarded by one
// recursive lock. A Camera handle is given its model and port first; gp_camera_init then ties it
// to the matching state, and the setting, capture and file calls go through onCamera, which
// checks, does the call's work and records the result. A picture taken adds files and queues
// events, which gp_camera_wait_for_event hands out one at a time.
struct _GPContext {
  GPContextErrorFunc errorFunc = nullptr;
  void* data = nullptr;
};
// Pairs of name and value: autodetection fills in model and port, the folder listings a name and
// an empty value.
struct _CameraList {
  std::vector<std::pair<std::string, std::string>> entries;
};
struct _CameraAbilitiesList {
  std::vector<std::string> models;
};
struct _GPPortInfo {
  std::string path;
};
struct _GPPortInfoList {
  std::vector<_GPPortInfo> ports;
};
struct _CameraFile {
  std::vector<uint8_t> bytes;
  int refs = 1;
};
struct _CameraPrivateLibrary {
  std::string model;
  std::string port;
  // Empty until gp_camera_init finds the camera and again after gp_camera_exit; onCamera takes an
  // empty one as not open.
  std::shared_ptr<FakeCameraState> camera;
};

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Both must match exactly, so two bodies of one model are told apart by their ports. The caller
// holds the lock.
std::shared_ptr<FakeCameraState> cameraAt(const std::string& model, const std::string& port) {
  for (const auto& c : state().cameras)
    if (c->model == model && c->port == port) return c;
  return nullptr;
}

// The checks every call about an open camera makes, then its own answer.
template <class Work>
int onCamera(Camera* camera, const std::string& call, const std::string& args, Work&& work) {
  ensureLoaded();
  Lock lock(state().lock);
  // An injected failure is answered before the camera is looked at and without running the work,
  // so a call told to fail takes no picture and changes no setting.
  if (auto failure = injected(call)) return record(call, args, *failure);
  FakeCameraState* c = camera && camera->pl ? camera->pl->camera.get() : nullptr;
  // Open is checked before presence: a handle that was not opened gets bad parameters, while a
  // camera that left the bus during a session gives an I/O error.
  if (!c || !c->open) return record(call, args, GP_ERROR_BAD_PARAMETERS);
  if (!c->present) return record(call, args, GP_ERROR_IO);
  const int result = work(*c);
  // Counted once the work is done, so the result of this call stands even if the camera leaves
  // with it; the next call meets the absence. Calls refused above are not counted.
  countTowardsVanishing(*c, call);
  return record(call, args, result);
}

// Looks at the start only: "RAW + Large Fine JPEG" is true, "Large Fine JPEG" is false.
bool isRaw(const std::string& format) { return format.rfind("RAW", 0) == 0; }

// Stores the file before queueing its event, so the path in an event can be fetched as soon as it
// is read. A RAW is 2048 equal bytes, not a picture.
void addShot(FakeCameraState& c, const std::string& folder, const std::string& name, bool jpeg) {
  FakeFile file;
  file.folder = folder;
  file.name = name;
  file.bytes =
      jpeg ? makeJpeg(c.shot.width, c.shot.height, c.shot.next) : std::vector<uint8_t>(2048, 0x2A);
  c.files.push_back(file);
  // Zeroed first, because strncpy writes no terminator when it cuts a long text; the last byte of
  // each field stays 0.
  CameraFilePath path{};
  std::strncpy(path.folder, folder.c_str(), sizeof path.folder - 1);
  std::strncpy(path.name, name.c_str(), sizeof path.name - 1);
  c.events.push_back(path);
}

// A picture: to the camera's RAM for "Internal RAM", else to the card; RAW
// qualities add a .CR2 (after the JPEG when both are asked for).
void takePicture(FakeCameraState& c) {
  // A body without this setting shoots to the card, and one without imageformat takes a Large Fine
  // JPEG.
  const auto target = c.settings.find("capturetarget");
  const bool ram = target != c.settings.end() && target->second.text == "Internal RAM";
  const auto format = c.settings.find("imageformat");
  const std::string quality = format == c.settings.end() ? "Large Fine JPEG" : format->second.text;
  const bool raw = isRaw(quality);
  // "RAW" alone gives no JPEG, "RAW + Large Fine JPEG" gives both, and a quality that is not RAW
  // gives just the JPEG.
  const bool jpeg = !raw || quality.find("JPEG") != std::string::npos;
  char name[32];
  for (int kind = 0; kind < 2; ++kind) {
    if ((kind == 0 && !jpeg) || (kind == 1 && !raw)) continue;
    const char* ext = kind == 0 ? (ram ? "jpg" : "JPG") : (ram ? "cr2" : "CR2");
    if (ram) {
      // RAM names number files, card names number pictures. For RAW + JPEG, a ramShots of 0 gives
      // capt0000.jpg and capt0001.cr2, while a shot.next of 5 gives IMG_0005.JPG and IMG_0005.CR2.
      std::snprintf(name, sizeof name, "capt%04d.%s", c.ramShots++, ext);
      addShot(c, "/", name, kind == 0);
    } else {
      std::snprintf(name, sizeof name, "IMG_%04d.%s", c.shot.next, ext);
      addShot(c, c.shot.folder, name, kind == 0);
    }
  }
  // Moves on once both files are made, or the pair would not share its number. It moves for RAM
  // pictures too, as it is also the number passed to makeJpeg.
  ++c.shot.next;
}

// The pointer leads into c.files and holds only until that vector changes; null means no such
// file.
FakeFile* findFile(FakeCameraState& c, const char* folder, const char* name) {
  for (auto& f : c.files)
    if (f.folder == folder && f.name == name) return &f;
  return nullptr;
}

// There is no stored folder tree: it is worked out from the storages and the files. "/a/b/c" adds
// itself, "/a/b" and "/a"; the root is left out, and the set drops duplicates and sorts.
std::set<std::string> foldersOf(const FakeCameraState& c) {
  std::set<std::string> all;
  auto addWithParents = [&](std::string path) {
    // Paths must begin with a slash: cutting at the last slash then ends in "/", whose length of 1
    // stops the loop.
    while (path.size() > 1) {
      all.insert(path);
      const size_t slash = path.rfind('/');
      path = slash == 0 ? "/" : path.substr(0, slash);
    }
  };
  for (const auto& s : c.storages) addWithParents(s.basedir);
  for (const auto& f : c.files) addWithParents(f.folder);
  return all;
}

// The prefix ends in a slash, so "/ab" is not taken for a child of "/a". Under "/a", "/a/b" is a
// direct child and "/a/b/c" is not, because a further slash follows the prefix. The root is
// treated apart, as its prefix would otherwise be "//".
bool directChild(const std::string& parent, const std::string& path) {
  const std::string prefix = parent == "/" ? "/" : parent + "/";
  return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
         path.find('/', prefix.size()) == std::string::npos;
}

}  // namespace

extern "C" {

const char* gp_result_as_string(int result) {
  switch (result) {
    case GP_OK:
      return "No error";
    case GP_ERROR_BAD_PARAMETERS:
      return "Bad parameters";
    case GP_ERROR_NOT_SUPPORTED:
      return "Unsupported operation";
    case GP_ERROR_IO:
      return "I/O problem";
    case GP_ERROR_TIMEOUT:
      return "Timeout reading from or writing to the port";
    case GP_ERROR_IO_USB_FIND:
      return "Could not find the requested device on the USB port";
    case GP_ERROR_CAMERA_BUSY:
      return "I/O in progress";
    case GP_ERROR_FILE_NOT_FOUND:
      return "File not found";
    case GP_ERROR_MODEL_NOT_FOUND:
      return "Unknown model";
    default:
      return "Unspecified error";
  }
}

int gp_init_localedir(const char*) { return GP_OK; }

// Ids start at 1 and only grow, so they differ from GP_OK and the id of a removed function cannot
// hit a later one.
int gp_log_add_func(GPLogLevel level, GPLogFunc func, void* data) {
  static int lastId = 0;
  Lock lock(state().lock);
  state().logFunctions.push_back({++lastId, level, func, data});
  return lastId;
}

int gp_log_remove_func(int id) {
  Lock lock(state().lock);
  auto& functions = state().logFunctions;
  const auto found = std::find_if(functions.begin(), functions.end(),
                                  [id](const LogFunction& f) { return f.id == id; });
  if (found == functions.end()) return GP_ERROR_BAD_PARAMETERS;
  functions.erase(found);
  return GP_OK;
}

GPContext* gp_context_new(void) { return new _GPContext; }
void gp_context_unref(GPContext* context) { delete context; }
void gp_context_set_error_func(GPContext* context, GPContextErrorFunc func, void* data) {
  context->errorFunc = func;
  context->data = data;
}

int gp_list_new(CameraList** list) {
  *list = new _CameraList;
  return GP_OK;
}
int gp_list_free(CameraList* list) {
  delete list;
  return GP_OK;
}
int gp_list_count(CameraList* list) { return static_cast<int>(list->entries.size()); }
// The text stays the list's own: the pointer ends with gp_list_free and may end when entries are
// added.
int gp_list_get_name(CameraList* list, int index, const char** name) {
  if (index < 0 || index >= gp_list_count(list)) return GP_ERROR_BAD_PARAMETERS;
  *name = list->entries[static_cast<size_t>(index)].first.c_str();
  return GP_OK;
}
int gp_list_get_value(CameraList* list, int index, const char** value) {
  if (index < 0 || index >= gp_list_count(list)) return GP_ERROR_BAD_PARAMETERS;
  *value = list->entries[static_cast<size_t>(index)].second.c_str();
  return GP_OK;
}

int gp_camera_autodetect(CameraList* list, GPContext*) {
  ensureLoaded();
  Lock lock(state().lock);
  if (auto failure = injected("gp_camera_autodetect"))
    return record("gp_camera_autodetect", "", *failure);
  // A camera off the bus keeps its state but is not listed; this is how a caller notices that it
  // has left.
  for (const auto& c : state().cameras)
    if (c->present) list->entries.emplace_back(c->model, c->port);
  // Success is the number of entries in the list, 0 when there is none, so callers must test for a
  // negative value and not for GP_OK.
  return record("gp_camera_autodetect", "", static_cast<int>(list->entries.size()));
}

int gp_abilities_list_new(CameraAbilitiesList** list) {
  *list = new _CameraAbilitiesList;
  return GP_OK;
}
int gp_abilities_list_free(CameraAbilitiesList* list) {
  delete list;
  return GP_OK;
}
// Lists models whether or not the camera is present, unlike autodetection. Two bodies of one model
// appear twice; the lookup gives the first, which serves both as only the model differs between
// abilities.
int gp_abilities_list_load(CameraAbilitiesList* list, GPContext*) {
  ensureLoaded();
  Lock lock(state().lock);
  for (const auto& c : state().cameras) list->models.push_back(c->model);
  return record("gp_abilities_list_load", "", GP_OK);
}
int gp_abilities_list_lookup_model(CameraAbilitiesList* list, const char* model) {
  const auto found = std::find(list->models.begin(), list->models.end(), model);
  return found == list->models.end() ? GP_ERROR_MODEL_NOT_FOUND
                                     : static_cast<int>(found - list->models.begin());
}
int gp_abilities_list_get_abilities(CameraAbilitiesList* list, int index,
                                    CameraAbilities* abilities) {
  if (index < 0 || index >= static_cast<int>(list->models.size())) return GP_ERROR_BAD_PARAMETERS;
  *abilities = CameraAbilities{};
  std::strncpy(abilities->model, list->models[static_cast<size_t>(index)].c_str(),
               sizeof abilities->model - 1);
  std::strncpy(abilities->library, "ptp2", sizeof abilities->library - 1);
  return GP_OK;
}

int gp_port_info_list_new(GPPortInfoList** list) {
  *list = new _GPPortInfoList;
  return GP_OK;
}
int gp_port_info_list_free(GPPortInfoList* list) {
  delete list;
  return GP_OK;
}
int gp_port_info_list_load(GPPortInfoList* list) {
  ensureLoaded();
  Lock lock(state().lock);
  for (const auto& c : state().cameras) list->ports.push_back({c->port});
  return GP_OK;
}
int gp_port_info_list_lookup_path(GPPortInfoList* list, const char* path) {
  for (size_t i = 0; i < list->ports.size(); ++i)
    if (list->ports[i].path == path) return static_cast<int>(i);
  return GP_ERROR_UNKNOWN_PORT;
}
// GPPortInfo is a pointer type, and this one leads into the list: it must be used before the list
// is loaded again or freed.
int gp_port_info_list_get_info(GPPortInfoList* list, int n, GPPortInfo* info) {
  if (n < 0 || n >= static_cast<int>(list->ports.size())) return GP_ERROR_BAD_PARAMETERS;
  *info = &list->ports[static_cast<size_t>(n)];
  return GP_OK;
}

int gp_camera_new(Camera** camera) {
  *camera = new Camera{};
  (*camera)->pl = new _CameraPrivateLibrary;
  return GP_OK;
}
// Only the model is kept from the abilities; gp_camera_init needs it, together with the port, to
// find the camera.
int gp_camera_set_abilities(Camera* camera, CameraAbilities abilities) {
  camera->pl->model = abilities.model;
  return GP_OK;
}
// The path is copied, so the port list may be freed before gp_camera_init.
int gp_camera_set_port_info(Camera* camera, GPPortInfo info) {
  camera->pl->port = info->path;
  return GP_OK;
}
int gp_camera_init(Camera* camera, GPContext*) {
  ensureLoaded();
  Lock lock(state().lock);
  const std::string args = camera->pl->model + ", " + camera->pl->port;
  if (auto failure = injected("gp_camera_init")) return record("gp_camera_init", args, *failure);
  auto c = cameraAt(camera->pl->model, camera->pl->port);
  // An unknown pair of model and port and a camera that left the bus get the same answer.
  if (!c || !c->present) return record("gp_camera_init", args, GP_ERROR_IO_USB_FIND);
  c->open = true;
  // Filled again at each opening, so a reopened camera reports its property changes once more.
  c->changesPending = c->changesAtOpen;
  camera->pl->camera = c;
  return record("gp_camera_init", args, GP_OK);
}
int gp_camera_exit(Camera* camera, GPContext*) {
  Lock lock(state().lock);
  // A handle that was not initialised, or is already closed, has no camera here and still gets
  // GP_OK.
  if (camera->pl->camera) camera->pl->camera->open = false;
  camera->pl->camera.reset();
  return record("gp_camera_exit", camera->pl->port, GP_OK);
}
// Also closes the camera, so a handle dropped without gp_camera_exit does not leave it open. No
// references are counted: one call ends the handle.
int gp_camera_unref(Camera* camera) {
  {
    Lock lock(state().lock);
    if (camera->pl->camera) camera->pl->camera->open = false;
  }
  delete camera->pl;
  delete camera;
  return GP_OK;
}

// Gives a copy of the setting. Changes to the widget reach the camera only through
// gp_camera_set_single_config, and the caller frees the copy with gp_widget_free.
int gp_camera_get_single_config(Camera* camera, const char* name, CameraWidget** widget,
                                GPContext*) {
  return onCamera(camera, "gp_camera_get_single_config", name, [&](FakeCameraState& c) {
    const auto found = c.settings.find(name);
    if (found == c.settings.end()) return GP_ERROR_BAD_PARAMETERS;
    *widget = new _CameraWidget(found->second);
    return GP_OK;
  });
}

int gp_camera_set_single_config(Camera* camera, const char* name, CameraWidget* widget,
                                GPContext*) {
  // Made before the checks, so a refused call is recorded with the value it asked for.
  const std::string value = widget->type == GP_WIDGET_TOGGLE || widget->type == GP_WIDGET_DATE
                                ? std::to_string(widget->number)
                                : widget->text;
  return onCamera(camera, "gp_camera_set_single_config", std::string(name) + "=" + value,
                  [&](FakeCameraState& c) {
                    const auto found = c.settings.find(name);
                    if (found == c.settings.end()) return GP_ERROR_BAD_PARAMETERS;
                    _CameraWidget& setting = found->second;
                    // The refusals all come before the first assignment, so a refused value leaves
                    // the setting as it was.
                    if (setting.readOnly) return GP_ERROR_NOT_SUPPORTED;
                    const auto& choices = setting.choices;
                    // Only radio and menu settings that list choices are held to them; other
                    // settings take the text as given.
                    if ((setting.type == GP_WIDGET_RADIO || setting.type == GP_WIDGET_MENU) &&
                        !choices.empty() &&
                        std::find(choices.begin(), choices.end(), widget->text) == choices.end())
                      return GP_ERROR_BAD_PARAMETERS;
                    setting.text = widget->text;
                    setting.number = widget->number;
                    setting.real = widget->real;
                    // Actions, not states: the driver reads them back as it always does.
                    if (setting.name == "eosremoterelease") {
                      // Only these texts take a picture. At most one of them can match, so one
                      // call takes one picture.
                      for (const char* full : {"Press Full", "Press 2", "Press 3", "Immediate"})
                        if (setting.text == full) takePicture(c);
                      setting.text = "None";
                    }
                    if (setting.name == "eoszoom") setting.text = "0";
                    if (setting.name == "eoszoomposition") setting.text = "0,0";
                    return GP_OK;
                  });
}

int gp_widget_get_type(CameraWidget* widget, CameraWidgetType* type) {
  *type = widget->type;
  return GP_OK;
}
// The widget's type decides what value must point to: an int for toggles and dates, a float for
// ranges, a const char* otherwise. That text belongs to the widget and holds until it is set or
// freed.
int gp_widget_get_value(CameraWidget* widget, void* value) {
  switch (widget->type) {
    case GP_WIDGET_TOGGLE:
    case GP_WIDGET_DATE:
      *static_cast<int*>(value) = widget->number;
      break;
    case GP_WIDGET_RANGE:
      *static_cast<float*>(value) = widget->real;
      break;
    default:
      *static_cast<const char**>(value) = widget->text.c_str();
  }
  return GP_OK;
}
// For text, value is the string itself and not a pointer to it, unlike in gp_widget_get_value;
// numbers are passed by address in both.
int gp_widget_set_value(CameraWidget* widget, const void* value) {
  switch (widget->type) {
    case GP_WIDGET_TOGGLE:
    case GP_WIDGET_DATE:
      widget->number = *static_cast<const int*>(value);
      break;
    case GP_WIDGET_RANGE:
      widget->real = *static_cast<const float*>(value);
      break;
    default:
      widget->text = static_cast<const char*>(value);
  }
  return GP_OK;
}
int gp_widget_count_choices(CameraWidget* widget) {
  return static_cast<int>(widget->choices.size());
}
int gp_widget_get_choice(CameraWidget* widget, int n, const char** choice) {
  if (n < 0 || n >= gp_widget_count_choices(widget)) return GP_ERROR_BAD_PARAMETERS;
  *choice = widget->choices[static_cast<size_t>(n)].c_str();
  return GP_OK;
}
int gp_widget_get_readonly(CameraWidget* widget, int* readonly) {
  *readonly = widget->readOnly;
  return GP_OK;
}
int gp_widget_free(CameraWidget* widget) {
  delete widget;
  return GP_OK;
}

// Returns no path: the caller learns of the new files from the events that
// gp_camera_wait_for_event delivers.
int gp_camera_trigger_capture(Camera* camera, GPContext*) {
  return onCamera(camera, "gp_camera_trigger_capture", "", [&](FakeCameraState& c) {
    takePicture(c);
    return GP_OK;
  });
}

int gp_file_new(CameraFile** file) {
  *file = new _CameraFile;
  return GP_OK;
}
// gp_file_new gives the caller the first reference, so a single unref deletes a new file.
int gp_file_unref(CameraFile* file) {
  if (--file->refs == 0) delete file;
  return GP_OK;
}
// Nothing is copied: the pointer holds until the file's bytes are replaced or the file is deleted.
int gp_file_get_data_and_size(CameraFile* file, const char** data, unsigned long* size) {
  *data = reinterpret_cast<const char*>(file->bytes.data());
  *size = file->bytes.size();
  return GP_OK;
}

int gp_camera_capture_preview(Camera* camera, CameraFile* file, GPContext*) {
  return onCamera(camera, "gp_camera_capture_preview", "", [&](FakeCameraState& c) {
    // One counter for all cameras, guarded by the lock onCamera holds, so each frame is made with
    // a new number.
    static int frame = 0;
    file->bytes = makeJpeg(c.previewWidth, c.previewHeight, ++frame);
    return GP_OK;
  });
}

// Events are not recorded while nothing happens (the library asks all the time),
// except a wait asked for: the real driver sleeps it away with nothing to do.
int gp_camera_wait_for_event(Camera* camera, int timeoutMs, CameraEventType* type, void** data,
                             GPContext*) {
  // The checks of onCamera are repeated here, since onCamera records each call and would record
  // the quiet polls too. The type and data are set before the first return, so a failed call
  // leaves a timeout with null data.
  ensureLoaded();
  Lock lock(state().lock);
  *type = GP_EVENT_TIMEOUT;
  *data = nullptr;
  FakeCameraState* c = camera && camera->pl ? camera->pl->camera.get() : nullptr;
  if (auto failure = injected("gp_camera_wait_for_event"))
    return record("gp_camera_wait_for_event", "", *failure);
  if (!c || !c->open) return GP_ERROR_BAD_PARAMETERS;
  if (!c->present) return record("gp_camera_wait_for_event", "", GP_ERROR_IO);
  // Property changes left from the opening go before queued pictures: with 2 pending, the first
  // two calls give changes and the third gives the first file.
  if (c->changesPending > 0) {
    --c->changesPending;
    *type = GP_EVENT_UNKNOWN;
    *data = strdup("PTP Property d103 changed");
    return record("gp_camera_wait_for_event", "PTP Property d103 changed", GP_OK);
  }
  // Returns at once even for a long timeout: 200 is only recorded as "waited 200 ms", and a
  // timeout of 0 leaves no record.
  if (c->events.empty())
    return timeoutMs > 0 ? record("gp_camera_wait_for_event",
                                  "waited " + std::to_string(timeoutMs) + " ms", GP_OK)
                         : GP_OK;
  // From malloc, like the strdup text above, because event data passes to the caller, who releases
  // it with free().
  auto* path = static_cast<CameraFilePath*>(std::malloc(sizeof(CameraFilePath)));
  *path = c->events.front();
  c->events.pop_front();
  *type = GP_EVENT_FILE_ADDED;
  *data = path;
  // Only delivered files are counted here, as changes and timeouts have returned by now. The path
  // is already copied out, so the caller gets it even if the camera leaves with this call.
  countTowardsVanishing(*c, "gp_camera_wait_for_event");
  return record("gp_camera_wait_for_event", std::string(path->folder) + "/" + path->name, GP_OK);
}

int gp_camera_file_get(Camera* camera, const char* folder, const char* name, CameraFileType type,
                       CameraFile* file, GPContext*) {
  const std::string args =
      std::string(folder) + ", " + name + (type == GP_FILE_TYPE_PREVIEW ? ", preview" : "");
  return onCamera(camera, "gp_camera_file_get", args, [&](FakeCameraState& c) {
    FakeFile* f = findFile(c, folder, name);
    // Comes before the checks of the type, so a missing file is reported as missing whatever was
    // asked for.
    if (!f) return GP_ERROR_FILE_NOT_FOUND;
    if (type == GP_FILE_TYPE_NORMAL) {
      file->bytes = f->bytes;
      return GP_OK;
    }
    if (type != GP_FILE_TYPE_PREVIEW) return GP_ERROR_NOT_SUPPORTED;
    const std::string n = name;
    // The last four characters, as in ".CR2" for "IMG_0001.CR2"; a name of four or fewer has no
    // extension and so no preview.
    const std::string ext = n.size() > 4 ? n.substr(n.size() - 4) : "";
    if (ext != ".JPG" && ext != ".jpg" && ext != ".CR2" && ext != ".cr2")
      return GP_ERROR_NOT_SUPPORTED;
    // The same small JPEG for every picture, RAW or not; it is not made from the file's own bytes.
    file->bytes = makeJpeg(160, 106, 7);
    return GP_OK;
  });
}

int gp_camera_file_get_info(Camera* camera, const char* folder, const char* name,
                            CameraFileInfo* info, GPContext*) {
  return onCamera(camera, "gp_camera_file_get_info", std::string(folder) + ", " + name,
                  [&](FakeCameraState& c) {
                    FakeFile* f = findFile(c, folder, name);
                    if (!f) return GP_ERROR_FILE_NOT_FOUND;
                    *info = CameraFileInfo{};
                    // The mask tells the caller which members hold values; the rest of the zeroed
                    // struct is not announced.
                    info->file.fields = static_cast<CameraFileInfoFields>(
                        GP_FILE_INFO_SIZE | GP_FILE_INFO_MTIME | GP_FILE_INFO_PERMISSIONS);
                    info->file.size = f->bytes.size();
                    info->file.mtime = f->mtime;
                    // Follows the same flag that gp_camera_file_delete tests, so the permission
                    // shown and the outcome of a delete agree.
                    info->file.permissions = static_cast<CameraFilePermissions>(
                        GP_FILE_PERM_READ | (f->deletable ? GP_FILE_PERM_DELETE : 0));
                    return GP_OK;
                  });
}

int gp_camera_file_delete(Camera* camera, const char* folder, const char* name, GPContext*) {
  return onCamera(camera, "gp_camera_file_delete", std::string(folder) + ", " + name,
                  [&](FakeCameraState& c) {
                    FakeFile* f = findFile(c, folder, name);
                    if (!f) return GP_ERROR_FILE_NOT_FOUND;
                    if (!f->deletable) return GP_ERROR_CAMERA_ERROR;
                    // f points into this vector, so the difference is its index; f must not be
                    // used after the erase.
                    c.files.erase(c.files.begin() + (f - c.files.data()));
                    return GP_OK;
                  });
}

// Compares the folder exactly, without subfolders. An unknown folder gives an empty list and
// GP_OK, not an error.
int gp_camera_folder_list_files(Camera* camera, const char* folder, CameraList* list, GPContext*) {
  return onCamera(camera, "gp_camera_folder_list_files", folder, [&](FakeCameraState& c) {
    for (const auto& f : c.files)
      if (f.folder == folder) list->entries.emplace_back(f.name, "");
    return GP_OK;
  });
}

int gp_camera_folder_list_folders(Camera* camera, const char* folder, CameraList* list,
                                  GPContext*) {
  return onCamera(camera, "gp_camera_folder_list_folders", folder, [&](FakeCameraState& c) {
    // Adds the last part of each path only: "/a/b" listed under "/a" becomes "b". The set's order
    // makes the listing sorted.
    for (const auto& path : foldersOf(c))
      if (directChild(folder, path))
        list->entries.emplace_back(path.substr(path.rfind('/') + 1), "");
    return GP_OK;
  });
}

int gp_camera_get_storageinfo(Camera* camera, CameraStorageInformation** infos, int* count,
                              GPContext*) {
  // The array comes from calloc and passes to the caller, who releases it with free(). Without
  // storages one element is still allocated, as calloc may return null for none, and count says 0.
  // The zeroed memory also ends the texts copied below.
  return onCamera(camera, "gp_camera_get_storageinfo", "", [&](FakeCameraState& c) {
    *count = static_cast<int>(c.storages.size());
    *infos = static_cast<CameraStorageInformation*>(
        std::calloc(c.storages.size() ? c.storages.size() : 1, sizeof(CameraStorageInformation)));
    for (size_t i = 0; i < c.storages.size(); ++i) {
      CameraStorageInformation& s = (*infos)[i];
      s.fields = static_cast<CameraStorageInfoFields>(
          GP_STORAGEINFO_BASE | GP_STORAGEINFO_LABEL | GP_STORAGEINFO_MAXCAPACITY |
          GP_STORAGEINFO_FREESPACEKBYTES | GP_STORAGEINFO_ACCESS);
      std::strncpy(s.basedir, c.storages[i].basedir.c_str(), sizeof s.basedir - 1);
      std::strncpy(s.label, c.storages[i].label.c_str(), sizeof s.label - 1);
      s.capacitykbytes = c.storages[i].capacityKB;
      s.freekbytes = c.storages[i].freeKB;
      s.access = GP_STORAGEINFO_AC_READWRITE;
    }
    return GP_OK;
  });
}

}  // extern "C"
