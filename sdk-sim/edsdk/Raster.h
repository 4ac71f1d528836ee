// An 8-bit RGB picture with the few drawing routines the simulated camera needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace edssim {

struct Rgb {
  uint8_t r, g, b;
};

class Raster {
 public:
  Raster(int width, int height);
  // A new size; the pixels are left to be drawn over, the memory kept when it is enough.
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  uint8_t* pixel(int x, int y) { return &rgb_[(static_cast<size_t>(y) * width_ + x) * 3]; }
  const std::vector<uint8_t>& bytes() const { return rgb_; }
  std::vector<uint8_t>& bytes() { return rgb_; }
  void set(int x, int y, Rgb c);
  void fillRect(int x, int y, int w, int h, Rgb c);
  // Upper-case 5 x 7 glyphs, each pixel drawn as scale x scale.
  void text(int x, int y, const std::string& s, int scale, Rgb c);
  static int textWidth(const std::string& s, int scale) {
    return static_cast<int>(s.size()) * 6 * scale;
  }
  // A smaller copy (box filter).
  Raster scaled(int width, int height) const;

 private:
  int width_, height_;
  std::vector<uint8_t> rgb_;
};

}  // namespace edssim
