// Live-view frames painted by the picture controls: mirror and turn in the
// paint transform show what the pre-mirrored pictures showed, the control
// paints every pixel of itself while a frame fills it, and the frame it paints
// is the decoder's own buffer, never a copy.
#include <gtest/gtest.h>

#include <QPainter>

#include "dialogs/PictureArea.h"
#include "dialogs/RotateImage.h"
#include "imaging/Bitmaps.h"
#include "imaging/JpegCodec.h"
#include "imaging/LiveViewDecoder.h"

namespace vx {
namespace {

constexpr QRgb kUnpainted = qRgb(255, 0, 255);

struct Turn {
  int clockwise;
  bool mirror;
};
constexpr Turn kTurns[] = {{0, false},   {0, true},   {90, false},  {90, true},
                           {180, false}, {180, true}, {270, false}, {270, true}};

std::string Name(Turn t) { return std::to_string(t.clockwise) + (t.mirror ? " mirrored" : ""); }

// Gradients across and down and a corner mark: a wrong flip, turn or offset
// changes the picture; fine ripples on top show a single pixel's shift.
QImage Scene(int w, int h, bool ripples = true) {
  QImage image(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int ripple = ripples ? (x + 2 * y) % 3 * 6 : 0;
      image.setPixel(
          x, y,
          qRgb(x * 220 / w + ripple, y * 220 / h + ripple, x < w / 8 && y < h / 8 ? 240 : 40));
    }
  return image;
}

// The picture as the live view showed it before: mirrored into a new bitmap
// first (a top-bottom mirror before a quarter turn), then only turned.
QImage PreMirrored(const QImage& frame, Turn t) {
  if (!t.mirror) return frame;
  if (t.clockwise == 90 || t.clockwise == 270) return MirroredBitmap(frame, true);
  if (t.clockwise != 0) return MirroredBitmap(frame, false);
  QImage mirrored(frame.size(), QImage::Format_RGB888);
  QPainter canvas(&mirrored);
  DrawMirrored(frame, canvas, false);
  return mirrored;
}

QSize ControlSize(QSize landscape, Turn t) {
  return t.clockwise % 180 == 0 ? landscape : landscape.transposed();
}

QImage Rendered(const QImage& picture, QSize size, Turn t, bool mirrorInPaint) {
  TRotateImage control;
  control.resize(size);
  control.SetAngle(ImageRotateAngle(t.clockwise));
  const bool quarter = t.clockwise == 90 || t.clockwise == 270;
  if (mirrorInPaint) control.SetMirror(t.mirror && !quarter, t.mirror && quarter);
  control.SetPicture(picture);
  QImage shown(size, QImage::Format_RGB32);
  shown.fill(kUnpainted);
  control.render(&shown, {}, {}, QWidget::DrawChildren);
  return shown;
}

// The new road: the live-view decoder at the reduction the control allows,
// mirrored and turned while painting.
QImage ShownNow(const QByteArray& jpeg, QSize size, Turn t) {
  LiveViewDecoder decoder;
  TRotateImage probe;
  probe.resize(size);
  probe.SetAngle(ImageRotateAngle(t.clockwise));
  return Rendered(decoder.Decode(jpeg, probe.PictureCover()), size, t, true);
}

int CountDifferent(const QImage& a, const QImage& b, int tolerance) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      n += std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
           std::abs(qBlue(p) - qBlue(q)) > tolerance;
    }
  return n;
}

// Pixels of `now` outside the colours of the 3 x 3 neighbourhood of the same
// place in `before` (per channel, widened by `tolerance`): what a sample
// taken one frame pixel further, or a slightly different reduction, gives.
int CountUnmatched(const QImage& now, const QImage& before, int tolerance) {
  int n = 0;
  for (int y = 0; y < now.height(); ++y)
    for (int x = 0; x < now.width(); ++x) {
      int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const QRgb q =
              before.pixel(qBound(0, x + dx, now.width() - 1), qBound(0, y + dy, now.height() - 1));
          const int channels[3] = {qRed(q), qGreen(q), qBlue(q)};
          for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], channels[c]);
            high[c] = std::max(high[c], channels[c]);
          }
        }
      const QRgb p = now.pixel(x, y);
      const int channels[3] = {qRed(p), qGreen(p), qBlue(p)};
      bool inside = true;
      for (int c = 0; c < 3; ++c)
        inside = inside && channels[c] >= low[c] - tolerance && channels[c] <= high[c] + tolerance;
      n += !inside;
    }
  return n;
}

// The live-view decoder's own full-size frame (its fast settings differ a
// little from the picture decoder's), as a 24-bit picture of its own.
QImage LiveFrame(const QByteArray& jpeg) {
  return LiveViewDecoder().Decode(jpeg, {}).convertToFormat(QImage::Format_RGB888);
}

TEST(LiveViewPaint, FramesShowWhatThePreMirroredPictureShowed) {
  const QByteArray jpeg = encodeJpeg(Scene(960, 640), 90);
  const QImage decoded = LiveFrame(jpeg);
  const QByteArray smooth = encodeJpeg(Scene(960, 640, false), 90);
  const QImage smoothDecoded = LiveFrame(smooth);
  for (const Turn t : kTurns) {
    SCOPED_TRACE(Name(t));
    // At the frame's own size every pixel is the same.
    const QSize own = ControlSize({960, 640}, t);
    EXPECT_EQ(
        CountDifferent(ShownNow(jpeg, own, t), Rendered(PreMirrored(decoded, t), own, t, false), 0),
        0);
    // Stretched, Qt's nearest sample of a 24-bit and of a 32-bit picture can
    // round a position near a pixel edge to either side: a pixel may come from
    // the next row or column of the frame, never from elsewhere.
    for (const QSize landscape : {QSize(600, 397), QSize(601, 400)}) {
      SCOPED_TRACE(landscape.width());
      const QSize size = ControlSize(landscape, t);
      const QImage before = Rendered(PreMirrored(smoothDecoded, t), size, t, false);
      EXPECT_EQ(CountUnmatched(ShownNow(smooth, size, t), before, 2), 0);
    }
  }
}

TEST(LiveViewPaint, ReducedFramesShowWhatTheScaledPictureShowed) {
  // At most half the frame each way the decoder reduces by 2, so the
  // reference is the old road fed with the full picture scaled to that size;
  // the two reductions differ by a few levels, more on sharp edges.
  const QByteArray jpeg = encodeJpeg(Scene(960, 640, false), 90);
  const QImage scaled =
      decodeJpeg(jpeg).scaled(480, 320, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  for (const Turn t : kTurns) {
    SCOPED_TRACE(Name(t));
    const QSize size = ControlSize({300, 198}, t);
    const QImage before = Rendered(PreMirrored(scaled, t), size, t, false);
    EXPECT_LT(CountUnmatched(ShownNow(jpeg, size, t), before, 12),
              size.width() * size.height() / 100);
  }
}

TEST(LiveViewPaint, AFilledControlPaintsEveryPixelAndIsOpaque) {
  const QImage frame = decodeJpeg(encodeJpeg(Scene(96, 64)));
  for (const QSize landscape : {QSize(600, 397), QSize(7, 5), QSize(1, 1)}) {
    for (const Turn t : kTurns) {
      SCOPED_TRACE(Name(t) + " at " + std::to_string(landscape.width()));
      const QImage shown = Rendered(frame, ControlSize(landscape, t), t, true);
      EXPECT_EQ(CountDifferent(shown, QImage(shown.size(), QImage::Format_RGB32), 256), 0);
      int unpainted = 0;
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) unpainted += shown.pixel(x, y) == kUnpainted;
      EXPECT_EQ(unpainted, 0);
    }
  }
  TRotateImage control;
  EXPECT_FALSE(control.testAttribute(Qt::WA_OpaquePaintEvent));  // nothing to cover with yet
  control.SetPicture(frame);
  EXPECT_TRUE(control.testAttribute(Qt::WA_OpaquePaintEvent));
  control.SetAngle(45);  // the turned picture leaves corners
  EXPECT_FALSE(control.testAttribute(Qt::WA_OpaquePaintEvent));
  EXPECT_TRUE(control.PictureCover().isEmpty());
  control.SetAngle(90);
  EXPECT_TRUE(control.testAttribute(Qt::WA_OpaquePaintEvent));
  control.ClearPicture();
  EXPECT_FALSE(control.testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST(LiveViewPaint, TheControlPaintsTheDecodersBufferUncopied) {
  const QByteArray jpeg = encodeJpeg(Scene(96, 64));
  LiveViewDecoder decoder;
  TRotateImage control;
  control.resize(96, 64);
  control.SetMirror(true, false);
  const uchar* buffers[2] = {nullptr, nullptr};
  for (int i = 0; i < 6; ++i) {
    control.SetPicture(decoder.Decode(jpeg, control.PictureCover()));
    const uchar*& expected = buffers[i % 2];
    if (!expected) expected = control.Picture().constBits();
    EXPECT_EQ(control.Picture().constBits(), expected) << i;
    control.grab();  // painting reads the picture; it must not detach it
    EXPECT_EQ(control.Picture().constBits(), expected) << i;
  }
  EXPECT_NE(buffers[0], buffers[1]);
}

}  // namespace
}  // namespace vx
