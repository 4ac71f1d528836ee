// Exports: property size, data and description of cameras, RAW images and live-view images.
#include <algorithm>
#include <cstring>

#include "Call.h"

using namespace edssim;
using namespace eds;

namespace {

// Shared by setImageProperty, which accepts only these values, and EdsGetPropertyDesc, which lists
// them, so the two can't disagree. 7 is not in the list and is refused. The list is copied into
// the description without a length check, so it must fit in elements.
const std::vector<int32_t> kRawWhiteBalances{0, 1, 2, 3, 4, 5, 6, 8, 9};

// The properties of an image or a live-view image, as (type, words).
bool imageProperty(const Object& obj, uint32_t id, uint32_t& type, std::vector<uint8_t>& bytes) {
  // The object's real type decides which properties exist. An image that is not RAW has none, and
  // an object that is neither kind ends with false, which the callers turn into
  // kErrPropUnavailable.
  if (auto* img = dynamic_cast<const ImageObject*>(&obj)) {
    if (!img->raw) return false;
    if (id == kPropWhiteBalance)
      type = kTypeInt32, bytes = wordsToBytes({img->wb});
    else if (id == kPropColorTemperature)
      type = kTypeUInt32, bytes = wordsToBytes({img->kelvin});
    else
      return false;
    return true;
  }
  auto* evf = dynamic_cast<const EvfObject*>(&obj);
  if (!evf) return false;
  const EvfMeta& m = evf->meta;
  switch (id) {
    case kPropEvfZoomPosition:
      type = kTypePoint, bytes = wordsToBytes({m.zoomPosition[0], m.zoomPosition[1]});
      return true;
    case kPropEvfZoomRect:
      type = kTypeRect,
      bytes = wordsToBytes({m.zoomRect[0], m.zoomRect[1], m.zoomRect[2], m.zoomRect[3]});
      return true;
    case kPropEvfImagePosition:
      type = kTypePoint, bytes = wordsToBytes({m.imagePosition[0], m.imagePosition[1]});
      return true;
    case kPropEvfCoordinateSystem:
      type = kTypePoint, bytes = wordsToBytes({m.coordinateSystem[0], m.coordinateSystem[1]});
      return true;
    case kPropEvfHistogram:
      type = kTypeByteBlock;
      // The byte count is the number of elements times 4, so the histogram's elements must stay
      // four bytes wide for the copy to be right.
      bytes.resize(m.histogram().size() * 4);
      std::memcpy(bytes.data(), m.histogram().data(), bytes.size());
      return true;
    default:
      return false;
  }
}

// Checks in order that the property exists, that the size is exactly 4 and that the value is
// allowed, so a refused call leaves the image unchanged. data must not be null; EdsSetPropertyData
// sees to that.
EdsError setImageProperty(ImageObject& img, uint32_t id, uint32_t size, const void* data) {
  if (!img.raw) return kErrPropUnavailable;
  if (id != kPropWhiteBalance && id != kPropColorTemperature) return kErrPropUnavailable;
  if (size != 4) return kErrInvalidLength;
  int32_t v;
  // Copied instead of read through a cast pointer, since the caller's data need not be aligned for
  // an int32_t.
  std::memcpy(&v, data, 4);
  if (id == kPropWhiteBalance) {
    if (std::find(kRawWhiteBalances.begin(), kRawWhiteBalances.end(), v) == kRawWhiteBalances.end())
      return kErrInvalidPropValue;
    img.wb = v;
  } else {
    // Accepts 2500 to 10000 in steps of 100: 5200 passes, while 5250 and 10100 are refused.
    if (v < 2500 || v > 10000 || v % 100) return kErrInvalidPropValue;
    img.kelvin = v;
  }
  return kOk;
}

// Tells whether a value should be described as text. It gives false for anything but a camera and
// for a property the camera lacks, so it can be called before the handle is validated.
bool isTextProperty(Call& c, const void* ref, uint32_t id) {
  const auto cam = c.get<CameraObject>(ref);
  if (!cam) return false;
  const Property* p = cam->cam->props.find(id);
  return p && p->type == kTypeText;
}

}  // namespace

EDS_EXPORT EdsError EdsGetPropertySize(EdsBaseRef ref, uint32_t propertyId, int32_t param,
                                       uint32_t* outDataType, uint32_t* outSize) {
  return guarded("EdsGetPropertySize", [&](Call& c) -> EdsError {
    c.ref(ref).hex(propertyId).dec(param);
    // Set before blocked() is called, so that the property ID is already in place for that check.
    c.match = propertyId;
    if (auto b = c.blocked()) return *b;
    if (!outDataType || !outSize) return kErrInvalidPointer;
    if (param != 0) return kErrInvalidParameter;
    uint32_t type = 0, size = 0;
    // Cameras answer through their own property store, after the further checks in c.camera. Other
    // handles are looked up without regard to type and left to imageProperty.
    if (c.get<CameraObject>(ref)) {
      std::shared_ptr<SimCamera> cam;
      if (const EdsError r = c.camera(ref, cam, true)) return r;
      if (const EdsError r = cam->propertySize(propertyId, type, size)) return r;
    } else {
      const auto obj = c.sim.handles.find(ref);
      if (!obj) return kErrInvalidHandle;
      std::vector<uint8_t> bytes;
      // The value is built in full just to learn its type and length. The client's variables are
      // written only after this succeeds, so a failed call leaves them alone.
      if (!imageProperty(*obj, propertyId, type, bytes)) return kErrPropUnavailable;
      size = static_cast<uint32_t>(bytes.size());
    }
    *outDataType = type;
    *outSize = size;
    c.out = std::to_string(type) + ", " + std::to_string(size);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsGetPropertyData(EdsBaseRef ref, uint32_t propertyId, int32_t param,
                                       uint32_t size, void* outData) {
  return guarded("EdsGetPropertyData", [&](Call& c) -> EdsError {
    c.ref(ref).hex(propertyId).dec(param).dec(size);
    c.match = propertyId;
    if (auto b = c.blocked()) return *b;
    if (!outData) return kErrInvalidPointer;
    if (param != 0) return kErrInvalidParameter;
    if (c.get<CameraObject>(ref)) {
      std::shared_ptr<SimCamera> cam;
      if (const EdsError r = c.camera(ref, cam, true)) return r;
      if (const EdsError r = cam->getProperty(propertyId, size, outData)) return r;
    } else {
      const auto obj = c.sim.handles.find(ref);
      if (!obj) return kErrInvalidHandle;
      uint32_t type = 0;
      std::vector<uint8_t> bytes;
      if (!imageProperty(*obj, propertyId, type, bytes)) return kErrPropUnavailable;
      // A larger buffer is accepted and only the value's own bytes are copied; a smaller one is
      // refused before anything is written.
      if (size < bytes.size()) return kErrInvalidLength;
      std::memcpy(outData, bytes.data(), bytes.size());
    }
    // The description covers at most 32 bytes: a size of 4 gives 4, a size of 2000 gives 32.
    c.out =
        Call::describe(outData, std::min<uint32_t>(size, 32), isTextProperty(c, ref, propertyId));
    return kOk;
  });
}

EDS_EXPORT EdsError EdsSetPropertyData(EdsBaseRef ref, uint32_t propertyId, int32_t param,
                                       uint32_t size, const void* data) {
  return guarded("EdsSetPropertyData", [&](Call& c) -> EdsError {
    c.ref(ref).hex(propertyId).dec(param).data(data, size, isTextProperty(c, ref, propertyId));
    c.match = propertyId;
    if (auto b = c.blocked()) return *b;
    if (!data) return kErrInvalidPointer;
    if (param != 0) return kErrInvalidParameter;
    if (c.get<CameraObject>(ref)) {
      std::shared_ptr<SimCamera> cam;
      if (const EdsError r = c.camera(ref, cam, true)) return r;
      return cam->setProperty(propertyId, size, data, c.sim);
    }
    // Handles that are not cameras are sorted by kind. RAW images can be changed, live-view images
    // are refused as an operation, other valid handles lack the property, and unknown handles are
    // invalid.
    if (auto img = c.get<ImageObject>(ref)) return setImageProperty(*img, propertyId, size, data);
    if (c.get<EvfObject>(ref)) return kErrOperationRefused;
    return c.sim.handles.find(ref) ? kErrPropUnavailable : kErrInvalidHandle;
  });
}

EDS_EXPORT EdsError EdsGetPropertyDesc(EdsBaseRef ref, uint32_t propertyId,
                                       EdsPropertyDesc* outDesc) {
  return guarded("EdsGetPropertyDesc", [&](Call& c) -> EdsError {
    c.ref(ref).hex(propertyId);
    c.match = propertyId;
    if (auto b = c.blocked()) return *b;
    if (!outDesc) return kErrInvalidPointer;
    // Images are tested first here. Anything else, live-view images included, goes to c.camera,
    // which decides the error.
    if (auto img = c.get<ImageObject>(ref)) {
      // Colour temperature can be read and set on a RAW image but has no list of values, so only
      // white balance is described.
      if (!img->raw || propertyId != kPropWhiteBalance) return kErrPropUnavailable;
      // Elements after the copied values stay zero.
      std::memset(outDesc, 0, sizeof *outDesc);
      outDesc->access = 1;
      outDesc->numElements = static_cast<int32_t>(kRawWhiteBalances.size());
      std::copy(kRawWhiteBalances.begin(), kRawWhiteBalances.end(), outDesc->elements);
    } else {
      std::shared_ptr<SimCamera> cam;
      if (const EdsError r = c.camera(ref, cam, true)) return r;
      if (const EdsError r = cam->propertyDesc(propertyId, *outDesc)) return r;
    }
    c.out = std::to_string(outDesc->numElements) + " values";
    return kOk;
  });
}
