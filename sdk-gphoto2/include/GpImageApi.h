// The codec table that EdsImage.dll hands to EDSDK.DLL (both of the libgphoto2 camera library).
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define GP_IMAGE_API_VERSION 1u

// A picture developed or decoded: interleaved RGB, 8 or 16 bits per sample in host order.
typedef struct GpRaster {
  int width;
  int height;
  int bitsPerSample;
  uint8_t* samples;  // freed with freeBuffer
} GpRaster;

// White balance asked of a RAW development: "as shot", daylight, a colour temperature.
typedef struct GpWhiteBalance {
  int asShot;  // 1: the camera's own multipliers
  int kelvin;  // > 0: this colour temperature, else daylight
} GpWhiteBalance;

typedef struct GpImageApi {
  // 1 when the bytes are a RAW file LibRaw reads (CR2, CR3, ...).
  int (*isRaw)(const uint8_t* data, size_t size);
  // RAW -> 16-bit RGB. Returns 0 on success; a text of the reason otherwise (static).
  const char* (*developRaw)(const uint8_t* data, size_t size, GpWhiteBalance wb, GpRaster* out);
  // The RAW file's size without developing it.
  const char* (*rawSize)(const uint8_t* data, size_t size, int* width, int* height);
  // JPEG -> 8-bit RGB.
  const char* (*decodeJpeg)(const uint8_t* data, size_t size, GpRaster* out);
  // 8-bit RGB -> JPEG; icc may be null.
  const char* (*encodeJpeg)(const GpRaster* in, int quality, const uint8_t* icc, size_t iccSize,
                            uint8_t** out, size_t* outSize);
  // 8- or 16-bit RGB -> TIFF (libtiff); icc may be null.
  const char* (*encodeTiff)(const GpRaster* in, const uint8_t* icc, size_t iccSize, uint8_t** out,
                            size_t* outSize);
  void (*freeBuffer)(void* buffer);
} GpImageApi;

// The one export of EdsImage.dll. Returns 0 and fills api when version is supported.
int EdsImageGetApi(uint32_t version, GpImageApi* api);

#ifdef __cplusplus
}
#endif
