/*
 * Keeps the state of one simulated camera and answers property, command, live-view and card
 * requests from it. A shutter release only counts a pending shot and asks the EventSink for a
 * delayed completion; completeShot() later renders the files, stores them on the card or in memory
 * and raises their events. Stills and live-view frames both draw on the property table and
 * focusPosition, so a property write or lens move shows in the next picture. The methods take no
 * lock of their own.
 */
#include "Camera.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>

#include "ImageLib.h"
#include "Pictures.h"

namespace edssim {

using namespace eds;

namespace {

// Only s is upper-cased, so ext must be given in capitals: "a.jpg" matches ".JPG", but nothing
// matches an ext with small letters.
bool endsWith(const std::string& s, const char* ext) {
  const size_t n = std::strlen(ext);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(s[s.size() - n + i])) != ext[i]) return false;
  return true;
}

uint32_t now() { return static_cast<uint32_t>(std::time(nullptr)); }

// Works depth first: the folder joins its parent, its subfolders are filled, then its own files
// are made by the callback, which keeps this function free of camera settings.
void addFolder(const ImageLib& images, Volume& v, CardNode& parent, const FolderConfig& f,
               const std::function<std::shared_ptr<CardNode>(const FileConfig&)>& file) {
  auto node = std::make_shared<CardNode>();
  node->name = f.name;
  node->folder = true;
  node->time = now();
  v.add(parent, node);
  for (const auto& sub : f.folders) addFolder(images, v, *node, sub, file);
  for (const auto& fc : f.files) v.add(*node, file(fc));
}

// Nodes are shared, so a holder may outlive the tree. Each is marked removed and loses its raw
// parent pointer, which would otherwise dangle. Children are visited before the vector is cleared,
// since clearing may destroy them.
void detachAll(CardNode& node) {
  for (auto& c : node.children) detachAll(*c);
  node.children.clear();
  node.removed = true;
  node.parent = nullptr;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here. props
// stands before config_ there, so it reads config before the move empties it; moving props below
// config_ would break that. The body uses config_ for the same reason.
SimCamera::SimCamera(int index, CameraConfig config)
    : props(cameraProperties(config)), index_(index), config_(std::move(config)) {
  if (config_.card.present) {
    card.emplace();
    card->label = config_.card.label;
    card->capacity = config_.card.capacity;
  }
}

void SimCamera::materialize(const ImageLib& images) {
  // Without a card the flag stays unset and nothing is made. With one it is set before the files
  // are built, so a second call adds no duplicates.
  if (materialized_ || !card) return;
  materialized_ = true;
  for (const auto& f : config_.card.folders)
    addFolder(images, *card, *card->root, f, [&](const FileConfig& fc) {
      // Width and height count only for .CR2 and .JPG names, the size only for other names.
      auto node = makeFile(images, fc.name, fc.width, fc.height, fc.size);
      node->attributes = fc.attributes;
      return node;
    });
}

// The extension picks the content: .CR2 and .JPG are rendered with the settings in force now,
// other names get filler bytes. The node is not yet on the card; the caller adds it.
std::shared_ptr<CardNode> SimCamera::makeFile(const ImageLib& images, const std::string& name,
                                              int width, int height, uint32_t fillerSize) {
  auto node = std::make_shared<CardNode>();
  node->name = name;
  node->time = now();
  ShotSettings s;
  s.name = name;
  s.model = config_.model;
  s.quality = props.intValue(kPropImageQuality);
  s.iso = props.intValue(kPropIso);
  s.av = props.intValue(kPropAv);
  s.tv = props.intValue(kPropTv);
  s.wb = props.intValue(kPropWhiteBalance);
  s.kelvin = props.intValue(kPropColorTemperature, 5200);
  s.expComp = props.intValue(kPropExposureComp);
  s.colorSpace = props.intValue(kPropColorSpace);
  // Signed distance from focus. A new camera stands at -12, so a picture taken without focusing
  // carries that error.
  s.focusError = focusPosition - kFocusTarget;
  const bool raw = endsWith(name, ".CR2");
  if (raw || endsWith(name, ".JPG")) {
    // One raster for every picture: a fresh one per shot on the picture
    // thread would leave the host's memory with a heap arena of its own.
    Raster& picture = pictureRaster_;
    renderPicture(picture, width, height, s);
    if (raw) {
      node->data = encodeRaw(picture, s.wb, s.kelvin);
      node->format = 2;
    } else {
      images.jpeg(picture, 90, {}, node->data);
      node->format = 1;
    }
    // Made from the same raster as the main image, so the two show the same scene. Files that are
    // not pictures keep an empty thumbnail.
    images.jpeg(picture.scaled(kThumbWidth, kThumbHeight), 80, {}, node->thumbnail);
  } else {
    node->data.assign(fillerSize, 0x5A);
    node->format = endsWith(name, ".MOV") ? 3 : 0;
  }
  return node;
}

EdsError SimCamera::deviceInfo(EdsDeviceInfo& out) const {
  // Clears the fields not set below; snprintf then cuts a long port or model name to fit and still
  // terminates it.
  std::memset(&out, 0, sizeof out);
  std::snprintf(out.portName, sizeof out.portName, "%s", config_.port.c_str());
  std::snprintf(out.description, sizeof out.description, "%s", config_.model.c_str());
  out.subType = config_.newProtocol ? 1 : 0;
  return kOk;
}

// Needs the scenario's consent, the mode property at 1 and bit 2 of the output device. An output
// value of 3 therefore counts as on, 1 as off.
bool SimCamera::liveViewOn() const {
  return config_.liveView && props.intValue(kPropEvfMode) == 1 &&
         (props.intValue(kPropEvfOutputDevice) & 2);
}

std::vector<uint8_t> SimCamera::focusInfo() const {
  // 1030 words: 5 for the header and 8 for each of at most 128 points, 1029 in all, so the last
  // point still fits.
  std::vector<int32_t> w(4120 / 4);
  w[0] = 0;
  w[1] = 0;
  w[2] = kSensorWidth;
  w[3] = kSensorHeight;
  w[4] = config_.focusPoints;
  for (int i = 0; i < std::min(config_.focusPoints, 128); ++i) {
    int32_t* p = &w[5 + i * 8];
    p[0] = 1;
    p[1] = i == 4 ? 1 : 0;
    p[2] = (i == 4 && justFocus_) ? 1 : 0;
    // Left and top edges of a 240 x 240 box centred on a quarter line of the sensor. The points
    // form a 3 x 3 grid: i = 4 gives column 1 and row 1, the middle of the sensor, which is why it
    // is the selected one. From i = 9 on the positions repeat.
    p[3] = kSensorWidth / 4 * (1 + i % 3) - 120;
    p[4] = kSensorHeight / 4 * (1 + i / 3 % 3) - 120;
    p[5] = 240;
    p[6] = 240;
  }
  return wordsToBytes(w);
}

EdsError SimCamera::propertySize(uint32_t id, uint32_t& type, uint32_t& size) {
  const Property* p = props.find(id);
  if (!p) return kErrPropUnavailable;
  type = p->type;
  size = static_cast<uint32_t>(p->data.size());
  return kOk;
}

EdsError SimCamera::getProperty(uint32_t id, uint32_t size, void* out) {
  Property* p = props.find(id);
  if (!p) return kErrPropUnavailable;
  // Focus info and available shots depend on other state, so they are recomputed on reading,
  // before the size check. The shot count is capped to fit a signed 32-bit word.
  if (id == kPropFocusInfo) p->data = focusInfo();
  if (id == kPropAvailableShots && card)
    props.storeWords(id, {static_cast<int32_t>(std::min<uint64_t>(availableShots(), 0x7FFFFFFF))});
  // A buffer that is too small is left untouched; the rest of one that is too large is zeroed.
  if (size < p->data.size()) return kErrInvalidLength;
  std::memcpy(out, p->data.data(), p->data.size());
  if (size > p->data.size())
    std::memset(static_cast<uint8_t*>(out) + p->data.size(), 0, size - p->data.size());
  return kOk;
}

EdsError SimCamera::validate(uint32_t id, const Property& p, uint32_t size,
                             const void* data) const {
  if (!p.writable) return kErrOperationRefused;
  if (p.type == kTypeText) {
    const char* text = static_cast<const char*>(data);
    // The size includes the terminator, which must lie within it: "ABC" needs at least 4 bytes,
    // and maxSize counts the terminator too.
    if (size == 0 || size > p.maxSize || strnlen(text, size) >= size) return kErrInvalidLength;
    return kOk;
  }
  if (size != p.data.size()) return kErrInvalidLength;
  // Zero-filled, so the checks below can read words that a shorter value lacks. Of a longer value
  // only the first 28 bytes are looked at.
  int32_t w[7] = {};
  std::memcpy(w, data, std::min<size_t>(size, sizeof w));
  if (p.hasList && std::find(p.allowed.begin(), p.allowed.end(), w[0]) == p.allowed.end())
    return kErrInvalidPropValue;
  switch (id) {
    case kPropWhiteBalanceShift:
      return (w[0] < -9 || w[0] > 9 || w[1] < -9 || w[1] > 9) ? kErrInvalidPropValue : kOk;
    case kPropEvfZoomPosition:
      return (w[0] < 0 || w[1] < 0 || w[0] > kSensorWidth || w[1] > kSensorHeight)
                 ? kErrInvalidPropValue
                 : kOk;
    case kPropDateTime:
      return (w[0] < 1970 || w[1] < 1 || w[1] > 12 || w[2] < 1 || w[2] > 31 || w[3] > 23 ||
              w[4] > 59 || w[5] > 59)
                 ? kErrInvalidPropValue
                 : kOk;
    case kPropPictureStyleParams:
      return (w[0] < -4 || w[0] > 4 || w[1] < 0 || w[1] > 7) ? kErrInvalidPropValue : kOk;
    default:
      return kOk;
  }
}

// A fixed shot size from the scenario wins. Otherwise a shot is taken as a quarter byte per pixel;
// the added 1 keeps the divisor above zero. For 6000 x 4000 that is 6,000,001 bytes, so 64,000,000
// free bytes give 10 shots.
uint64_t SimCamera::availableShots() const {
  if (!card) return 0;
  const uint64_t estimate =
      static_cast<uint64_t>(config_.pictureWidth) * config_.pictureHeight / 4 + 1;
  return card->freeBytes() / (config_.card.shotSize ? config_.card.shotSize : estimate);
}

// Stores the level directly, past the busy and writable checks that bind a client's write. A
// camera without the property, or already at this level, raises no event.
void SimCamera::changeBattery(uint32_t level, EventSink& sink) {
  if (!props.find(kPropBatteryLevel) ||
      static_cast<uint32_t>(props.intValue(kPropBatteryLevel)) == level)
    return;
  props.storeWords(kPropBatteryLevel, {static_cast<int32_t>(level)});
  sink.propertyEvent(*this, kPropertyEventChanged);
}

EdsError SimCamera::setProperty(uint32_t id, uint32_t size, const void* data, EventSink& sink) {
  if (busy()) return kErrDeviceBusy;
  Property* p = props.find(id);
  if (!p) return kErrPropUnavailable;
  uint32_t value = 0;
  if (size == 4) std::memcpy(&value, data, 4);
  // Bulb may be written as 0x04; the camera lists it as 0x0C.
  std::vector<uint8_t> bytes(static_cast<const uint8_t*>(data),
                             static_cast<const uint8_t*>(data) + size);
  // Replaced before validation and comparison, so the listed value is what gets checked, and
  // writing 0x04 while 0x0C is set counts as no change.
  if (id == kPropTv && size == 4 && value == 0x04) bytes = wordsToBytes({0x0C});
  if (const EdsError r = validate(id, *p, size, bytes.data())) return r;
  // Keeps the text up to and including its terminator. Bytes after it would otherwise be stored
  // and make equal texts look different.
  if (p->type == kTypeText)
    bytes.resize(strnlen(reinterpret_cast<const char*>(bytes.data()), size) + 1);
  // Read before the overwrite, because afterWrite() needs the old value to tell that a recording
  // has ended.
  const int32_t old = props.intValue(id);
  const bool changed = p->data != bytes;
  p->data = bytes;
  if (changed) {
    // Side effects come first: a new shooting mode hands the sink its description event before the
    // change event.
    afterWrite(id, old, sink);
    sink.propertyEvent(*this, kPropertyEventChanged);
  }
  return kOk;
}

void SimCamera::afterWrite(uint32_t id, int32_t old, EventSink& sink) {
  if (id == kPropShootingMode) sink.propertyEvent(*this, kPropertyEventDescChanged);
  // Live view needs both properties, so whichever write completes the pair starts the count of
  // refused frames.
  if ((id == kPropEvfMode || id == kPropEvfOutputDevice) && liveViewOn())
    evfNotReady_ = config_.evfNotReadyFrames;
  if (id == kPropRecord) {
    const int32_t now = props.intValue(kPropRecord);
    // Only the step from 4 to 0 ends a recording and leaves a movie; without a card no file is
    // made.
    if (old == 4 && now == 0 && card) {
      auto movie = std::make_shared<CardNode>();
      movie->name = nextName("MVI_", ".MOV");
      movie->data.assign(64 * 1024, 0x4D);
      movie->format = 3;
      // Qualified because the local variable now hides the function.
      movie->time = edssim::now();
      card->add(card->pictureFolder(), movie);
      sink.objectEvent(*this, kObjectEventItemCreated, movie);
    }
    recording_ = now == 4;
  }
}

EdsError SimCamera::propertyDesc(uint32_t id, EdsPropertyDesc& out) const {
  const Property* p = props.find(id);
  if (!p) return kErrPropUnavailable;
  std::memset(&out, 0, sizeof out);
  out.form = 0;
  out.access = p->writable ? 1 : 0;
  // The list is cut at 128 entries, and numElements counts those copied.
  const size_t n = std::min<size_t>(p->allowed.size(), 128);
  out.numElements = static_cast<int32_t>(n);
  for (size_t i = 0; i < n; ++i) out.elements[i] = p->allowed[i];
  return kOk;
}

EdsError SimCamera::shoot(EventSink& sink) {
  const int32_t saveTo = props.intValue(kPropSaveTo, 1);
  if ((saveTo & 1) && !card) return kErrCardNotInstalled;
  // Shots still to come take their room on the card too.
  if ((saveTo & 1) && availableShots() <= static_cast<uint64_t>(pendingShots))
    return kErrDeviceMemoryFull;
  // The command itself succeeds here; the failure reaches the client only as a state event, and no
  // shot becomes pending.
  if ((saveTo & 2) && config_.newProtocol && !capacitySet) {
    sink.stateEvent(*this, kStateEventCaptureFailure);
    return kOk;
  }
  // Counted before the delay starts, so busy() and the card check see the shot at once.
  // completeShot() takes it off again.
  ++pendingShots;
  sink.shotLater(*this, config_.shutterDelayMs);
  return kOk;
}

EdsError SimCamera::command(uint32_t cmd, int32_t param, EventSink& sink) {
  if (busy()) return kErrDeviceBusy;
  // Focusing succeeds at once, wherever the lens stood.
  auto focus = [&] {
    focusPosition = kFocusTarget;
    justFocus_ = true;
  };
  switch (cmd) {
    case kCmdTakePicture:
      if (param != 0) return kErrInvalidParameter;
      focus();
      return shoot(sink);
    case kCmdExtendShutDownTimer:
      return param == 0 ? kOk : kErrInvalidParameter;
    case kCmdPressShutterButton:
      // The 0x10000 bit leaves focusing out: 3 focuses and shoots, while 0x10003 shoots with the
      // lens where it is, so its error shows in the picture.
      switch (param) {
        case 0:
          return kOk;
        case 1:
          focus();
          return kOk;
        case 0x10001:
          return kOk;
        case 3:
          focus();
          return shoot(sink);
        case 0x10003:
          return shoot(sink);
        default:
          return kErrInvalidParameter;
      }
    case kCmdEvfAutoFocus:
      if (!liveViewOn()) return kErrObjectNotReady;
      if (param == 1)
        focus();
      else if (param == 0)
        justFocus_ = false;
      else
        return kErrInvalidParameter;
      return kOk;
    case kCmdDriveLens: {
      if (!liveViewOn()) return kErrObjectNotReady;
      // The low bits give the step size and 0x8000 the direction. From -12, 0x8002 moves by +3 to
      // -9 and 0x0003 by -9 to -21. The mask turns down stray higher bits, such as those in
      // 0x10001, which the step range alone would let through.
      const int step = param & 0x7FFF;
      if (step < 1 || step > 3 || (param & ~0x8003) != 0) return kErrInvalidParameter;
      const int amount = step == 1 ? 1 : (step == 2 ? 3 : 9);
      // The lens stops at its ends: +9 from 58 gives 60. Landing exactly on the target counts as
      // in focus.
      focusPosition = std::clamp(focusPosition + ((param & 0x8000) ? amount : -amount), -60, 60);
      justFocus_ = focusPosition == kFocusTarget;
      return kOk;
    }
    case kCmdWhiteBalanceClick: {
      if (!liveViewOn()) return kErrObjectNotReady;
      // x is in the upper half and y in the lower: 0x00640032 means 100, 50. The point is only
      // checked against the frame; no property changes.
      const uint32_t x = static_cast<uint32_t>(param) >> 16, y = param & 0xFFFF;
      const bool inside = x < uint32_t(config_.evfWidth) && y < uint32_t(config_.evfHeight);
      return inside ? kOk : kErrInvalidParameter;
    }
    default:
      return kErrInvalidParameter;
  }
}

EdsError SimCamera::statusCommand(uint32_t cmd, int32_t param) {
  if (param != 0 || cmd > kStatusUiUnlock) return kErrInvalidParameter;
  // An accepted command other than the lock clears the flag.
  uiLocked = cmd == kStatusUiLock;
  return kOk;
}

EdsError SimCamera::openSession() {
  sessionOpen = true;
  return kOk;
}

// The next session must set the capacity anew. Live view is switched off by storing the values
// directly, so no events are raised and a pending shot cannot block it.
void SimCamera::closeSession() {
  sessionOpen = false;
  capacitySet = false;
  if (props.find(kPropEvfMode)) {
    props.storeWords(kPropEvfMode, {0});
    props.storeWords(kPropEvfOutputDevice, {1});
  }
}

std::string SimCamera::nextName(const char* prefix, const char* ext) {
  const int n = (card ? card->highestFileNumber() : 0);
  // Numbers go on from the higher of the card's and the last one given out: 41 and 45 lead to 46.
  // Formatting the card therefore does not restart them. The name shows four digits, so 10000
  // appears as 0000 while the counter keeps its full value.
  const int number = std::max(n, memoryNumber_) + 1;
  memoryNumber_ = number;
  char name[32];
  std::snprintf(name, sizeof name, "%s%04d%s", prefix, number % 10000, ext);
  return name;
}

// Bit 1 stores on the card, bit 2 asks the computer to fetch. With both set the file is on the
// card and the event is still a transfer request. The property is read now, not when the shutter
// was pressed.
void SimCamera::storeShot(std::shared_ptr<CardNode> node, EventSink& sink) {
  const int32_t saveTo = props.intValue(kPropSaveTo, 1);
  if ((saveTo & 1) && card)
    card->add(card->pictureFolder(), node);
  else
    node->inMemory = true;
  sink.objectEvent(*this, (saveTo & 2) ? kObjectEventTransferRequest : kObjectEventItemCreated,
                   node);
}

void SimCamera::completeShot(const ImageLib& images, EventSink& sink) {
  // Lowered before the connection check, so a shot lost to a disconnect does not leave the camera
  // busy.
  if (pendingShots > 0) --pendingShots;
  if (!connected) return;
  const uint32_t q = static_cast<uint32_t>(props.intValue(kPropImageQuality));
  // The quality word is read by hex digits. 0x00640210 has 6 as its main format, so RAW; the 1
  // adds a JPEG and the 2 before it makes that half size.
  const uint32_t mainFormat = (q >> 20) & 0xF;
  const bool raw = mainFormat == 2 || mainFormat == 6;
  const bool jpegWithRaw = raw && ((q >> 4) & 0xF) == 1;
  auto jpegSize = [&](uint32_t sizeCode) {
    // Code 0 is full size, 2 is half, others two thirds. Multiplying before dividing limits the
    // rounding: 6000 x 4000 becomes 4000 x 2666.
    const int div = sizeCode == 0 ? 1 : (sizeCode == 2 ? 2 : 3);
    const int mul = sizeCode == 0 ? 1 : (sizeCode == 2 ? 1 : 2);
    return std::pair{config_.pictureWidth * mul / div, config_.pictureHeight * mul / div};
  };
  // Taken once, so the RAW and JPEG files of one shot share a number.
  const std::string base = nextName("IMG_", "");
  std::vector<std::shared_ptr<CardNode>> shot;
  if (!raw || jpegWithRaw) {
    const auto [w, h] = jpegSize(raw ? (q >> 8) & 0xF : (q >> 24) & 0xF);
    shot.push_back(makeFile(images, base + ".JPG", w, h, 0));
  }
  if (raw) shot.push_back(makeFile(images, base + ".CR2", config_.rawWidth, config_.rawHeight, 0));
  // A shot of a fixed size on the card: its first file takes it all.
  if (config_.card.shotSize)
    for (size_t i = 0; i < shot.size(); ++i)
      shot[i]->spaceOnCard = i == 0 ? config_.card.shotSize : 0;
  // The space on the card is set before this, so the files are stored with it in place. The JPEG
  // goes first, and so does its event.
  for (auto& node : shot) storeShot(node, sink);
  ++pictures;
}

EdsError SimCamera::evfFrame(const ImageLib& images, std::vector<uint8_t>& jpeg, EvfMeta& meta) {
  if (!liveViewOn()) return kErrObjectNotReady;
  if (evfNotReady_ > 0) {
    // Each refused request uses up one: with a setting of 2, two calls fail and the third gets a
    // frame.
    --evfNotReady_;
    return kErrObjectNotReady;
  }
  EvfState s;
  s.width = config_.evfWidth;
  s.height = config_.evfHeight;
  s.frame = ++frames;
  s.defocus = focusPosition - kFocusTarget;
  s.zoom = props.intValue(kPropEvfZoom, 1);
  s.zoomX = props.word(kPropEvfZoomPosition, 0);
  s.zoomY = props.word(kPropEvfZoomPosition, 1);
  s.depthOfField = props.intValue(kPropEvfDepthOfFieldPreview) == 1;
  s.label = config_.model;
  // The values that alter the picture. The frame number is left out, because it rises on each
  // request that gets this far and the key would never match.
  const std::vector<int32_t> key{s.defocus, s.zoom, s.zoomX, s.zoomY, s.depthOfField};
  if (config_.evfStillFrame && !stillJpeg_.empty() && key == stillKey_) {
    jpeg = stillJpeg_;
    meta = stillMeta_;
    return kOk;
  }
  // The frame a reader still holds for its histogram is left to it.
  if (!evfRaster_ || evfRaster_.use_count() > 1) evfRaster_ = std::make_shared<Raster>(1, 1);
  renderEvfFrame(s, *evfRaster_);
  if (!images.jpeg(*evfRaster_, 75, {}, jpeg)) return kErrInternal;
  meta.zoomPosition[0] = s.zoomX;
  meta.zoomPosition[1] = s.zoomY;
  // A zoom of 5 shows a fifth of the sensor in each direction; the lower bound of 1 prevents a
  // division by zero. Unzoomed, the rectangle starts at 0, 0 whatever position is stored.
  const int zw = kSensorWidth / std::max(1, s.zoom), zh = kSensorHeight / std::max(1, s.zoom);
  meta.zoomRect[0] = s.zoom > 1 ? s.zoomX : 0;
  meta.zoomRect[1] = s.zoom > 1 ? s.zoomY : 0;
  meta.zoomRect[2] = zw;
  meta.zoomRect[3] = zh;
  meta.imagePosition[0] = meta.zoomRect[0];
  meta.imagePosition[1] = meta.zoomRect[1];
  // This reference is what makes the next call draw into a fresh raster while a reader still holds
  // the frame.
  meta.histogramSource = evfRaster_;
  if (config_.evfStillFrame) {
    meta.histogram();  // counted once for the whole still scene
    stillJpeg_ = jpeg;
    stillMeta_ = meta;
    stillKey_ = key;
  }
  return kOk;
}

EdsError SimCamera::formatCard(EventSink& sink) {
  if (!card) return kErrNoDisk;
  // The root object stays as the card's root, now empty, so the picture folder is made again when
  // the next file needs it.
  detachAll(*card->root);
  sink.objectEvent(*this, kObjectEventVolumeItemsChanged, nullptr);
  return kOk;
}

EdsError SimCamera::addCardFile(const ImageLib& images, const std::string& name, uint32_t size,
                                EventSink& sink) {
  if (!card) return kErrNoDisk;
  // The slash is refused because a name stands for one node in a folder, not a path.
  if (name.empty() || name.size() > 255 || name.find('/') != std::string::npos)
    return kErrInvalidParameter;
  auto node = makeFile(images, name, 640, 426, size);
  card->add(card->pictureFolder(), node);
  sink.objectEvent(*this, kObjectEventItemCreated, node);
  return kOk;
}

}  // namespace edssim
