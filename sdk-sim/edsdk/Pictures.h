// Pictures the simulated camera takes: their content, the stand-in RAW format, thumbnails
// and RAW development.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Raster.h"

namespace edssim {

struct ShotSettings {
  std::string name;
  std::string model;
  int32_t quality = 0, iso = 0, av = 0, tv = 0, wb = 0, kelvin = 5200, expComp = 0;
  int32_t pictureStyle = 0, colorSpace = 0, shootingMode = 0;
  int focusError = 0;
};

// A test chart with the settings written on it, drawn over the whole of
// `into` at the given size (a camera keeps one raster for all its pictures).
void renderPicture(Raster& into, int width, int height, const ShotSettings& s);
std::vector<std::string> describeSettings(const ShotSettings& s);

// Stand-in RAW file: "EDSIMRAW", version, width, height, white balance, colour temperature,
// three reserved words, then 16-bit little-endian RGB samples.
struct RawImage {
  int width = 0, height = 0;
  int32_t wb = 0, kelvin = 5200;
  std::vector<uint16_t> samples;
};
std::vector<uint8_t> encodeRaw(const Raster& picture, int32_t wb, int32_t kelvin);
bool decodeRaw(const std::vector<uint8_t>& bytes, RawImage& out);
bool isJpeg(const std::vector<uint8_t>& bytes);

// 16-bit RGB with the white balance changed from the shot's to (wb, kelvin).
std::vector<uint16_t> develop(const RawImage& raw, int32_t wb, int32_t kelvin);
Raster to8Bit(const std::vector<uint16_t>& samples, int width, int height);
// Thumbnail size of every picture.
constexpr int kThumbWidth = 160, kThumbHeight = 106;

}  // namespace edssim
