// The photo box's costs: a live-view frame shown with and without the guide
// over it (decode for the control, then a synchronous repaint, offscreen), and
// the lossless cut of a full-size picture next to a plain decode of it.
// Frames and pictures are drawn here, with detail everywhere, so that the
// JPEG codec has work in every block.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "dialogs/PhotoGuideOverlay.h"
#include "dialogs/PictureArea.h"
#include "dialogs/RotateImage.h"
#include "imaging/JpegCodec.h"
#include "imaging/JpegCrop.h"
#include "imaging/LiveViewDecoder.h"
#include "imaging/PhotoFrame.h"

namespace {

QByteArray DetailedJpeg(int width, int height) {
  QImage image(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y) {
    uchar* row = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      row[3 * x] = uchar((x * 7 + y) & 0xFF);
      row[3 * x + 1] = uchar((y * 5 + (x >> 3)) & 0xFF);
      row[3 * x + 2] = uchar(((x ^ y) * 3) & 0xFF);
    }
  }
  return vx::encodeJpeg(image, 90);
}

// The dialog's picture control at its default size (600 x 397, or turned).
void ShowFrame(benchmark::State& state, int clockwise, bool guide) {
  static const QByteArray jpeg = DetailedJpeg(960, 640);
  QWidget window;
  const QSize size = clockwise % 180 == 0 ? QSize(600, 397) : QSize(262, 397);
  window.resize(size);
  auto* control = new vx::TRotateImage(&window);
  control->setGeometry(QRect(QPoint(), size));
  if (guide) new vx::PhotoGuideOverlay(control, 35.0 / 45);
  window.show();
  QApplication::processEvents();
  control->SetAngle(vx::ImageRotateAngle(clockwise));
  control->SetMirror(false, clockwise % 180 != 0);
  vx::LiveViewDecoder decoder;
  for (auto _ : state) {
    control->SetPicture(decoder.Decode(jpeg, control->PictureCover()));
    control->repaint();
  }
}

const QByteArray& FullPicture() {
  static const QByteArray jpeg = DetailedJpeg(5472, 3648);
  return jpeg;
}

void DecodePicture(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vx::decodeJpeg(FullPicture()));
}

void CutPicture(benchmark::State& state) {
  const QRect frame = vx::PhotoFrameInPicture(QSize(5472, 3648), 35.0 / 45, 0, false);
  for (auto _ : state) {
    const auto cut = vx::CutJpeg(FullPicture(), frame);
    if (!cut) state.SkipWithError("the picture could not be cut");
    benchmark::DoNotOptimize(cut);
  }
}

// The other way to cut: decode the whole picture, copy the box, encode it again.
void RecodePicture(benchmark::State& state) {
  const QRect frame = vx::PhotoFrameInPicture(QSize(5472, 3648), 35.0 / 45, 0, false);
  for (auto _ : state)
    benchmark::DoNotOptimize(vx::encodeJpeg(vx::decodeJpeg(FullPicture()).copy(frame), 95));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const int clockwise : {0, 90})
    for (const bool guide : {false, true})
      benchmark::RegisterBenchmark(
          ("ShowFrame/960x640/" + std::to_string(clockwise) + (guide ? "/guide" : "/plain"))
              .c_str(),
          ShowFrame, clockwise, guide)
          ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("DecodePicture/5472x3648", DecodePicture)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("CutPicture/5472x3648/35:45", CutPicture)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("RecodePicture/5472x3648/35:45", RecodePicture)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
