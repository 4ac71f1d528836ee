#pragma once

// The interface of the run-time DataMatrix library "iec16022.dll".

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// A 32-bit pixel surface (0xAARRGGBB per pixel), the library's device context.
typedef struct VxDrawSurface {
  unsigned char* bits;
  int width;
  int height;
  int bytesPerLine;
} VxDrawSurface;

// Draws text (UTF-16, NUL-terminated) as an ECC 200 symbol of columns x rows
// modules, scaled into the rectangle (x, y, width, height) of dc with a quiet
// zone of one module; only the dark modules are painted (opaque black).
// 0 on success, -1 when nothing was drawn.
typedef int (*DataMatrix2DCProc)(int columns, int rows, const uint16_t* text, int x, int y,
                                 int width, int height, VxDrawSurface* dc);

#ifdef __cplusplus
}
#endif
