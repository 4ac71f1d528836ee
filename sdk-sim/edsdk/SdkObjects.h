// The kinds of handle the client holds, each tied to what it refers to.
#pragma once

#include <memory>
#include <vector>

#include "Camera.h"
#include "Card.h"
#include "Common.h"
#include "LiveView.h"
#include "Pictures.h"
#include "Raster.h"

namespace edssim {

// Holds shared pointers to the cameras, so a list the client still has keeps its cameras alive
// after Sim::cameras is replaced.
struct CameraListObject : Object {
  CameraListObject() : Object(Kind::List) {}
  std::vector<std::shared_ptr<SimCamera>> cameras;
};

struct CameraObject : Object {
  explicit CameraObject(std::shared_ptr<SimCamera> c) : Object(Kind::Camera), cam(std::move(c)) {}
  // The camera knows its handle by plain pointer. It is cleared only when it still names this
  // object, so that a newer handle of the same camera is not forgotten.
  ~CameraObject() override {
    if (cam->handle == this) cam->handle = nullptr;
  }
  std::shared_ptr<SimCamera> cam;
};

struct VolumeObject : Object {
  explicit VolumeObject(std::shared_ptr<SimCamera> c) : Object(Kind::Volume), cam(std::move(c)) {}
  ~VolumeObject() override {
    // The card is tested first, since a camera may have none when this handle goes away.
    if (cam->card && cam->card->handle == this) cam->card->handle = nullptr;
  }
  std::shared_ptr<SimCamera> cam;
};

struct ItemObject : Object {
  // The base is initialised before the members, so n is read for its kind before it is moved into
  // node.
  ItemObject(std::shared_ptr<SimCamera> c, std::shared_ptr<CardNode> n)
      : Object(n->folder ? Kind::Folder : Kind::Item), cam(std::move(c)), node(std::move(n)) {}
  ~ItemObject() override {
    if (node->handle == this) node->handle = nullptr;
  }
  std::shared_ptr<SimCamera> cam;
  std::shared_ptr<CardNode> node;
};

struct ImageObject : Object {
  ImageObject() : Object(Kind::Image) {}
  bool raw = false;
  RawImage rawImage;              // raw pictures
  Raster picture{1, 1};           // JPEG pictures
  int32_t wb = 0, kelvin = 5200;  // development settings of a RAW picture
  std::shared_ptr<Stream> source;
};

struct EvfObject : Object {
  // Sharing the stream keeps it alive for as long as the live-view image exists.
  explicit EvfObject(std::shared_ptr<Stream> s) : Object(Kind::Evf), stream(std::move(s)) {}
  std::shared_ptr<Stream> stream;
  bool downloaded = false;
  EvfMeta meta;
};

}  // namespace edssim
