#include "JpegPattern.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace vxeosbody {

namespace {

[[noreturn]] void throwJpegError(j_common_ptr info) {
  char message[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, message);
  throw std::runtime_error(std::string("jpeg: ") + message);
}

void fillRow(unsigned char* row, int width, int height, int y, int frame) {
  const int barX = (frame * 16) % width;
  for (int x = 0; x < width; ++x) {
    const bool bar = x >= barX && x < barX + width / 16;
    row[3 * x + 0] = bar ? 255 : static_cast<unsigned char>(255 * x / width);
    row[3 * x + 1] = bar ? 255 : static_cast<unsigned char>(255 * y / height);
    row[3 * x + 2] = bar ? 255 : static_cast<unsigned char>((frame * 7) & 0xFF);
  }
}

}  // namespace

Bytes encodePattern(int width, int height, int frame, int quality) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  errors.error_exit = throwJpegError;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  Bytes result;
  try {
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    Bytes row(static_cast<size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
      fillRow(row.data(), width, height, static_cast<int>(info.next_scanline), frame);
      JSAMPROW rows[1] = {row.data()};
      jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    result.assign(buffer, buffer + size);
  } catch (...) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    throw;
  }
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return result;
}

}  // namespace vxeosbody
