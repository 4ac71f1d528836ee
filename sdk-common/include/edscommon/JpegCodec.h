// JPEG through libjpeg-turbo for both image libraries: 8-bit interleaved RGB in
// and out, buffers from malloc. Each returns null, or why it failed (static).
#pragma once

#include <cstddef>
#include <cstdint>

namespace edscommon {

// RGB -> JPEG at quality 1-100 (clamped), with the ICC profile when icc is not null.
const char* encodeJpeg(const uint8_t* rgb, int width, int height, int quality, const uint8_t* icc,
                       size_t iccSize, uint8_t** out, size_t* outSize);
// JPEG -> RGB.
const char* decodeJpeg(const uint8_t* data, size_t size, uint8_t** rgb, int* width, int* height);

}  // namespace edscommon
