// JPEG through libjpeg-turbo: decoding to 8-bit RGB and encoding with an ICC profile.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "Codecs.h"

namespace gpimage {

namespace {

// manager must stay the first member: onError casts the pointer to it back to the whole trap.
struct ErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char text[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return, and its default ends the process. The jump
// lands in the setjmp of the running codec.
void onError(j_common_ptr info) {
  auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
  info->err->format_message(info, trap->text);
  std::longjmp(trap->jump, 1);
}

// Drops the warnings libjpeg would print; slightly damaged data still decodes.
void quiet(j_common_ptr, int) {}

}  // namespace

const char* decodeJpeg(const uint8_t* data, size_t size, GpRaster* out) {
  jpeg_decompress_struct info{};
  ErrorTrap trap{};
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = onError;
  trap.manager.emit_message = quiet;
  // volatile because it is set after setjmp and read after the jump; otherwise its value there
  // would be indeterminate.
  uint8_t* volatile samples = nullptr;
  // Set before the first libjpeg call, since even creating the decompressor can fail.
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&info);
    std::free(samples);
    return "the JPEG data cannot be decoded";
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  // Must follow the header, which sets a default, and precede the start. Grey pictures also come
  // out with three samples per pixel.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const size_t row = static_cast<size_t>(info.output_width) * 3;
  samples = static_cast<uint8_t*>(std::malloc(row * info.output_height));
  if (!samples) {
    jpeg_destroy_decompress(&info);
    return "out of memory";
  }
  while (info.output_scanline < info.output_height) {
    // libjpeg advances output_scanline itself; at a width of 6000 each row is 18000 bytes further
    // on.
    JSAMPROW line = samples + row * info.output_scanline;
    jpeg_read_scanlines(&info, &line, 1);
  }
  jpeg_finish_decompress(&info);
  *out = {static_cast<int>(info.output_width), static_cast<int>(info.output_height), 8, samples};
  jpeg_destroy_decompress(&info);
  return nullptr;
}

const char* encodeJpeg(const GpRaster* in, int quality, const uint8_t* icc, size_t iccSize,
                       uint8_t** out, size_t* outSize) {
  if (in->bitsPerSample != 8) return "JPEG takes 8-bit samples";
  jpeg_compress_struct info{};
  ErrorTrap trap{};
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = onError;
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  if (setjmp(trap.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return "the JPEG cannot be encoded";
  }
  jpeg_create_compress(&info);
  // With a null buffer libjpeg allocates with malloc and grows it as needed.
  jpeg_mem_dest(&info, &buffer, &length);
  info.image_width = static_cast<JDIMENSION>(in->width);
  info.image_height = static_cast<JDIMENSION>(in->height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // The profile goes into markers that must come after the start and before the first row.
  if (icc && iccSize) jpeg_write_icc_profile(&info, icc, static_cast<unsigned>(iccSize));
  const size_t row = static_cast<size_t>(in->width) * 3;
  while (info.next_scanline < info.image_height) {
    JSAMPROW line = in->samples + row * info.next_scanline;
    jpeg_write_scanlines(&info, &line, 1);
  }
  // Finishing writes the final address and size to buffer and length, so they are handed out only
  // after it.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  *out = buffer;
  *outSize = length;
  return nullptr;
}

}  // namespace gpimage
