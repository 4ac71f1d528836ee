// TIFF through libtiff, written into memory: RGB, 8 or 16 bits, with an ICC profile.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <tiffio.h>

#include "Codecs.h"

namespace gpimage {

namespace {

// The vector stands in for the output file; at is where the next write goes.
struct MemoryFile {
  std::vector<uint8_t> bytes;
  toff_t at = 0;
};

// The output is only written, so reads yield nothing.
tsize_t readNothing(thandle_t, tdata_t, tsize_t) { return 0; }

tsize_t writeBytes(thandle_t handle, tdata_t data, tsize_t size) {
  auto* file = static_cast<MemoryFile*>(handle);
  // Grows only when the write passes the end: 20 bytes at 90 of 100 make it 110. libtiff also goes
  // back to fill in offsets, which overwrites in place.
  if (file->at + size > file->bytes.size()) file->bytes.resize(file->at + size);
  std::memcpy(file->bytes.data() + file->at, data, size);
  file->at += size;
  return size;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  const toff_t base = whence == SEEK_CUR ? file->at : whence == SEEK_END ? file->bytes.size() : 0;
  file->at = base + offset;
  // libtiff expects the new position back.
  return file->at;
}

// The MemoryFile is a local of encodeTiff and must outlive TIFFClose, so there is nothing to
// close.
int closeNothing(thandle_t) { return 0; }
toff_t sizeOf(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes.size(); }
// 0 tells libtiff that there is no mapping and it must use the other functions.
int mapNothing(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapNothing(thandle_t, tdata_t, toff_t) {}

}  // namespace

const char* encodeTiff(const GpRaster* in, const uint8_t* icc, size_t iccSize, uint8_t** out,
                       size_t* outSize) {
  if (in->bitsPerSample != 8 && in->bitsPerSample != 16) return "TIFF takes 8 or 16 bits";
  MemoryFile file;
  TIFF* tiff = TIFFClientOpen("memory", "w", &file, readNothing, writeBytes, seekTo, closeNothing,
                              sizeOf, mapNothing, unmapNothing);
  if (!tiff) return "libtiff cannot open its output";
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(in->width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(in->height));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, in->bitsPerSample);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  // Sixteen rows to a strip; the rows are still handed over one at a time, in order.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
  if (icc && iccSize) TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(iccSize), icc);
  // Bytes per row: 100 pixels at 16 bits take 100 * 3 * 2 = 600. Rows must be packed without
  // padding.
  const size_t row = static_cast<size_t>(in->width) * 3 * (in->bitsPerSample / 8);
  bool ok = true;
  for (int y = 0; y < in->height && ok; ++y)
    ok = TIFFWriteScanline(tiff, in->samples + row * y, static_cast<uint32_t>(y), 0) == 1;
  // Closing writes what is pending and the directory, so the bytes are complete only after it. It
  // also comes before the error return, to release the handle.
  TIFFClose(tiff);
  if (!ok) return "libtiff could not write a row";
  *out = static_cast<uint8_t*>(std::malloc(file.bytes.size()));
  if (!*out) return "out of memory";
  // The vector ends with this function, so the caller gets a malloc copy that freeBuffer can
  // release.
  std::memcpy(*out, file.bytes.data(), file.bytes.size());
  *outSize = file.bytes.size();
  return nullptr;
}

}  // namespace gpimage
