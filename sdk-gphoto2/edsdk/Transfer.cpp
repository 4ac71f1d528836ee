#include "Transfer.h"

#include <algorithm>
#include <optional>

#include <gphoto2/gphoto2-camera.h>
#include <gphoto2/gphoto2-result.h>

#include "Driver.h"

namespace gp2 {

namespace {

// Lets unique_ptr drop the CameraFile on every return path.
struct FileFree {
  void operator()(CameraFile* f) const { gp_file_unref(f); }
};

int copyOut(CameraFile* file, std::vector<uint8_t>& bytes) {
  const char* data = nullptr;
  unsigned long size = 0;
  const int r = gp_file_get_data_and_size(file, &data, &size);
  // The data belongs to the CameraFile, which the callers release on return, so it is copied. On
  // failure bytes is left unchanged.
  if (r >= GP_OK) bytes.assign(data, data + size);
  return r;
}

// One preview from the driver into bytes, with or without its log.
int askPreview(Device& device, std::vector<uint8_t>& bytes, bool withoutLog) {
  CameraFile* raw = nullptr;
  int r = gp_file_new(&raw);
  if (r < GP_OK) return r;
  std::unique_ptr<CameraFile, FileFree> file(raw);
  {
    std::optional<DriverLogPause> quiet;
    if (withoutLog) quiet.emplace();
    r = gp_camera_capture_preview(device.session, file.get(), lib().context);
  }
  r = driver("gp_camera_capture_preview()", r);
  return r >= GP_OK ? copyOut(file.get(), bytes) : r;
}

}  // namespace

EdsError fetchFile(ItemObject& item, CameraFileType type, std::vector<uint8_t>& bytes) {
  CameraFile* raw = nullptr;
  int r = gp_file_new(&raw);
  if (r < GP_OK) return deviceResult(*item.device, r);
  std::unique_ptr<CameraFile, FileFree> file(raw);
  const char* what = type == GP_FILE_TYPE_PREVIEW ? "preview" : "normal";
  r = driver("gp_camera_file_get(" + item.folder + ", " + item.name + ", " + what + ")",
             gp_camera_file_get(item.device->session, item.folder.c_str(), item.name.c_str(), type,
                                file.get(), lib().context));
  if (r >= GP_OK) r = copyOut(file.get(), bytes);
  return deviceResult(*item.device, r);
}

EdsError fetchPreview(Device& device, std::vector<uint8_t>& bytes) {
  // While frames come the driver's log is not listened to (formatting it took
  // about 40 % of the CPU of a frame). Then the reason for a failure the result
  // code does not tell is in no message, and the frame is asked for once more
  // with it.
  int r = askPreview(device, bytes, !device.previewInDoubt);
  if (r == GP_ERROR && !device.previewInDoubt) r = askPreview(device, bytes, false);
  device.previewInDoubt = r < GP_OK;
  // A body that is busy or has no frame yet (0xA102) skips this frame; the
  // driver has waited up to 3 s for one already.
  if (r == GP_ERROR_CAMERA_BUSY ||
      (r == GP_ERROR && lastDriverMessage().find("(0xa102") != std::string::npos))
    return eds::kErrObjectNotReady;
  return deviceResult(device, r);
}

}  // namespace gp2
