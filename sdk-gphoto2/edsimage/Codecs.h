// The codecs behind EdsImage.dll's table.
#pragma once

#include "GpImageApi.h"

namespace gpimage {

// Null means success, otherwise the result is a constant message not to be freed. The samples in
// out come from malloc.
const char* decodeJpeg(const uint8_t* data, size_t size, GpRaster* out);
const char* encodeJpeg(const GpRaster* in, int quality, const uint8_t* icc, size_t iccSize,
                       uint8_t** out, size_t* outSize);
const char* encodeTiff(const GpRaster* in, const uint8_t* icc, size_t iccSize, uint8_t** out,
                       size_t* outSize);
int isRaw(const uint8_t* data, size_t size);
const char* rawSize(const uint8_t* data, size_t size, int* width, int* height);
// wb.kelvin counts only when asShot is off and it is above 0.
const char* developRaw(const uint8_t* data, size_t size, GpWhiteBalance wb, GpRaster* out);

}  // namespace gpimage
