// Live-view frames: a moving test pattern that shows the frame number and the focus.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Raster.h"

namespace edssim {

constexpr int kEvfWidth = 960, kEvfHeight = 640;
constexpr int kSensorWidth = 5760, kSensorHeight = 3840;

struct EvfState {
  int width = kEvfWidth, height = kEvfHeight;
  uint64_t frame = 0;
  int defocus = 0;  // lens steps away from sharp
  int zoom = 1;
  int32_t zoomX = 0, zoomY = 0;  // top left of the magnified area, sensor coordinates
  bool depthOfField = false;
  std::string label;
};

struct EvfMeta {
  int32_t zoomPosition[2] = {0, 0};
  int32_t zoomRect[4] = {0, 0, 0, 0};
  int32_t imagePosition[2] = {0, 0};
  int32_t coordinateSystem[2] = {kSensorWidth, kSensorHeight};
  // The frame the histogram is counted from when first read; dropped then.
  mutable std::shared_ptr<const Raster> histogramSource;
  // 256 bins each of luminance, red, green and blue.
  const std::vector<uint32_t>& histogram() const;

 private:
  mutable std::vector<uint32_t> histogram_ = std::vector<uint32_t>(1024);
};

// Draws the frame into `into`, which is resized only when its size differs.
void renderEvfFrame(const EvfState& state, Raster& into);
std::vector<uint32_t> histogramOf(const Raster& frame);

}  // namespace edssim
