// A small RAW picture for the tests: a DNG (a TIFF with a colour filter
// array, as LibRaw reads it) of a gradient behind an RGGB Bayer pattern.
#pragma once

#include <string>
#include <vector>

#include <tiffio.h>

namespace gp2test {

inline bool writeRawSample(const std::string& path, int width, int height) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  if (!t) return false;
  TIFFSetField(t, TIFFTAG_SUBFILETYPE, 0);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, 32803);  // colour filter array
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(t, TIFFTAG_MAKE, "Canon");
  TIFFSetField(t, TIFFTAG_MODEL, "Test Body");
  static const uint8_t version[4] = {1, 4, 0, 0};
  TIFFSetField(t, TIFFTAG_DNGVERSION, version);
  TIFFSetField(t, TIFFTAG_UNIQUECAMERAMODEL, "Test Body");
  static const uint16_t repeat[2] = {2, 2};
  TIFFSetField(t, TIFFTAG_CFAREPEATPATTERNDIM, repeat);
  TIFFSetField(t, TIFFTAG_CFAPATTERN, 4, "\x00\x01\x01\x02");
  static const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  TIFFSetField(t, TIFFTAG_COLORMATRIX1, 9, identity);
  static const float neutral[3] = {0.5f, 1.0f, 0.8f};
  TIFFSetField(t, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, height);
  std::vector<uint16_t> row(static_cast<size_t>(width));
  bool ok = true;
  for (int y = 0; y < height && ok; ++y) {
    for (int x = 0; x < width; ++x) row[x] = static_cast<uint16_t>(200 * x + 300 * y + 1000);
    ok = TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0) == 1;
  }
  TIFFClose(t);
  return ok;
}

}  // namespace gp2test
