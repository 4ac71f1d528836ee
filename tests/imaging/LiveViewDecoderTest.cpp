// Live-view frames decoded into the screen's format: close to the picture
// decoder's pixels at full size (the fast DCT and plain upsampling), reductions that still cover
// the place shown, and two buffers used in turn without ever writing one somebody holds.
#include <gtest/gtest.h>

#include <cstdlib>

#include "imaging/JpegCodec.h"
#include "imaging/LiveViewDecoder.h"

namespace {

// Soft gradients with a few hard edges, so that chroma subsampling and the
// decoder's reductions both have something to do.
QImage TestScene(int w, int h) {
  QImage image(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool block = (x / 24 + y / 16) % 3 == 0;
      image.setPixel(x, y, qRgb(x * 255 / w, block ? 220 : y * 255 / h, (x + y) % 256));
    }
  return image;
}

QImage AsRgb32(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// Mean absolute difference per channel.
double MeanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * a.width() * a.height());
}

TEST(LiveViewScale, LargestReductionThatStillCovers) {
  struct Case {
    QSize frame, cover;
    int denominator;
  };
  const Case cases[] = {
      {{960, 640}, {600, 397}, 1},    // more than half: full size
      {{960, 640}, {480, 320}, 2},    // exactly half
      {{960, 640}, {481, 320}, 1},    // one pixel more than half
      {{960, 640}, {267, 400}, 1},    // a portrait place is not turned here
      {{1920, 1280}, {600, 397}, 2},  // a quarter would be 480 wide
      {{5472, 3648}, {600, 397}, 8}, {{5472, 3648}, {1200, 800}, 4},
      {{961, 641}, {121, 81}, 8},  // reduced sizes round up
      {{960, 640}, {}, 1},         // place not known yet
      {{960, 640}, {0, 397}, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vx::LiveViewScaleDenominator(c.frame, c.cover), c.denominator)
        << c.frame.width() << "x" << c.frame.height() << " over " << c.cover.width() << "x"
        << c.cover.height();
}

// A full-size frame of a decoder used for nothing else: what a frame must
// show whatever the buffers did before.
QImage FreshFrame(const QByteArray& jpeg) { return vx::LiveViewDecoder().Decode(jpeg, {}).copy(); }

TEST(LiveViewDecoder, FullSizeIsCloseToThePictureDecodersPixels) {
  const QImage grey = TestScene(64, 48).convertToFormat(QImage::Format_Grayscale8);
  for (const QImage& scene : {TestScene(200, 120), grey}) {
    SCOPED_TRACE(scene.format());
    const QByteArray jpeg = vx::encodeJpeg(scene, 85);
    vx::LiveViewDecoder decoder;
    const QImage frame = decoder.Decode(jpeg, scene.size());
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.format(), QImage::Format_RGB32);
    EXPECT_EQ(decoder.FrameSize(), scene.size());
    const QImage picture = AsRgb32(vx::decodeJpeg(jpeg));
    ASSERT_EQ(frame.size(), picture.size());
    // The fast DCT and plain upsampling differ a little, most at colour edges.
    EXPECT_LT(MeanDifference(frame, picture), 4.0);
  }
}

TEST(LiveViewDecoder, ReducedFramesRoundUpAndLookLikeTheScaledPicture) {
  // Reduced sizes round up, so an odd frame still covers its place.
  vx::LiveViewDecoder odd;
  EXPECT_EQ(odd.Decode(vx::encodeJpeg(TestScene(963, 641)), {100, 80}).size(), QSize(121, 81));
  EXPECT_EQ(odd.FrameSize(), QSize(963, 641));
  const QByteArray jpeg = vx::encodeJpeg(TestScene(960, 640), 90);
  const QImage full = vx::decodeJpeg(jpeg);
  struct Case {
    QSize cover, size;
  };
  for (const Case c :
       {Case{{480, 320}, {480, 320}}, Case{{200, 150}, {240, 160}}, Case{{100, 80}, {120, 80}}}) {
    SCOPED_TRACE(c.cover.width());
    vx::LiveViewDecoder decoder;
    const QImage frame = decoder.Decode(jpeg, c.cover);
    ASSERT_EQ(frame.size(), c.size);
    EXPECT_EQ(decoder.FrameSize(), QSize(960, 640));
    const QImage reference =
        AsRgb32(full.scaled(c.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    EXPECT_LT(MeanDifference(frame, reference), 4.0);
  }
}

TEST(LiveViewDecoder, TwoBuffersInTurnAndAHeldOneIsNeverWritten) {
  const QByteArray first = vx::encodeJpeg(TestScene(160, 96), 80);
  const QByteArray second = vx::encodeJpeg(TestScene(160, 96).mirrored(true, false), 80);
  vx::LiveViewDecoder decoder;
  const uchar* firstBuffer = decoder.Decode(first, {}).constBits();
  const uchar* secondBuffer = decoder.Decode(second, {}).constBits();
  EXPECT_NE(firstBuffer, secondBuffer);
  // Nobody holds them: the same two buffers come back, in turn.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(decoder.Decode(first, {}).constBits(), firstBuffer);
    EXPECT_EQ(decoder.Decode(second, {}).constBits(), secondBuffer);
  }
  // A picture somebody still shows keeps its pixels when its buffer's turn
  // comes again; the decoder writes a fresh one instead.
  const QImage shown = decoder.Decode(first, {});
  const QImage shownCopy = shown.copy();
  decoder.Decode(second, {});
  const QImage next = decoder.Decode(second, {});
  EXPECT_NE(next.constBits(), shown.constBits());
  EXPECT_EQ(shown.constBits(), firstBuffer);
  EXPECT_EQ(shown, shownCopy);
  EXPECT_EQ(next, FreshFrame(second));
}

TEST(LiveViewDecoder, ANewFrameSizeReplacesTheBuffers) {
  vx::LiveViewDecoder decoder;
  decoder.Decode(vx::encodeJpeg(TestScene(64, 48)), {});
  const QImage larger = decoder.Decode(vx::encodeJpeg(TestScene(96, 64)), {});
  EXPECT_EQ(larger.size(), QSize(96, 64));
  EXPECT_EQ(decoder.FrameSize(), QSize(96, 64));
}

TEST(LiveViewDecoder, BrokenFramesFailWithAMessageAndTheNextFrameDecodes) {
  const QByteArray good = vx::encodeJpeg(TestScene(64, 48), 90);
  vx::LiveViewDecoder decoder;
  for (const QByteArray& broken :
       {QByteArray(), QByteArray("not a jpeg"), good.left(2), good.left(20)}) {
    QString error;
    EXPECT_TRUE(decoder.Decode(broken, {}, &error).isNull()) << broken.size();
    EXPECT_FALSE(error.isEmpty()) << broken.size();
    const QImage frame = decoder.Decode(good, {}, &error);
    EXPECT_EQ(frame, FreshFrame(good)) << broken.size();
  }
}

}  // namespace
