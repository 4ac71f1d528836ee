#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

namespace vx {

// The largest of the decoder's reductions 8, 4 and 2 by which a frame of size
// `frame` still covers `cover` in both directions, else 1. An empty cover
// (place not known yet) keeps the full size.
int LiveViewScaleDenominator(QSize frame, QSize cover);

// Decodes live-view frames straight into the screen's own format
// (QImage::Format_RGB32) with the decoder's fast settings (integer DCT,
// plain upsampling; live view only, never picture files), reduced by the decoder while the result
// still covers the place it is shown in. Frames go into two buffers used in turn, so a steady
// stream allocates nothing: the picture handed out last stays untouched while the next one is
// written. A buffer still shared with somebody else when its turn comes is replaced, never written.
class LiveViewDecoder {
 public:
  LiveViewDecoder();
  ~LiveViewDecoder();
  LiveViewDecoder(const LiveViewDecoder&) = delete;
  LiveViewDecoder& operator=(const LiveViewDecoder&) = delete;

  // The decoded frame, sharing the decoder's buffer; a null image on failure,
  // with the decoder's message in `error` when given.
  QImage Decode(QByteArrayView jpeg, QSize cover, QString* error = nullptr);
  // The size of the last frame decoded before any reduction.
  QSize FrameSize() const { return frameSize_; }

 private:
  struct Session;
  bool PrepareTarget(int width, int height);

  std::unique_ptr<Session> session_;  // the decompressor, kept from frame to frame
  QImage buffers_[2];
  int next_ = 0;
  QSize frameSize_;
  std::vector<unsigned char*> rows_;
  const char* failure_ = nullptr;
};

}  // namespace vx
