// Feeds arbitrary bytes as the markers of a cut JPEG (the camera's EXIF block
// among them) to the EXIF update of a lossless cut: it must stay inside the
// data, never change its length, and give the same bytes when run again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "imaging/ExifCut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray jpeg("\xFF\xD8", 2);
  jpeg.append(reinterpret_cast<const char*>(data), qsizetype(size));
  const QSize cut(size % 70000, (size * 7) % 70000);  // beyond a SHORT's range too
  vx::FitExifToCut(jpeg, cut);
  if (jpeg.size() != qsizetype(size) + 2) std::abort();
  const QByteArray once = jpeg;
  vx::FitExifToCut(jpeg, cut);
  if (jpeg != once) std::abort();
  return 0;
}
