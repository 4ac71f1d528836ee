// EdsImage.dll, loaded from the folder of this library, and its codecs.
#pragma once

#include <cstdint>
#include <vector>

#include "EdsImageApi.h"
#include "Raster.h"

namespace edssim {

class ImageLib {
 public:
  // Loads the codec library once; false when it is missing or unusable.
  bool load();
  bool loaded() const { return loaded_; }
  bool jpeg(const Raster& picture, int quality, const std::vector<uint8_t>& icc,
            std::vector<uint8_t>& out) const;
  bool decodeJpeg(const std::vector<uint8_t>& data, Raster& out) const;
  bool tiff(const void* rgb, int width, int height, int bits, const std::vector<uint8_t>& icc,
            std::vector<uint8_t>& out) const;

 private:
  bool loaded_ = false;
  EdsImageApi api_{};
};

}  // namespace edssim
