// Exports: properties of cameras and of RAW images.
#include <cstring>

#include "Call.h"
#include "Journal.h"
#include "Properties.h"

using namespace gp2;
using namespace eds;

namespace {

// The white balance and colour temperature a RAW picture is developed with.
EdsError imageProperty(ImageObject& image, uint32_t id, uint32_t* word, bool write) {
  // Gets or sets one of the two development settings; a JPEG has neither. The values live in the
  // image object alone, and rasterOf reads them the next time the picture is developed.
  if (!image.raw || (id != kPropWhiteBalance && id != kPropColorTemperature))
    return kErrPropUnavailable;
  // The signed white balance is viewed as an unsigned word, so that one path serves both fields in
  // both directions.
  uint32_t& held = id == kPropWhiteBalance ? reinterpret_cast<uint32_t&>(image.whiteBalance)
                                           : image.colorTemperature;
  if (write) {
    // The value is stored unchecked. A colour temperature may be set before the white balance is
    // switched to 9; it is held until then and takes effect with it.
    held = *word;
  } else {
    *word = held;
  }
  return kOk;
}

// The journal's text for a value. Null is tested first because EdsSetPropertyData calls this
// before it has checked its pointer.
std::string shown(uint32_t id, uint32_t size, const void* data) {
  if (!data) return "null";
  if (id == kPropOwnerName) return quoted(static_cast<const char*>(data));
  if (size == 4) {
    uint32_t word = 0;
    // Copied rather than read through a cast pointer, because the client's buffer need not be
    // aligned for a 32-bit word.
    std::memcpy(&word, data, 4);
    return hex32(word);
  }
  return std::to_string(size) + " bytes";
}

// The common entry of the property calls. It hands work either a device or an image and null for
// the other, so each call branches on which one it got. The image is tried first because the
// camera lookup would refuse it.
template <class Work>
EdsError onProperty(const char* name, EdsBaseRef ref, uint32_t id, int32_t param, Work&& work) {
  return guarded(name, [&](Call& c) -> EdsError {
    c.ref(ref).hex(id).dec(param);
    if (auto r = c.refusal()) return *r;
    // No property here has more than one value, so any index but 0 is refused.
    if (param != 0) return kErrInvalidParameter;
    if (auto image = c.get<ImageObject>(ref)) return work(c, nullptr, image.get());
    // A live-view image is a valid handle without properties, so it gets a different error from an
    // invalid one.
    if (c.get<EvfObject>(ref)) return kErrPropUnavailable;
    std::shared_ptr<Device> device;
    if (EdsError r = c.device(ref, device, true)) return r;
    return work(c, device.get(), nullptr);
  });
}

}  // namespace

EDS_EXPORT EdsError EdsGetPropertySize(EdsBaseRef ref, uint32_t propertyId, int32_t param,
                                       uint32_t* outDataType, uint32_t* outSize) {
  return onProperty(
      "EdsGetPropertySize", ref, propertyId, param,
      [&](Call& c, Device* device, ImageObject* image) -> EdsError {
        if (!outDataType || !outSize) return kErrInvalidPointer;
        if (image) {
          uint32_t word = 0;
          // The value read is thrown away; the call only finds out whether this image has the
          // property.
          if (EdsError r = imageProperty(*image, propertyId, &word, false)) return r;
          *outDataType = propertyId == kPropWhiteBalance ? kTypeInt32 : kTypeUInt32;
          *outSize = 4;
        } else if (EdsError r = propertySize(*device, propertyId, *outDataType, *outSize)) {
          return r;
        }
        c.out = std::to_string(*outDataType) + ", " + std::to_string(*outSize);
        return kOk;
      });
}

EDS_EXPORT EdsError EdsGetPropertyData(EdsBaseRef ref, uint32_t propertyId, int32_t param,
                                       uint32_t size, void* outData) {
  return onProperty("EdsGetPropertyData", ref, propertyId, param,
                    [&](Call& c, Device* device, ImageObject* image) -> EdsError {
                      c.dec(size);
                      if (!outData) return kErrInvalidPointer;
                      EdsError r = kOk;
                      if (image) {
                        // A larger buffer is accepted, but only its first four bytes are filled.
                        // Setting, in contrast, wants exactly four.
                        if (size < 4) return kErrInvalidLength;
                        r = imageProperty(*image, propertyId, static_cast<uint32_t*>(outData),
                                          false);
                      } else {
                        r = readProperty(*device, propertyId, size, outData);
                      }
                      // The buffer is read for the journal only after success, since a failed read
                      // may have left it unfilled.
                      if (r == kOk) c.out = shown(propertyId, size == 4 ? 4 : size, outData);
                      return r;
                    });
}

EDS_EXPORT EdsError EdsSetPropertyData(EdsBaseRef ref, uint32_t propertyId, int32_t param,
                                       uint32_t size, const void* data) {
  return onProperty("EdsSetPropertyData", ref, propertyId, param,
                    [&](Call& c, Device* device, ImageObject* image) -> EdsError {
                      // Recorded before any check, so that refused values appear in the journal
                      // too.
                      c.raw(std::to_string(size) + "=" + shown(propertyId, size, data));
                      if (!data) return kErrInvalidPointer;
                      if (!image) return writeProperty(*device, propertyId, size, data);
                      if (size != 4) return kErrInvalidLength;
                      uint32_t word = 0;
                      std::memcpy(&word, data, 4);
                      return imageProperty(*image, propertyId, &word, true);
                    });
}

EDS_EXPORT EdsError EdsGetPropertyDesc(EdsBaseRef ref, uint32_t propertyId,
                                       EdsPropertyDesc* outDesc) {
  return onProperty("EdsGetPropertyDesc", ref, propertyId, 0,
                    [&](Call& c, Device* device, ImageObject*) -> EdsError {
                      if (!outDesc) return kErrInvalidPointer;
                      // Images have no list of allowed values, so device is null for them and they
                      // are turned away here.
                      if (!device) return kErrPropUnavailable;
                      if (EdsError r = describeProperty(*device, propertyId, *outDesc)) return r;
                      std::string list;
                      // Only the first numElements entries are read, with a space before each but
                      // the first; with none, the journal shows "[]".
                      for (int i = 0; i < outDesc->numElements; ++i)
                        list += (i ? " " : "") + hex32(static_cast<uint32_t>(outDesc->elements[i]));
                      c.out = "[" + list + "]";
                      return kOk;
                    });
}
