// Pictures of the fake: real JPEGs (libjpeg-turbo) of a gradient, different per seed.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "FakeCamera.h"

namespace gpfake {

// Draws a picture as RGB rows and has libjpeg compress it into a buffer in memory, one scanline at
// a time. Red grows from left to right and green from top to bottom, while blue is one value for
// the whole picture, taken from the seed.
std::vector<uint8_t> makeJpeg(int width, int height, int seed) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < width; ++x) {
      // Width 160 gives 0 at x = 0 and 255 at x = 159; a width of 1 would otherwise divide by
      // zero.
      row[x * 3] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
      row[x * 3 + 1] = static_cast<uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
      // Wraps at 256: seed 7 gives 259, stored as 3.
      row[x * 3 + 2] = static_cast<uint8_t>(seed * 37);
    }
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

}  // namespace gpfake
