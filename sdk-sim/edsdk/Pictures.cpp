/*
 * Draws the test chart of a simulated shot and converts pixels to and from a simple RAW container.
 * renderPicture paints the texts of describeSettings over bars and a ramp; encodeRaw widens the
 * 8-bit samples to 16 bits behind a 40-byte header, and decodeRaw accepts just that layout.
 * develop rebalances the decoded samples and to8Bit narrows them to a raster again. The functions
 * share no state beyond constant tables.
 */
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace edssim {
namespace {

const char* const kAvTexts[] = {"1.0", "1.1", "1.2", "1.4", "1.6", "1.8", "2.0", "2.2",
                                "2.5", "2.8", "3.2", "3.5", "4.0", "4.5", "5.0", "5.6",
                                "6.3", "7.1", "8.0", "9.0", "10",  "11",  "13",  "14",
                                "16",  "18",  "20",  "22",  "25",  "29",  "32",  "36",
                                "40",  "45",  "51",  "57",  "64",  "72",  "81",  "91"};

const char* const kTvTexts[] = {
    "30\"",   "25\"",    "20\"",    "15\"",   "13\"",   "10\"",   "8\"",    "6\"",    "5\"",
    "4\"",    "3\"2",    "2\"5",    "2\"",    "1\"6",   "1\"3",   "1\"",    "0\"8",   "0\"6",
    "0\"5",   "0\"4",    "0\"3",    "1/4",    "1/5",    "1/6",    "1/8",    "1/10",   "1/13",
    "1/15",   "1/20",    "1/25",    "1/30",   "1/40",   "1/50",   "1/60",   "1/80",   "1/100",
    "1/125",  "1/160",   "1/200",   "1/250",  "1/320",  "1/400",  "1/500",  "1/640",  "1/800",
    "1/1000", "1/1250",  "1/1600",  "1/2000", "1/2500", "1/3200", "1/4000", "1/5000", "1/6400",
    "1/8000", "1/10000", "1/12800", "1/16000"};

const char* const kWbTexts[] = {"AUTO",  "DAYLIGHT",          "CLOUDY", "TUNGSTEN", "FLUORESCENT",
                                "FLASH", "FLUORESCENT LIGHT", "CUSTOM", "SHADE",    "KELVIN"};

// Bits 3 and up of a code count whole stops, the low three bits eighths of a stop, of which 3 and
// 4 become one third and 5 to 7 two thirds. Aperture 0x2D is stop 5, less firstStop 1 makes 4, and
// its low bits 5 give two thirds: 4 * 3 + 2 = 14, "5.0". Codes below firstStop come out negative,
// so callers check both ends before indexing.
int thirdsIndex(int32_t code, int32_t firstStop) {
  const int stop = (code >> 3) - firstStop;
  const int third = (code & 7) >= 5 ? 2 : ((code & 7) >= 3 ? 1 : 0);
  return stop * 3 + third;
}

std::string isoText(int32_t code) {
  if (code == 0) return "ISO AUTO";
  // Eight codes make one doubling, with 0x40 as ISO 50. Code 0x4B gives 50 * 2^(11/8), about 130,
  // which the search below rounds to the nominal 125.
  const double iso = 50.0 * std::pow(2.0, (code - 0x40) / 8.0);
  static const int kNominal[] = {50,   64,   80,   100,  125,   160,   200,   250,
                                 320,  400,  500,  640,  800,   1000,  1250,  1600,
                                 2000, 2500, 3200, 6400, 12800, 25600, 51200, 102400};
  int best = kNominal[0];
  for (int n : kNominal)
    if (std::fabs(n - iso) < std::fabs(best - iso)) best = n;
  return "ISO " + std::to_string(best);
}

std::string avText(int32_t code) {
  const int n = thirdsIndex(code & 0xFFFF, 1);
  return n >= 0 && n < 40 ? std::string("F") + kAvTexts[n] : "F?";
}

std::string tvText(int32_t code) {
  // These codes lie below the first table entry (0x10) and would otherwise end as "TV?".
  if (code >= 0x04 && code < 0x10) return "BULB";
  const int n = thirdsIndex(code & 0xFFFF, 2);
  return n >= 0 && n < 58 ? kTvTexts[n] : "TV?";
}

std::string wbText(int32_t wb, int32_t kelvin) {
  const int low = wb & 0xFF;
  if (low == 9) return "WB " + std::to_string(kelvin) + "K";
  return std::string("WB ") + (low < 10 ? kWbTexts[low] : "PC");
}

std::string expText(int32_t code) {
  // The low byte is signed and counts eighths of a stop: 0xFB is -5, shown as "EV -0.66". The sign
  // is written separately because the whole part may be 0.
  const int v = static_cast<int8_t>(code & 0xFF);
  const int whole = std::abs(v) / 8, rest = std::abs(v) % 8;
  const char* frac = rest >= 5 ? ".66" : (rest >= 3 ? ".33" : ".00");
  return std::string("EV ") + (v < 0 ? "-" : "+") + std::to_string(whole) + frac;
}

std::string qualityText(int32_t q) {
  const int format = (q >> 20) & 0xF;
  if (format == 2 || format == 6) return (q & 0xF0) ? "RAW+JPEG" : "RAW";
  static const char* const kSizes[] = {"LARGE", "MEDIUM", "SMALL", "", "", "MEDIUM1", "MEDIUM2"};
  const int size = (q >> 24) & 0xF;
  const int quality = (q >> 16) & 0xF;
  return std::string(size < 7 ? kSizes[size] : "") + (quality == 2 ? " NORMAL" : " FINE");
}

// Gains of a white balance relative to daylight.
void gains(int32_t wb, int32_t kelvin, double g[3]) {
  double k = 5200;
  switch (wb & 0xFF) {
    case 1:
      k = 5200;
      break;
    case 2:
      k = 6000;
      break;
    case 3:
      k = 3200;
      break;
    case 4:
    case 6:
      k = 4000;
      break;
    case 5:
      k = 6000;
      break;
    case 8:
      k = 7000;
      break;
    case 9:
      // The clamp keeps the red and blue gains above zero (at 12000 blue is still about 0.22),
      // which develop relies on when it divides by them.
      k = std::clamp<double>(kelvin, 2000, 12000);
      break;
    default:
      k = 5200;
      break;
  }
  // Lower temperatures are corrected with less red and more blue.
  const double t = (k - 5200.0) / 5200.0;
  g[0] = 1.0 + 0.6 * t;
  g[1] = 1.0;
  g[2] = 1.0 - 0.6 * t;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The top byte is widened before its shift, as a promoted int would run into the sign bit.
uint32_t get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

const char kRawMagic[] = "EDSIMRAW";
constexpr size_t kRawHeader = 8 + 4 * 8;

}  // namespace

std::vector<std::string> describeSettings(const ShotSettings& s) {
  return {s.name,
          s.model,
          isoText(s.iso) + "  " + avText(s.av) + "  " + tvText(s.tv),
          wbText(s.wb, s.kelvin) + "  " + expText(s.expComp),
          qualityText(s.quality),
          s.colorSpace == 2 ? "ADOBE RGB" : "SRGB"};
}

void renderPicture(Raster& r, int width, int height, const ShotSettings& s) {
  // The old pixels may survive the resize, so the rows below have to cover the whole raster.
  r.resize(width, height);
  static const Rgb kBars[] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                              {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};
  // Colour bars above, a grey ramp below: each drawn as one row, then copied.
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  const int barsEnd = height * 2 / 3;
  for (int x = 0; x < width; ++x) {
    const uint8_t v = static_cast<uint8_t>(x * 255 / std::max(1, width - 1));
    r.set(x, 0, kBars[x * 8 / width]);
    r.set(x, height - 1, {v, v, v});
  }
  // The first and last rows are the templates and stay out of the loop, since memcpy must not copy
  // a row onto itself.
  for (int y = 1; y < height - 1; ++y)
    std::memcpy(r.pixel(0, y), r.pixel(0, y < barsEnd ? 0 : height - 1), rowBytes);
  const auto lines = describeSettings(s);
  const int scale = std::max(1, height / 160);
  const int lineHeight = 9 * scale;
  const int boxH = lineHeight * static_cast<int>(lines.size()) + 2 * scale;
  r.fillRect(0, height / 6, width, boxH, {0, 0, 0});
  for (size_t i = 0; i < lines.size(); ++i)
    r.text(2 * scale, height / 6 + scale + static_cast<int>(i) * lineHeight, lines[i], scale,
           {255, 255, 255});
}

std::vector<uint8_t> encodeRaw(const Raster& picture, int32_t wb, int32_t kelvin) {
  std::vector<uint8_t> out(kRawMagic, kRawMagic + 8);
  put32(out, 1);
  put32(out, static_cast<uint32_t>(picture.width()));
  put32(out, static_cast<uint32_t>(picture.height()));
  put32(out, static_cast<uint32_t>(wb));
  put32(out, static_cast<uint32_t>(kelvin));
  for (int i = 0; i < 3; ++i) put32(out, 0);
  out.reserve(out.size() + picture.bytes().size() * 2);
  for (uint8_t v : picture.bytes()) {
    // Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535 and the shift in
    // to8Bit restores the exact value.
    const uint16_t s = static_cast<uint16_t>(v * 257);
    out.push_back(static_cast<uint8_t>(s));
    out.push_back(static_cast<uint8_t>(s >> 8));
  }
  return out;
}

bool decodeRaw(const std::vector<uint8_t>& bytes, RawImage& out) {
  if (bytes.size() < kRawHeader || std::memcmp(bytes.data(), kRawMagic, 8) != 0) return false;
  const uint8_t* p = bytes.data() + 8;
  if (get32(p) != 1) return false;
  const uint32_t w = get32(p + 4), h = get32(p + 8);
  // Limiting the sides first keeps the size computation from overflowing: 20000 * 20000 * 3 * 2 is
  // 2.4 billion, which fits even a 32-bit size_t.
  if (w == 0 || h == 0 || w > 20000 || h > 20000) return false;
  const size_t samples = static_cast<size_t>(w) * h * 3;
  // The length must match exactly, so cut-off files and trailing bytes are both refused. Up to
  // here out has not been changed.
  if (bytes.size() != kRawHeader + samples * 2) return false;
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.wb = static_cast<int32_t>(get32(p + 12));
  out.kelvin = static_cast<int32_t>(get32(p + 16));
  out.samples.resize(samples);
  const uint8_t* s = bytes.data() + kRawHeader;
  for (size_t i = 0; i < samples; ++i)
    out.samples[i] = static_cast<uint16_t>(s[2 * i] | s[2 * i + 1] << 8);
  return true;
}

bool isJpeg(const std::vector<uint8_t>& bytes) {
  return bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::vector<uint16_t> develop(const RawImage& raw, int32_t wb, int32_t kelvin) {
  double shot[3], target[3];
  gains(raw.wb, raw.kelvin, shot);
  gains(wb, kelvin, target);
  std::vector<uint16_t> out(raw.samples.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const int c = static_cast<int>(i % 3);
    // Dividing by the shot's gain undoes its balance before the new one is applied. From daylight
    // to 3200 K, a red sample of 10000 becomes 7692 and a blue one 12307.
    const double v = raw.samples[i] * target[c] / shot[c];
    // Without the clamp, a bright sample raised past 65535 would not fit the 16-bit result.
    out[i] = static_cast<uint16_t>(std::clamp(v, 0.0, 65535.0));
  }
  return out;
}

Raster to8Bit(const std::vector<uint16_t>& samples, int width, int height) {
  Raster r(width, height);
  // The shorter of the two lengths ends the copy, so a size that does not match the samples cannot
  // run past either buffer.
  for (size_t i = 0; i < samples.size() && i < r.bytes().size(); ++i)
    r.bytes()[i] = static_cast<uint8_t>(samples[i] >> 8);
  return r;
}

}  // namespace edssim
