// JPEG through the common codec (libjpeg-turbo), in the table's raster form.
#include "Codecs.h"
#include "edscommon/JpegCodec.h"

namespace gpimage {

// Returns null on success, else the codec's reason, in which case out is left untouched. The
// sample buffer passes to the raster, whose holder must free it.
const char* decodeJpeg(const uint8_t* data, size_t size, GpRaster* out) {
  uint8_t* samples = nullptr;
  int width = 0, height = 0;
  if (const char* failure = edscommon::decodeJpeg(data, size, &samples, &width, &height))
    return failure;
  *out = {width, height, 8, samples};
  return nullptr;
}

const char* encodeJpeg(const GpRaster* in, int quality, const uint8_t* icc, size_t iccSize,
                       uint8_t** out, size_t* outSize) {
  // The codec call carries no sample depth, so the 16-bit raster of developRaw is refused here.
  if (in->bitsPerSample != 8) return "JPEG takes 8-bit samples";
  return edscommon::encodeJpeg(in->samples, in->width, in->height, quality, icc, iccSize, out,
                               outSize);
}

}  // namespace gpimage
