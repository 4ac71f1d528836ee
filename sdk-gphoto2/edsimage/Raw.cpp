// RAW pictures (CR2, CR3 and the other formats LibRaw reads) developed to 16-bit RGB.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <libraw/libraw.h>

#include "Codecs.h"

namespace gpimage {

namespace {

// The colour of a black body at the temperature, as RGB factors (0..1),
// after Tanner Helland's fit of the Planckian locus.
void blackBody(int kelvin, double (&rgb)[3]) {
  const double t = std::clamp(kelvin, 1000, 40000) / 100.0;
  const double r = t <= 66 ? 255 : 329.698727446 * std::pow(t - 60, -0.1332047592);
  const double g = t <= 66 ? 99.4708025861 * std::log(t) - 161.1195681661
                           : 288.1221695283 * std::pow(t - 60, -0.0755148492);
  const double b = t >= 66 ? 255 : t <= 19 ? 0 : 138.5177312231 * std::log(t - 10) - 305.0447927307;
  rgb[0] = std::clamp(r, 1.0, 255.0) / 255.0;
  rgb[1] = std::clamp(g, 1.0, 255.0) / 255.0;
  rgb[2] = std::clamp(b, 1.0, 255.0) / 255.0;
}

// Daylight multipliers turned towards the light of the given temperature.
void colourTemperature(LibRaw& raw, int kelvin) {
  double light[3], daylight[3];
  blackBody(kelvin, light);
  blackBody(5200, daylight);
  const float* preset = raw.imgdata.color.pre_mul;
  for (int c = 0; c < 3; ++c)
    raw.imgdata.params.user_mul[c] = static_cast<float>(preset[c] * daylight[c] / light[c]);
  raw.imgdata.params.user_mul[3] = raw.imgdata.params.user_mul[1];
}

}  // namespace

// LibRaw reads the buffer and never writes it; its interface asks for a non-const pointer.
int isRaw(const uint8_t* data, size_t size) {
  auto raw = std::make_unique<LibRaw>();
  return raw->open_buffer(const_cast<uint8_t*>(data), size) == LIBRAW_SUCCESS ? 1 : 0;
}

const char* rawSize(const uint8_t* data, size_t size, int* width, int* height) {
  auto raw = std::make_unique<LibRaw>();
  if (raw->open_buffer(const_cast<uint8_t*>(data), size) != LIBRAW_SUCCESS)
    return "LibRaw does not read this file";
  raw->adjust_sizes_info_only();
  *width = raw->imgdata.sizes.iwidth;
  *height = raw->imgdata.sizes.iheight;
  return nullptr;
}

const char* developRaw(const uint8_t* data, size_t size, GpWhiteBalance wb, GpRaster* out) {
  auto raw = std::make_unique<LibRaw>();
  if (raw->open_buffer(const_cast<uint8_t*>(data), size) != LIBRAW_SUCCESS)
    return "LibRaw does not read this file";
  if (raw->unpack() != LIBRAW_SUCCESS) return "LibRaw could not unpack the picture";
  auto& params = raw->imgdata.params;
  params.output_bps = 16;
  params.use_camera_wb = wb.asShot ? 1 : 0;
  if (!wb.asShot && wb.kelvin > 0) colourTemperature(*raw, wb.kelvin);
  if (raw->dcraw_process() != LIBRAW_SUCCESS) return "LibRaw could not develop the picture";
  int error = 0;
  libraw_processed_image_t* image = raw->dcraw_make_mem_image(&error);
  if (!image) return "LibRaw gave no picture";
  const size_t bytes = image->data_size;
  auto* samples = static_cast<uint8_t*>(std::malloc(bytes));
  if (samples) std::memcpy(samples, image->data, bytes);
  const bool rgb16 = image->colors == 3 && image->bits == 16;
  *out = {image->width, image->height, 16, samples};
  LibRaw::dcraw_clear_mem(image);
  if (!samples) return "out of memory";
  if (!rgb16) {
    std::free(samples);
    out->samples = nullptr;
    return "LibRaw gave no 16-bit RGB picture";
  }
  return nullptr;
}

}  // namespace gpimage
