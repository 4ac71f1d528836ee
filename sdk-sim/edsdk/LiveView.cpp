/*
 * Draws live-view frames from an EvfState and counts their histograms. Two stripe patterns are
 * precomputed as tables over one period, so that a pixel costs two additions and three lookups
 * instead of a call to stripe(). The ball and then the text band are painted over the stripes,
 * which cover the whole raster and so erase the previous frame. The histogram is left uncounted
 * until somebody asks for it.
 */
#include "LiveView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace edssim {
namespace {

// A square wave whose edges soften as the lens leaves the focus.
double stripe(double u, double period, double edge) {
  // fmod keeps the sign of u, so a negative position is moved up into 0..period.
  double p = std::fmod(u, period);
  if (p < 0) p += period;
  const double half = period / 2;
  const double d = std::min({p, std::fabs(p - half), period - p});  // distance to an edge
  // Reaches 0.5 at a distance of edge from the nearest border. With edge 0.6, a point 0.3 inside
  // the bright half gives level 0.25 and the result 0.75; on the border itself it is 0.5.
  const double level = std::min(d / edge, 1.0) * 0.5;
  return p < half ? 0.5 + level : 0.5 - level;
}

}  // namespace

// Colour levels of one stripe pattern over a period, in 1/16 pixel steps.
struct StripeTable {
  // A period of 64 pixels gives 1024 entries. level is sized from the parameter, and period16 is
  // set before the loop uses it.
  StripeTable(int period, double edge) : period16(period * 16), level(period * 16) {
    for (int i = 0; i < period16; ++i) level[i] = stripe(i / 16.0, period, edge);
  }
  int period16;
  std::vector<double> level;
};

namespace {

// Phase of a 1/16-pixel position in a pattern of period16 (non-negative).
int64_t phaseOf(int64_t u16, int period16) {
  const int64_t p = u16 % period16;
  return p < 0 ? p + period16 : p;
}

void drawStripes(const EvfState& s, double edge, Raster& r) {
  const int w = r.width(), h = r.height();
  const double zoom = std::max(1, s.zoom);
  // Scales the sensor position to frame pixels: zoomX 2400 in a frame 960 wide becomes 400.
  // Without magnification the offset is ignored.
  const double ox = s.zoom > 1 ? s.zoomX * w / double(kSensorWidth) : 0;
  const double oy = s.zoom > 1 ? s.zoomY * h / double(kSensorHeight) : 0;
  // Depth of field halves the soft edge of the first pattern, which colours red and blue; the
  // green pattern keeps its softness.
  const StripeTable first(64, edge * (s.depthOfField ? 0.5 : 1.0)), second(96, edge);
  // Colours of the two patterns by phase.
  std::vector<uint8_t> red(first.period16), blue(first.period16), green(second.period16);
  for (int i = 0; i < first.period16; ++i) {
    red[i] = static_cast<uint8_t>(40 + 180 * first.level[i]);
    blue[i] = static_cast<uint8_t>(60 + 120 * (1 - first.level[i]));
  }
  for (int i = 0; i < second.period16; ++i)
    green[i] = static_cast<uint8_t>(40 + 150 * second.level[i]);
  // Per column and per row phases; a pixel adds the two and wraps once.
  std::vector<int32_t> column1(w), column2(w);
  for (int x = 0; x < w; ++x) {
    const int64_t sx16 = std::llround((ox + x / zoom) * 16);
    column1[x] = static_cast<int32_t>(phaseOf(sx16, first.period16));
    column2[x] = static_cast<int32_t>(phaseOf(sx16, second.period16));
  }
  // The first pattern moves 4 pixels per frame. The frame number wraps at 100000, which is 400000
  // pixels or exactly 6250 periods of 64, so the wrap causes no jump.
  const int64_t shift16 = std::llround(static_cast<double>(s.frame % 100000) * 4.0 * 16);
  for (int y = 0; y < h; ++y) {
    const int64_t sy16 = std::llround((oy + y / zoom) * 16);
    const int32_t row1 = static_cast<int32_t>(phaseOf(sy16 + shift16, first.period16));
    // The minus sign makes the second pattern slope the other way; it has no shift and stands
    // still.
    const int32_t row2 = static_cast<int32_t>(phaseOf(-sy16, second.period16));
    uint8_t* p = r.pixel(0, y);
    for (int x = 0; x < w; ++x, p += 3) {
      // Both phases are below the period, so their sum is below two periods and one subtraction
      // brings it back into the table.
      int32_t a = column1[x] + row1;
      if (a >= first.period16) a -= first.period16;
      int32_t b = column2[x] + row2;
      if (b >= second.period16) b -= second.period16;
      p[0] = red[a];
      p[1] = green[b];
      p[2] = blue[a];
    }
  }
}

}  // namespace

void renderEvfFrame(const EvfState& s, Raster& r) {
  if (r.width() != s.width || r.height() != s.height) r = Raster(s.width, s.height);
  const int w = r.width(), h = r.height();
  drawStripes(s, 0.6 + std::abs(s.defocus) * 1.5, r);
  // A ball that bounces across the picture; ball and texts grow with the frame.
  const int unit = std::max(1, std::min(w / kEvfWidth, h / kEvfHeight));
  const int radius = 40 * unit;
  // The ball's way there and back; at least 1, because it is a divisor in the next step.
  const int period = std::max(1, 2 * (w - 2 * radius));
  const int step = static_cast<int>((s.frame * 12 * unit) % period);
  // The second half of the period runs backwards. At width 960 the period is 1760, so frame 100
  // gives step 1200 and bx 560. bx is the left side of the ball, not its centre.
  const int bx = step < w - 2 * radius ? step : period - step;
  const int bounce = 200 + static_cast<int>(120 * std::sin(s.frame * 0.15));
  const int by = std::min(h - 1, bounce * h / kEvfHeight);
  for (int y = -radius; y <= radius; ++y)
    for (int x = -radius; x <= radius; ++x)
      if (x * x + y * y <= radius * radius) r.set(bx + radius + x, by + y, {250, 220, 40});
  char line[96];
  r.fillRect(0, 0, w, 64 * unit, {0, 0, 0});
  std::snprintf(line, sizeof line, "LIVE VIEW  FRAME %06llu",
                static_cast<unsigned long long>(s.frame));
  r.text(12 * unit, 8 * unit, line, 3 * unit, {255, 255, 255});
  std::snprintf(line, sizeof line, "FOCUS %+d  ZOOM X%d%s  %s", s.defocus, s.zoom,
                s.depthOfField ? "  DOF" : "", s.label.c_str());
  const Rgb focusColour = s.defocus == 0 ? Rgb{80, 255, 80} : Rgb{255, 160, 80};
  r.text(12 * unit, 38 * unit, line, 2 * unit, focusColour);
}

const std::vector<uint32_t>& EvfMeta::histogram() const {
  // Counts once and keeps the result. Without a source it returns the last count, or 1024 zeros if
  // there was none.
  if (histogramSource) {
    histogram_ = histogramOf(*histogramSource);
    histogramSource.reset();  // the camera may draw into it again
  }
  return histogram_;
}

std::vector<uint32_t> histogramOf(const Raster& frame) {
  std::vector<uint32_t> h(1024);
  const auto& b = frame.bytes();
  for (size_t i = 0; i + 2 < b.size(); i += 3) {
    // The weights add up to 256, so the shift gives 0..255: pure red 255 lands in bin 76.
    const unsigned y = (b[i] * 77u + b[i + 1] * 150u + b[i + 2] * 29u) >> 8;
    ++h[std::min(y, 255u)];
    ++h[256 + b[i]];
    ++h[512 + b[i + 1]];
    ++h[768 + b[i + 2]];
  }
  return h;
}

}  // namespace edssim
