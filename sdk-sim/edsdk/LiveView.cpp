#include "LiveView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace edssim {
namespace {

// A square wave whose edges soften as the lens leaves the focus.
double stripe(double u, double period, double edge) {
  double p = std::fmod(u, period);
  if (p < 0) p += period;
  const double half = period / 2;
  const double d = std::min({p, std::fabs(p - half), period - p});  // distance to an edge
  const double level = std::min(d / edge, 1.0) * 0.5;
  return p < half ? 0.5 + level : 0.5 - level;
}

}  // namespace

Raster renderEvfFrame(const EvfState& s) {
  Raster r(kEvfWidth, kEvfHeight);
  const double edge = 0.6 + std::abs(s.defocus) * 1.5;
  const double shift = static_cast<double>(s.frame % 100000) * 4.0;
  const double zoom = std::max(1, s.zoom);
  const double ox = s.zoom > 1 ? s.zoomX * kEvfWidth / double(kSensorWidth) : 0;
  const double oy = s.zoom > 1 ? s.zoomY * kEvfHeight / double(kSensorHeight) : 0;
  for (int y = 0; y < kEvfHeight; ++y) {
    const double sy = oy + y / zoom;
    for (int x = 0; x < kEvfWidth; ++x) {
      const double sx = ox + x / zoom;
      const double a = stripe(sx + sy + shift, 64, edge * (s.depthOfField ? 0.5 : 1.0));
      const double b = stripe(sx - sy, 96, edge);
      uint8_t* p = r.pixel(x, y);
      p[0] = static_cast<uint8_t>(40 + 180 * a);
      p[1] = static_cast<uint8_t>(40 + 150 * b);
      p[2] = static_cast<uint8_t>(60 + 120 * (1 - a));
    }
  }
  // A ball that bounces across the picture.
  const int period = 2 * (kEvfWidth - 80);
  const int step = static_cast<int>((s.frame * 12) % period);
  const int bx = step < kEvfWidth - 80 ? step : period - step;
  const int by = 200 + static_cast<int>(120 * std::sin(s.frame * 0.15));
  for (int y = -40; y <= 40; ++y)
    for (int x = -40; x <= 40; ++x)
      if (x * x + y * y <= 1600) r.set(bx + 40 + x, by + y, {250, 220, 40});
  char line[96];
  r.fillRect(0, 0, kEvfWidth, 64, {0, 0, 0});
  std::snprintf(line, sizeof line, "LIVE VIEW  FRAME %06llu", static_cast<unsigned long long>(s.frame));
  r.text(12, 8, line, 3, {255, 255, 255});
  std::snprintf(line, sizeof line, "FOCUS %+d  ZOOM X%d%s  %s", s.defocus, s.zoom,
                s.depthOfField ? "  DOF" : "", s.label.c_str());
  r.text(12, 38, line, 2, s.defocus == 0 ? Rgb{80, 255, 80} : Rgb{255, 160, 80});
  return r;
}

std::vector<uint32_t> histogramOf(const Raster& frame) {
  std::vector<uint32_t> h(1024);
  const auto& b = frame.bytes();
  for (size_t i = 0; i + 2 < b.size(); i += 3) {
    const unsigned y = (b[i] * 77u + b[i + 1] * 150u + b[i + 2] * 29u) >> 8;
    ++h[std::min(y, 255u)];
    ++h[256 + b[i]];
    ++h[512 + b[i + 1]];
    ++h[768 + b[i + 2]];
  }
  return h;
}

}  // namespace edssim
