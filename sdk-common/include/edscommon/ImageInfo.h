// The record of an image reference: an RGB picture of its size and depth.
#pragma once

#include <cstdint>

#include "EdsSimTypes.h"

namespace edscommon {

inline EdsImageInfo rgbImageInfo(int width, int height, uint32_t bitsPerComponent) {
  EdsImageInfo info{};
  info.width = static_cast<uint32_t>(width);
  info.height = static_cast<uint32_t>(height);
  info.components = 3;
  info.bitsPerComponent = bitsPerComponent;
  info.usedArea = {0, 0, width, height};
  return info;
}

}  // namespace edscommon
