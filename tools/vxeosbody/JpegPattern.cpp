/*
 * Draws a test picture row by row and compresses it in memory with libjpeg. encodePattern() owns
 * the row and the output buffer, so both outlive a jump out of compress(), and it turns a failure
 * into an exception.
 */
#include "JpegPattern.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

#include "JpegErrorTrap.h"

namespace vxeosbody {

namespace {

void fillRow(unsigned char* row, int width, int height, int y, int frame) {
  // The bar moves 16 pixels per frame and starts again at the left edge: at width 960, frame 10
  // covers columns 160 to 219 and frame 60 starts at 0.
  const int barX = (frame * 16) % width;
  for (int x = 0; x < width; ++x) {
    const bool bar = x >= barX && x < barX + width / 16;
    row[3 * x + 0] = bar ? 255 : static_cast<unsigned char>(255 * x / width);
    row[3 * x + 1] = bar ? 255 : static_cast<unsigned char>(255 * y / height);
    row[3 * x + 2] = bar ? 255 : static_cast<unsigned char>((frame * 7) & 0xFF);
  }
}

// Only plain data lives in this frame: an encoder error jumps back here.
bool compress(unsigned char* row, int width, int height, int frame, int quality,
              unsigned char** buffer, unsigned long* size, char (&message)[JMSG_LENGTH_MAX]) {
  jpeg_compress_struct info{};
  jpegtrap::ErrorTrap trap{};
  jpegtrap::install(trap, info.err);
  // Must be set before the first libjpeg call that can fail. The message is copied out because
  // trap ends with this function.
  if (setjmp(trap.jump)) {
    std::memcpy(message, trap.message, sizeof message);
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, buffer, size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    fillRow(row, width, height, static_cast<int>(info.next_scanline), frame);
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

Bytes encodePattern(int width, int height, int frame, int quality) {
  Bytes row(static_cast<size_t>(width) * 3);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  char message[JMSG_LENGTH_MAX] = {};
  const bool encoded = compress(row.data(), width, height, frame, quality, &buffer, &size, message);
  Bytes result;
  if (encoded) result.assign(buffer, buffer + size);
  // The buffer started as null, so libjpeg allocated it with malloc and it goes back through free,
  // not delete.
  std::free(buffer);
  if (!encoded) throw std::runtime_error(std::string("jpeg: ") + message);
  return result;
}

}  // namespace vxeosbody
