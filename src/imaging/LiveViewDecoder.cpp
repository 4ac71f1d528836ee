#include "imaging/LiveViewDecoder.h"

#include <cstring>

#include "JpegErrorTrap.h"
#include "imaging/JpegCodec.h"

namespace vx {
namespace {

// QImage::Format_RGB32 as bytes in memory: 0xffRRGGBB words.
constexpr J_COLOR_SPACE kScreenOrder =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

bool isFourColour(const jpeg_decompress_struct& info) {
  return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

}  // namespace

// Sides are rounded up, as libjpeg does when scaling. For a 1920x1080 frame and a 400x300 cover, 8
// gives 240x135 and 4 gives 480x270, which is too low, so 2 with 960x540 is chosen.
int LiveViewScaleDenominator(QSize frame, QSize cover) {
  if (cover.isEmpty() || frame.isEmpty()) return 1;
  for (int denominator : {8, 4, 2}) {
    const int width = (frame.width() + denominator - 1) / denominator;
    const int height = (frame.height() + denominator - 1) / denominator;
    if (width >= cover.width() && height >= cover.height()) return denominator;
  }
  return 1;
}

struct LiveViewDecoder::Session {
  jpeg_decompress_struct info;
  jpegtrap::ErrorTrap errors;

  Session() {
    std::memset(&info, 0, sizeof info);
    jpegtrap::install(errors, info.err);
    jpeg_create_decompress(&info);
  }
  ~Session() { jpeg_destroy_decompress(&info); }

  enum class Outcome { Decoded, FourColour, Failed };

  // Only plain data lives in this frame: a decoder error jumps back here.
  Outcome Run(LiveViewDecoder& owner, QByteArrayView jpeg, QSize cover) {
    if (setjmp(errors.jump)) {
      jpeg_abort_decompress(&info);
      return Outcome::Failed;
    }
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    if (isFourColour(info)) {
      jpeg_abort_decompress(&info);
      return Outcome::FourColour;
    }
    owner.frameSize_ = QSize(int(info.image_width), int(info.image_height));
    info.out_color_space = kScreenOrder;
    // A live frame is seen for a tenth of a second: the fast integer DCT and
    // plain chroma upsampling (merged with the colour conversion) are
    // enough. Picture files keep the picture decoder's accurate settings.
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.scale_num = 1;
    info.scale_denom = unsigned(LiveViewScaleDenominator(owner.frameSize_, cover));
    jpeg_calc_output_dimensions(&info);
    if (!owner.PrepareTarget(int(info.output_width), int(info.output_height))) {
      jpeg_abort_decompress(&info);
      return Outcome::Failed;
    }
    jpeg_start_decompress(&info);
    unsigned char** rows = owner.rows_.data();
    while (info.output_scanline < info.output_height) {
      const JDIMENSION line = info.output_scanline;
      if (jpeg_read_scanlines(&info, rows + line, info.output_height - line) == 0) break;
    }
    jpeg_finish_decompress(&info);
    return Outcome::Decoded;
  }
};

LiveViewDecoder::LiveViewDecoder() : session_(std::make_unique<Session>()) {}

LiveViewDecoder::~LiveViewDecoder() = default;

bool LiveViewDecoder::PrepareTarget(int width, int height) {
  if (width <= 0 || height <= 0 || qint64(width) * height > kMaxJpegPixels) {
    failure_ = "picture size out of range";
    return false;
  }
  QImage& target = buffers_[next_];
  // A buffer somebody still holds is left to them: writing it would copy it.
  if (target.size() != QSize(width, height) || !target.isDetached())
    target = QImage(width, height, QImage::Format_RGB32);
  if (target.isNull()) {
    failure_ = "out of memory";
    return false;
  }
  rows_.resize(size_t(height));
  // The image is unshared here, so scanLine does not detach it and the pointers stay valid while
  // decoding.
  for (int y = 0; y < height; ++y) rows_[size_t(y)] = target.scanLine(y);
  return true;
}

QImage LiveViewDecoder::Decode(QByteArrayView jpeg, QSize cover, QString* error) {
  failure_ = nullptr;
  session_->errors.message[0] = '\0';
  if (jpeg.isEmpty()) {
    if (error) *error = QStringLiteral("empty JPEG data");
    return {};
  }
  switch (session_->Run(*this, jpeg, cover)) {
    case Session::Outcome::Decoded: {
      const QImage& frame = buffers_[next_];
      // Only a decoded frame switches buffers; after a failure the same one is used again. The
      // returned copy shares its pixels, which is what isDetached notices later.
      next_ = 1 - next_;
      return frame;
    }
    case Session::Outcome::FourColour: {
      // Not a live-view format: through the picture decoder, at full size.
      const QImage picture = decodeJpeg(jpeg, error);
      if (!picture.isNull()) frameSize_ = picture.size();
      return picture.convertToFormat(QImage::Format_RGB32);
    }
    case Session::Outcome::Failed:
      break;
  }
  // failure_ is set when PrepareTarget refuses the frame; libjpeg's own errors leave it null and
  // their text in message.
  if (error) *error = QString::fromLatin1(failure_ ? failure_ : session_->errors.message);
  return {};
}

}  // namespace vx
