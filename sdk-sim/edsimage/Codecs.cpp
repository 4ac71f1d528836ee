// EdsImage.dll: the JPEG (the common codec) and baseline TIFF codecs of the stand-in library.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "EdsImageApi.h"
#include "edscommon/JpegCodec.h"

namespace {

int encodeJpeg(const uint8_t* rgb, int width, int height, int quality, const uint8_t* icc,
               size_t iccSize, uint8_t** out, size_t* outSize) {
  // Folds whatever the common codec reports as failure into 1, so the table's callers see just 0
  // or 1.
  return edscommon::encodeJpeg(rgb, width, height, quality, icc, iccSize, out, outSize) ? 1 : 0;
}

int decodeJpeg(const uint8_t* data, size_t size, uint8_t** rgb, int* width, int* height) {
  return edscommon::decodeJpeg(data, size, rgb, width, height) ? 1 : 0;
}

// Builds the file in memory, low byte first whatever the host's byte order, to match the "II" mark
// in the header.
class TiffWriter {
 public:
  void u16(uint16_t v) { bytes_.insert(bytes_.end(), {uint8_t(v), uint8_t(v >> 8)}); }
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(uint8_t(v >> (8 * i)));
  }
  // Writes exactly 12 bytes (2 + 2 + 4 + 4), which extraOffset counts on. A single kShort value
  // may go through u32, because low byte first puts it in the first two bytes of the value field,
  // where TIFF expects it.
  void entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    u16(tag);
    u16(type);
    u32(count);
    u32(value);
  }
  void append(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  size_t size() const { return bytes_.size(); }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

enum : uint16_t { kShort = 3, kLong = 4, kRational = 5, kUndefined = 7 };

int encodeTiff(const void* rgb, int width, int height, int bitsPerSample, const uint8_t* icc,
               size_t iccSize, uint8_t** out, size_t* outSize) {
  if (!rgb || width <= 0 || height <= 0 || (bitsPerSample != 8 && bitsPerSample != 16) || !out)
    return 1;
  const uint32_t pixelBytes = static_cast<uint32_t>(width) * height * 3 * (bitsPerSample / 8);
  const uint16_t entries = icc && iccSize ? 15 : 14;
  // Header, directory, then bits-per-sample, resolutions, profile and pixels.
  const uint32_t dirOffset = 8;
  // The offsets are fixed before anything is written, so the writes below must keep to this order
  // and these sizes. With 14 entries: 8 + 2 + 168 + 4 = 182 for the sample sizes, 190 for the
  // resolutions and 206 for what follows.
  const uint32_t extraOffset = dirOffset + 2 + entries * 12 + 4;
  const uint32_t bpsOffset = extraOffset;
  const uint32_t resOffset = bpsOffset + 6 + 2;
  const uint32_t iccOffset = resOffset + 16;
  // The profile's length is rounded up to even: 3 bytes take 4.
  const uint32_t pixelOffset = iccOffset + static_cast<uint32_t>((iccSize + 1) & ~size_t(1));
  TiffWriter w;
  w.append("II", 2);
  w.u16(42);
  w.u32(dirOffset);
  w.u16(entries);
  // TIFF wants the entries in ascending order of tag; a new one must go in its place and be
  // counted in entries.
  w.entry(256, kLong, 1, static_cast<uint32_t>(width));
  w.entry(257, kLong, 1, static_cast<uint32_t>(height));
  // Three shorts need 6 bytes and do not fit the 4-byte value field, so the entry holds their
  // offset.
  w.entry(258, kShort, 3, bpsOffset);
  w.entry(259, kShort, 1, 1);
  w.entry(262, kShort, 1, 2);
  w.entry(273, kLong, 1, pixelOffset);
  w.entry(274, kShort, 1, 1);
  w.entry(277, kShort, 1, 3);
  // Rows per strip equals the height, so all pixels form one strip with a single offset and byte
  // count.
  w.entry(278, kLong, 1, static_cast<uint32_t>(height));
  w.entry(279, kLong, 1, pixelBytes);
  w.entry(282, kRational, 1, resOffset);
  w.entry(283, kRational, 1, resOffset + 8);
  w.entry(284, kShort, 1, 1);
  w.entry(296, kShort, 1, 2);
  if (entries == 15) w.entry(34675, kUndefined, static_cast<uint32_t>(iccSize), iccOffset);
  // A next-directory offset of zero ends the file's list of directories.
  w.u32(0);
  for (int i = 0; i < 3; ++i) w.u16(static_cast<uint16_t>(bitsPerSample));
  // Pads the 6 bytes of sample sizes to the 8 that resOffset allows for.
  w.u16(0);
  for (int i = 0; i < 2; ++i) {
    w.u32(300);
    w.u32(1);
  }
  if (entries == 15) {
    w.append(icc, iccSize);
    // An odd profile gets one more byte, in step with the rounding in pixelOffset.
    if (iccSize & 1) w.append("", 1);
  }
  if (bitsPerSample == 8) {
    w.append(rgb, pixelBytes);
  } else {
    const auto* samples = static_cast<const uint16_t*>(rgb);
    // Samples go through u16 one at a time, so a big-endian host also writes them low byte first.
    for (uint32_t i = 0; i < pixelBytes / 2; ++i) w.u16(samples[i]);
  }
  *out = static_cast<uint8_t*>(std::malloc(w.size()));
  if (!*out) return 1;
  // The copy outlives the writer and belongs to the caller, who gives it back through freeBuffer.
  std::memcpy(*out, w.bytes().data(), w.size());
  *outSize = w.size();
  return 0;
}

void freeBuffer(void* buffer) { std::free(buffer); }

}  // namespace

extern "C" __attribute__((visibility("default"))) int EdsImageGetApi(uint32_t version,
                                                                     EdsImageApi* api) {
  // On a version mismatch api stays untouched, so the caller must check the result before using
  // any entry.
  if (version != EDS_IMAGE_API_VERSION || !api) return 1;
  api->encodeJpeg = encodeJpeg;
  api->decodeJpeg = decodeJpeg;
  api->encodeTiff = encodeTiff;
  api->freeBuffer = freeBuffer;
  return 0;
}
