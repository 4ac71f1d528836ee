// The objects behind the handles: camera lists, cameras, volumes, directory
// items (card entries and pictures just taken), images and live-view images.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Common.h"
#include "Device.h"

namespace gp2 {

struct ListObject final : Object {
  ListObject() : Object(Kind::List) {}
  std::vector<std::shared_ptr<Device>> devices;
};

struct CameraObject final : Object {
  explicit CameraObject(std::shared_ptr<Device> d) : Object(Kind::Camera), device(std::move(d)) {}
  std::shared_ptr<Device> device;
};

struct VolumeObject final : Object {
  VolumeObject(std::shared_ptr<Device> d, std::string base)
      : Object(Kind::Volume), device(std::move(d)), basedir(std::move(base)) {}
  std::shared_ptr<Device> device;
  std::string basedir;  // the storage's folder ("/" for a single one)
};

// A folder or a file of the camera, by its folder and name in libgphoto2's tree.
struct ItemObject final : Object {
  ItemObject(std::shared_ptr<Device> d, std::string parentFolder, std::string fileName, bool folder)
      : Object(folder ? Kind::Folder : Kind::Item),
        device(std::move(d)),
        folder(std::move(parentFolder)),
        name(std::move(fileName)),
        isFolder(folder) {}
  std::string path() const { return folder == "/" ? "/" + name : folder + "/" + name; }
  std::shared_ptr<Device> device;
  std::string folder;
  std::string name;
  bool isFolder;
  bool inCameraMemory = false;  // a picture taken to the computer, gone once completed
  bool sizeKnown = false;
  uint64_t size = 0;
  uint32_t dateTime = 0;
  bool deletable = true;
  std::string volumeBase;  // the folder of the storage it is on
};

struct ImageObject final : Object {
  ImageObject() : Object(Kind::Image) {}
  std::vector<uint8_t> bytes;
  bool raw = false;
  int width = 0;
  int height = 0;
  int32_t whiteBalance = 0;          // 0x106 of a RAW picture: 0 as shot
  uint32_t colorTemperature = 5200;  // 0x107
};

struct EvfObject final : Object {
  explicit EvfObject(std::shared_ptr<Stream> s) : Object(Kind::Evf), stream(std::move(s)) {}
  std::shared_ptr<Stream> stream;  // its handle held (Handles::hold) until the image goes
  int width = 0;
  int height = 0;
  uint32_t zoom = 1;
};

}  // namespace gp2
