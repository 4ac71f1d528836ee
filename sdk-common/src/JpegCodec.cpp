/*
 * Converts between RGB rows and JPEG data in memory through libjpeg. A fatal library error does
 * not return: it jumps back to the setjmp of the running call, which cleans up and returns a
 * message. The encoder reuses one compressor per thread, while the decoder builds and destroys its
 * own on each call.
 */
#include "edscommon/JpegCodec.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "JpegErrorTrap.h"

namespace edscommon {
namespace {

// One compressor per thread, kept from picture to picture (live view encodes
// a frame every tick): it is set up once, not for every picture.
struct Compressor {
  jpeg_compress_struct info;
  jpegtrap::ErrorTrap trap;
  Compressor() {
    std::memset(&info, 0, sizeof info);
    // Must precede jpeg_create_compress, which already reports errors through info.err.
    jpegtrap::install(trap, info.err);
    jpeg_create_compress(&info);
  }
  ~Compressor() { jpeg_destroy_compress(&info); }
};

}  // namespace

const char* encodeJpeg(const uint8_t* rgb, int width, int height, int quality, const uint8_t* icc,
                       size_t iccSize, uint8_t** out, size_t* outSize) {
  if (!rgb || width <= 0 || height <= 0 || !out || !outSize) return "no picture to encode";
  thread_local Compressor compressor;
  jpeg_compress_struct& info = compressor.info;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Set anew on each call, since a jump target is dead once the function that set it has returned.
  // The abort resets the compressor but keeps it usable for the next picture.
  if (setjmp(compressor.trap.jump)) {
    jpeg_abort_compress(&info);
    std::free(buffer);
    return "the JPEG cannot be encoded";
  }
  // With a null buffer libjpeg allocates the output with malloc and enlarges it as needed, so the
  // caller frees it with free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Needs in_color_space already set, and overwrites the compression settings, so the quality has
  // to follow it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality < 1 ? 1 : (quality > 100 ? 100 : quality), TRUE);
  jpeg_start_compress(&info, TRUE);
  // The profile goes into markers, which must come after the start and before the first row.
  if (icc && iccSize) jpeg_write_icc_profile(&info, icc, static_cast<unsigned>(iccSize));
  const size_t stride = static_cast<size_t>(width) * 3;
  while (info.next_scanline < info.image_height) {
    // next_scanline advances with each written row. At width 100 the stride is 300, so row 2
    // starts at byte 600.
    JSAMPROW row = const_cast<uint8_t*>(rgb) + stride * info.next_scanline;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  *out = buffer;
  *outSize = size;
  return nullptr;
}

const char* decodeJpeg(const uint8_t* data, size_t size, uint8_t** rgb, int* width, int* height) {
  if (!data || size < 4 || !rgb || !width || !height) return "no JPEG data";
  jpeg_decompress_struct info;
  std::memset(&info, 0, sizeof info);
  jpegtrap::ErrorTrap trap;
  jpegtrap::install(trap, info.err);
  // Volatile because it changes after setjmp; otherwise its value in the error branch would be
  // indeterminate and the free unreliable.
  uint8_t* volatile pixels = nullptr;
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&info);
    std::free(pixels);
    return "the JPEG data cannot be decoded";
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  // Reading the header chooses a default output colour space, so this has to come after it and
  // before the start.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const size_t stride = static_cast<size_t>(info.output_width) * 3;
  pixels = static_cast<uint8_t*>(std::malloc(stride * info.output_height));
  if (!pixels) {
    jpeg_destroy_decompress(&info);
    return "out of memory";
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  *width = static_cast<int>(info.output_width);
  *height = static_cast<int>(info.output_height);
  // This can still jump to the error branch, which frees pixels; rgb is therefore set only
  // afterwards.
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  *rgb = pixels;
  return nullptr;
}

}  // namespace edscommon
