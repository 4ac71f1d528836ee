// One simulated camera: properties, session, commands, shutter, live view and card.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Card.h"
#include "Common.h"
#include "EdsSimTypes.h"
#include "LiveView.h"
#include "Properties.h"
#include "Scenario.h"

namespace edssim {

class ImageLib;
class SimCamera;

// What the camera needs from the library around it: events and delayed work.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void propertyEvent(SimCamera& cam, uint32_t event) = 0;
  virtual void stateEvent(SimCamera& cam, uint32_t event) = 0;
  virtual void objectEvent(SimCamera& cam, uint32_t event, std::shared_ptr<CardNode> node) = 0;
  // Calls completeShot after the delay.
  virtual void shotLater(SimCamera& cam, int delayMs) = 0;
};

class SimCamera : public std::enable_shared_from_this<SimCamera> {
 public:
  SimCamera(int index, CameraConfig config);
  const CameraConfig& config() const { return config_; }
  int index() const { return index_; }
  // Makes the card's files (needs the codecs); once.
  void materialize(const ImageLib& images);

  EdsError deviceInfo(EdsDeviceInfo& out) const;
  EdsError propertySize(uint32_t id, uint32_t& type, uint32_t& size);
  EdsError getProperty(uint32_t id, uint32_t size, void* out);
  EdsError setProperty(uint32_t id, uint32_t size, const void* data, EventSink& sink);
  EdsError propertyDesc(uint32_t id, EdsPropertyDesc& out) const;
  EdsError command(uint32_t command, int32_t param, EventSink& sink);
  EdsError statusCommand(uint32_t command, int32_t param);
  EdsError openSession();
  void closeSession();
  void completeShot(const ImageLib& images, EventSink& sink);
  // A new live-view frame, or the result code why there is none.
  EdsError evfFrame(const ImageLib& images, std::vector<uint8_t>& jpeg, EvfMeta& meta);
  EdsError formatCard(EventSink& sink);
  // A file as a test adds it; raises 0x204.
  EdsError addCardFile(const ImageLib& images, const std::string& name, uint32_t size,
                       EventSink& sink);
  bool liveViewOn() const;
  // Pictures the free space of the card still takes (property 0x40A).
  uint64_t availableShots() const;
  // The battery reports a new level (property 0x08), with a change event.
  void changeBattery(uint32_t level, EventSink& sink);

  bool connected = true;
  bool sessionOpen = false;
  bool capacitySet = false;
  bool uiLocked = false;
  int pendingShots = 0;
  uint64_t frames = 0;
  uint64_t pictures = 0;
  int focusPosition = -12;
  EventHandlers handlers;
  Object* handle = nullptr;
  std::optional<Volume> card;
  PropertyTable props;

 private:
  std::shared_ptr<CardNode> makeFile(const ImageLib& images, const std::string& name, int width,
                                     int height, uint32_t fillerSize);
  std::vector<uint8_t> focusInfo() const;
  EdsError validate(uint32_t id, const Property& p, uint32_t size, const void* data) const;
  void afterWrite(uint32_t id, int32_t old, EventSink& sink);
  void storeShot(std::shared_ptr<CardNode> node, EventSink& sink);
  // A body set to answer busy while it shoots refuses commands and writes until the picture.
  bool busy() const { return config_.busyWhileShooting && pendingShots > 0; }
  EdsError shoot(EventSink& sink);
  std::string nextName(const char* prefix, const char* ext);
  // Draws the scenario's scene picture into into at the given size; false
  // without one (or when it cannot be decoded), into then left alone.
  bool drawScene(const ImageLib& images, Raster& into, int width, int height);

  int index_;
  CameraConfig config_;
  bool materialized_ = false;
  bool justFocus_ = false;
  bool recording_ = false;
  int evfNotReady_ = 0;
  // The last frame of a still scene and what it was rendered for.
  std::vector<uint8_t> stillJpeg_;
  EvfMeta stillMeta_;
  std::vector<int32_t> stillKey_;
  std::shared_ptr<Raster> evfRaster_;  // drawn into frame after frame
  Raster pictureRaster_{0, 0};         // drawn into picture after picture
  struct DecodedScene;                 // the scene, decoded once for both threads
  std::shared_ptr<DecodedScene> scene_;
  int memoryNumber_ = 0;
  static constexpr int kFocusTarget = 0;
};

}  // namespace edssim
