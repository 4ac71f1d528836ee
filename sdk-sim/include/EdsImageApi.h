// The codec table that EdsImage.dll hands to EDSDK.DLL (both of the stand-in library).
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EDS_IMAGE_API_VERSION 1u

typedef struct EdsImageApi {
  // Interleaved 8-bit RGB -> JPEG. icc may be null. Returns 0 on success.
  int (*encodeJpeg)(const uint8_t* rgb, int width, int height, int quality, const uint8_t* icc,
                    size_t iccSize, uint8_t** out, size_t* outSize);
  // JPEG -> interleaved 8-bit RGB. Returns 0 on success.
  int (*decodeJpeg)(const uint8_t* data, size_t size, uint8_t** rgb, int* width, int* height);
  // Interleaved RGB (8 or 16 bits per sample, host order) -> little-endian baseline TIFF.
  int (*encodeTiff)(const void* rgb, int width, int height, int bitsPerSample, const uint8_t* icc,
                    size_t iccSize, uint8_t** out, size_t* outSize);
  // Frees a buffer returned by the functions above.
  void (*freeBuffer)(void* buffer);
} EdsImageApi;

// The one export of EdsImage.dll. Returns 0 and fills api when version is supported.
int EdsImageGetApi(uint32_t version, EdsImageApi* api);

#ifdef __cplusplus
}
#endif
