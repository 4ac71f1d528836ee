/*
 * Wraps the codec functions of an image library loaded at run time. load() fills the function
 * table api_, and until it has succeeded the codec methods return false and leave their output
 * alone. The library allocates its results itself, so they are copied into the caller's object and
 * then given back through its own freeBuffer.
 */
#include "ImageLib.h"

#include <string>

#include "edscommon/ModuleFile.h"

namespace edssim {
namespace {

bool take(int rc, uint8_t* buffer, size_t size, void (*freeBuffer)(void*),
          std::vector<uint8_t>& out) {
  // On failure the buffer is not touched and out keeps its old content.
  if (rc != 0) return false;
  out.assign(buffer, buffer + size);
  freeBuffer(buffer);
  return true;
}

}  // namespace

bool ImageLib::load() {
  // A failed load leaves loaded_ false, so the next call tries again.
  if (!loaded_) loaded_ = edscommon::loadImageApi(EDS_IMAGE_API_VERSION, api_);
  return loaded_;
}

bool ImageLib::jpeg(const Raster& picture, int quality, const std::vector<uint8_t>& icc,
                    std::vector<uint8_t>& out) const {
  if (!loaded_) return false;
  uint8_t* buffer = nullptr;
  size_t size = 0;
  // An empty profile goes over as nullptr with size 0.
  const int rc = api_.encodeJpeg(picture.bytes().data(), picture.width(), picture.height(), quality,
                                 icc.empty() ? nullptr : icc.data(), icc.size(), &buffer, &size);
  return take(rc, buffer, size, api_.freeBuffer, out);
}

bool ImageLib::decodeJpeg(const std::vector<uint8_t>& data, Raster& out) const {
  if (!loaded_) return false;
  uint8_t* rgb = nullptr;
  int w = 0, h = 0;
  if (api_.decodeJpeg(data.data(), data.size(), &rgb, &w, &h) != 0) return false;
  out = Raster(w, h);
  std::copy(rgb, rgb + static_cast<size_t>(w) * h * 3, out.bytes().begin());
  api_.freeBuffer(rgb);
  return true;
}

bool ImageLib::tiff(const void* rgb, int width, int height, int bits,
                    const std::vector<uint8_t>& icc, std::vector<uint8_t>& out) const {
  if (!loaded_) return false;
  uint8_t* buffer = nullptr;
  size_t size = 0;
  const int rc = api_.encodeTiff(rgb, width, height, bits, icc.empty() ? nullptr : icc.data(),
                                 icc.size(), &buffer, &size);
  return take(rc, buffer, size, api_.freeBuffer, out);
}

}  // namespace edssim
