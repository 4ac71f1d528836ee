/*
 * Reads a JPEG's size and cuts a rectangle out of it through TurboJPEG's lossless transform. Both
 * entry points open their own handle and read the header first; the cut then checks the rectangle
 * against that size, shifts its corner to a block boundary, runs the transform and adjusts the
 * EXIF data of the copied result.
 */
#include "imaging/JpegCrop.h"

#include <memory>

#include <turbojpeg.h>

#include "imaging/ExifCut.h"

namespace vx {

namespace {

struct TjDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

struct TjBufferDeleter {
  void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

QString TjError(void* handle) { return QString::fromUtf8(tjGetErrorStr2(handle)); }

struct JpegHeader {
  QSize size;
  int subsampling = 0;
};

// Fills in the error itself on failure, so callers just pass the empty result on.
std::optional<JpegHeader> ReadHeader(void* handle, QByteArrayView jpeg, QString* error) {
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(jpeg.data());
  if (tjDecompressHeader3(handle, data, (unsigned long)jpeg.size(), &width, &height, &subsampling,
                          &colourspace) != 0) {
    SetError(error, TjError(handle));
    return std::nullopt;
  }
  // Data that ends before the frame header reads as an empty picture.
  if (width <= 0 || height <= 0) {
    SetError(error, QStringLiteral("the JPEG data holds no picture size"));
    return std::nullopt;
  }
  return JpegHeader{{width, height}, subsampling};
}

// The boundary nearest to wanted (a multiple of step) from which length still
// fits into total.
int AlignedStart(int wanted, int length, int total, int step) {
  // Rounds to the nearest multiple: with step 16, 21 becomes 16 and 45 becomes 48.
  const int nearest = (wanted + step / 2) / step * step;
  // The last boundary that leaves room for length: 55 of 100 pixels at step 16 gives 32, so a
  // wanted 45 starts at 32, since 48 would end at 103.
  const int last = (total - length) / step * step;
  return std::min(nearest, last);
}

}  // namespace

std::optional<QSize> JpegPictureSize(QByteArrayView jpeg, QString* error) {
  TjHandle handle(tjInitDecompress());
  if (!handle) {
    SetError(error, QStringLiteral("no JPEG decompressor"));
    return std::nullopt;
  }
  const auto header = ReadHeader(handle.get(), jpeg, error);
  if (!header) return std::nullopt;
  return header->size;
}

std::optional<JpegCut> CutJpeg(QByteArrayView jpeg, const QRect& wanted, QString* error) {
  TjHandle handle(tjInitTransform());
  if (!handle) {
    SetError(error, QStringLiteral("no JPEG transformer"));
    return std::nullopt;
  }
  const auto header = ReadHeader(handle.get(), jpeg, error);
  if (!header) return std::nullopt;
  // Containment also keeps total - length from going negative in AlignedStart.
  if (wanted.isEmpty() || !QRect(QPoint(), header->size).contains(wanted)) {
    SetError(error, QStringLiteral("the cut does not lie inside the picture"));
    return std::nullopt;
  }
  const QRect cut(AlignedStart(wanted.x(), wanted.width(), header->size.width(),
                               tjMCUWidth[header->subsampling]),
                  AlignedStart(wanted.y(), wanted.height(), header->size.height(),
                               tjMCUHeight[header->subsampling]),
                  wanted.width(), wanted.height());
  tjtransform transform{};
  transform.r = {cut.x(), cut.y(), cut.width(), cut.height()};
  transform.op = TJXOP_NONE;
  // Without TJXOPT_COPYNONE the source's markers are copied too.
  transform.options = TJXOPT_CROP;
  // Starting from null lets TurboJPEG allocate the output, which must then go back through tjFree.
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  const int failed = tjTransform(handle.get(), reinterpret_cast<const unsigned char*>(jpeg.data()),
                                 (unsigned long)jpeg.size(), 1, &out, &outSize, &transform, 0);
  // Taken over before the failure check, so the early return frees the buffer as well.
  const std::unique_ptr<unsigned char, TjBufferDeleter> owned(out);
  if (failed != 0) {
    SetError(error, TjError(handle.get()));
    return std::nullopt;
  }
  JpegCut result{QByteArray(reinterpret_cast<const char*>(out), qsizetype(outSize)), cut};
  // The copied EXIF still describes the whole picture until this call.
  FitExifToCut(result.jpeg, cut.size());
  return result;
}

}  // namespace vx
