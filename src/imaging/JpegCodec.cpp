/*
 * Decodes JPEG bytes into RGB888 images and encodes images into JPEG bytes with libjpeg.
 * decodeJpeg and encodeJpeg prepare a job and hand it to runDecode or runEncode, where libjpeg's
 * errors come back through setjmp instead of ending the process. Images and buffers live in the
 * job, outside the function that is jumped back into, because longjmp runs no destructors.
 * Four-colour pictures are read one row at a time as CMYK and converted here.
 */
#include "imaging/JpegCodec.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "JpegErrorTrap.h"

namespace vx {
namespace {

struct DecodeJob {
  const unsigned char* data = nullptr;
  unsigned long size = 0;
  QImage image;
  QByteArray inkRow;  // one CMYK scanline, for four-colour pictures
  // Set by our own checks; while it is null, decodeJpeg reports the message in the error trap
  // instead.
  const char* failure = nullptr;
};

bool isFourColour(const jpeg_decompress_struct& info) {
  return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// libjpeg turns YCCK into CMYK; CMYK into RGB is ours. Adobe's writers store
// the four values inverted, which their marker tells.
void chooseOutput(jpeg_decompress_struct& info) {
  info.out_color_space = isFourColour(info) ? JCS_CMYK : JCS_RGB;
}

// Allocates the target after the header is known; false when it is too big.
bool prepareTarget(jpeg_decompress_struct& info, DecodeJob& job) {
  const qint64 pixels = qint64(info.output_width) * qint64(info.output_height);
  if (info.output_width == 0 || info.output_height == 0 || pixels > kMaxJpegPixels) {
    job.failure = "picture size out of range";
    return false;
  }
  job.image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
  if (info.out_color_space == JCS_CMYK) job.inkRow.resize(qsizetype(info.output_width) * 4);
  if (job.image.isNull() || (info.out_color_space == JCS_CMYK && job.inkRow.isEmpty())) {
    job.failure = "out of memory";
    return false;
  }
  return true;
}

// Each ink (and black) takes away its share of the white paper.
void inksToRgb(const uchar* inks, int width, bool inverted, uchar* rgb) {
  for (int x = 0; x < width; ++x, inks += 4, rgb += 3) {
    const int white = inverted ? inks[3] : 255 - inks[3];
    for (int i = 0; i < 3; ++i) {
      const int paper = inverted ? inks[i] : 255 - inks[i];
      // Adding 127 rounds to nearest: paper 200 and white 100 give 20127 / 255 = 78. Stored
      // plainly, that is ink 55 with black 155.
      rgb[i] = uchar((paper * white + 127) / 255);
    }
  }
}

void readScanlines(jpeg_decompress_struct& info, DecodeJob& job) {
  const bool inks = info.out_color_space == JCS_CMYK;
  while (info.output_scanline < info.output_height) {
    uchar* target = job.image.scanLine(int(info.output_scanline));
    // RGB rows are decoded straight into the image; CMYK rows need four bytes a pixel, so they
    // pass through inkRow.
    JSAMPROW row = inks ? reinterpret_cast<JSAMPROW>(job.inkRow.data()) : target;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    if (inks) inksToRgb(row, int(info.output_width), info.saw_Adobe_marker, target);
  }
}

bool runDecode(DecodeJob& job, jpegtrap::ErrorTrap& errors) {
  jpeg_decompress_struct info;
  // Zeroed so that a jump out of jpeg_create_decompress finds mem null, in which case
  // jpeg_destroy_decompress has nothing to release.
  std::memset(&info, 0, sizeof info);
  jpegtrap::install(errors, info.err);
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, job.data, job.size);
  jpeg_read_header(&info, TRUE);
  chooseOutput(info);
  // Gives the output size before decompression starts, so prepareTarget can refuse a huge picture
  // before its pixels are allocated.
  jpeg_calc_output_dimensions(&info);
  if (!prepareTarget(info, job)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  readScanlines(info, job);
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

struct EncodeJob {
  QImage source;  // RGB888
  int quality = 90;
  unsigned char* output = nullptr;
  unsigned long outputSize = 0;
};

bool runEncode(EncodeJob& job, jpegtrap::ErrorTrap& errors) {
  jpeg_compress_struct info;
  std::memset(&info, 0, sizeof info);
  jpegtrap::install(errors, info.err);
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &job.output, &job.outputSize);
  info.image_width = JDIMENSION(job.source.width());
  info.image_height = JDIMENSION(job.source.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Needs in_color_space already set, since it derives the file's colour space from it, and must
  // precede jpeg_set_quality, whose tables it would overwrite.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, job.quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg takes a non-const row but only reads it; constScanLine avoids a detaching copy of
    // the image.
    JSAMPROW row = const_cast<uchar*>(job.source.constScanLine(int(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

QImage decodeJpeg(QByteArrayView data, QString* error) {
  DecodeJob job;
  job.data = reinterpret_cast<const unsigned char*>(data.data());
  job.size = static_cast<unsigned long>(data.size());
  jpegtrap::ErrorTrap errors;
  if (data.isEmpty()) {
    if (error) *error = QStringLiteral("empty JPEG data");
    return {};
  }
  if (!runDecode(job, errors)) {
    if (error) {
      *error = QString::fromLatin1(job.failure ? job.failure : errors.message);
    }
    return {};
  }
  return job.image;
}

QByteArray encodeJpeg(const QImage& image, int quality) {
  if (image.isNull()) return {};
  EncodeJob job;
  job.source = image.convertToFormat(QImage::Format_RGB888);
  job.quality = qBound(1, quality, 100);
  jpegtrap::ErrorTrap errors;
  const bool ok = runEncode(job, errors);
  QByteArray result;
  if (ok && job.output) {
    result = QByteArray(reinterpret_cast<const char*>(job.output), qsizetype(job.outputSize));
  }
  // jpeg_mem_dest allocated the buffer with malloc because output started null, so it goes back
  // through free; result already holds its own copy.
  std::free(job.output);
  return result;
}

}  // namespace vx
