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

// Colour levels of one stripe pattern over a period, in 1/16 pixel steps.
struct StripeTable {
  StripeTable(int period, double edge) : period16(period * 16), level(period * 16) {
    for (int i = 0; i < period16; ++i) level[i] = stripe(i / 16.0, period, edge);
  }
  int period16;
  std::vector<double> level;
};

Raster renderEvfFrame(const EvfState& s) {
  Raster r(kEvfWidth, kEvfHeight);
  const double edge = 0.6 + std::abs(s.defocus) * 1.5;
  const double shift = static_cast<double>(s.frame % 100000) * 4.0;
  const double zoom = std::max(1, s.zoom);
  const double ox = s.zoom > 1 ? s.zoomX * kEvfWidth / double(kSensorWidth) : 0;
  const double oy = s.zoom > 1 ? s.zoomY * kEvfHeight / double(kSensorHeight) : 0;
  const StripeTable first(64, edge * (s.depthOfField ? 0.5 : 1.0)), second(96, edge);
  // Colours of the two patterns by phase.
  std::vector<uint8_t> red(first.period16), blue(first.period16), green(second.period16);
  for (int i = 0; i < first.period16; ++i) {
    red[i] = static_cast<uint8_t>(40 + 180 * first.level[i]);
    blue[i] = static_cast<uint8_t>(60 + 120 * (1 - first.level[i]));
  }
  for (int i = 0; i < second.period16; ++i) green[i] = static_cast<uint8_t>(40 + 150 * second.level[i]);
  auto phase = [](int64_t u16, int period16) {
    int64_t p = u16 % period16;
    return static_cast<size_t>(p < 0 ? p + period16 : p);
  };
  std::vector<int64_t> sx16(kEvfWidth);
  for (int x = 0; x < kEvfWidth; ++x) sx16[x] = std::llround((ox + x / zoom) * 16);
  const int64_t shift16 = std::llround(shift * 16);
  for (int y = 0; y < kEvfHeight; ++y) {
    const int64_t sy16 = std::llround((oy + y / zoom) * 16);
    uint8_t* p = r.pixel(0, y);
    for (int x = 0; x < kEvfWidth; ++x, p += 3) {
      const size_t a = phase(sx16[x] + sy16 + shift16, first.period16);
      p[0] = red[a];
      p[1] = green[phase(sx16[x] - sy16, second.period16)];
      p[2] = blue[a];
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
