// A live-view frame from the stand-in camera to the screen: the capture
// dialog's pipeline (the live-view decoder at the reduction the picture
// control allows, then mirror, turn and scale in one paint of the control,
// synchronously repainted on the offscreen platform) next to libjpeg-turbo's
// fastest full-size decode of the same frame to RGB (integer DCT, plain
// upsampling, a warm buffer) and its accurate one (the library's defaults).
// The time is the wall time; the counter process_cpu_ms is the CPU time of
// the whole process per frame (Qt may paint with a thread pool), cpu_time that
// of the benchmark's thread. frame_to_screen_ratios.py reads the ratios from
// the JSON output.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <QApplication>
#include <QBuffer>
#include <QWidget>
#include <csetjmp>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "JpegErrorTrap.h"
#include "camera/CamRemote.h"
#include "dialogs/PictureArea.h"
#include "dialogs/RotateImage.h"
#include "imaging/LiveViewDecoder.h"
#include "platform/Environment.h"

namespace {

const QString kRedist = QStringLiteral(VX_MODULE_DIR "/Canon_EOS_SDK_redist");

// The dialog's picture panel at its default size: the area inside the frame
// of a 3:2 picture (608 x 405 less the 4-pixel frame), or of the portrait
// panel after a quarter turn (FitPictureArea of the same area).
QSize PictureControlSize(int clockwise) {
  const QSize area(608, 405);
  const double ratio = 2.0 / 3;
  const QRect landscape = vx::FitPictureArea(QRect(QPoint(), area), area, ratio);
  const QRect panel =
      clockwise % 180 == 0
          ? landscape
          : vx::FitPictureArea(QRect(0, 0, landscape.height(), landscape.width()), area, ratio);
  return panel.size() - QSize(8, 8);
}

// The camera component with live view on against the stand-in's camera,
// whose frames have the given size (a still scene repeats its frame).
class LiveCamera {
 public:
  LiveCamera(int width, int height, bool still) {
    static const bool onPath =
        vx::setPathVariable(kRedist + vx::pathListSeparator() + vx::pathVariable());
    (void)onPath;
    using LoadScenario = vx::EdsError (*)(const char*);
    void* lib = dlopen((kRedist + "/EDSDK.DLL").toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    const auto load =
        lib ? reinterpret_cast<LoadScenario>(dlsym(lib, "EdsSimLoadScenarioText")) : nullptr;
    char scenario[160];
    std::snprintf(scenario, sizeof scenario,
                  R"({"cameras":[{"evfWidth":%d,"evfHeight":%d,"evfStillFrame":%s}]})", width,
                  height, still ? "true" : "false");
    if (!load || load(scenario) != 0) return;
    cam.SetEOSViewfinderRefreshInterval(0);  // the caller drives the ticks
    cam.OpenCameraEnumeration();
    cam.Connect(vx::CamModEOS, 0);
    cam.RemoteStart(vx::ReleaseModeOnlyToPC, vx::ReleaseDataKindTakeOnlyPicture, false, QString());
    cam.RemoteStartViewfinder(false);
    started_ = true;
  }
  ~LiveCamera() {
    if (!started_) return;
    cam.RemoteStopViewfinder();
    cam.RemoteEnd();
    cam.Disconnect();
    cam.CloseCameraEnumeration();
  }
  bool Started() const { return started_; }

  vx::TCamRemote cam;

 private:
  bool started_ = false;
};

// One frame of the stand-in's moving scene at the given size, fetched through
// the camera component as the dialog gets it.
QByteArray StandInFrame(int width, int height) {
  LiveCamera live(width, height, false);
  QByteArray frame;
  live.cam.SetOnViewfinderEvent(
      [&frame](QBuffer& jpeg, vx::ViewfinderPositionType&) { frame = jpeg.data(); });
  for (int tick = 0; live.Started() && tick < 5 && frame.isEmpty(); ++tick)
    live.cam.TimerEOSViewfinderTimer();
  return frame;
}

const QByteArray& FrameOfSize(int width, int height) {
  static std::map<std::pair<int, int>, QByteArray> frames;
  QByteArray& frame = frames[{width, height}];
  if (frame.isEmpty()) frame = StandInFrame(width, height);
  return frame;
}

// CPU time of all the process's threads since construction.
class ProcessCpu {
 public:
  ProcessCpu() : start_(Now()) {}
  double ElapsedMs() const { return (Now() - start_) * 1e3; }

 private:
  static double Now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
  }
  double start_;
};

void ReportProcessCpu(benchmark::State& state, const ProcessCpu& cpu) {
  state.counters["process_cpu_ms"] =
      benchmark::Counter(cpu.ElapsedMs(), benchmark::Counter::kAvgIterations);
}

// A bare decode to RGB: one decompressor for all frames, rows straight into a
// buffer that is reused, as a TurboJPEG handle with the caller's buffer does.
// Fast: integer DCT and plain upsampling (tjbench -fastdct -fastupsample).
class BareDecoder {
 public:
  explicit BareDecoder(bool fast) : fast_(fast) {
    jpegtrap::install(errors_, info_.err);
    jpeg_create_decompress(&info_);
  }
  ~BareDecoder() { jpeg_destroy_decompress(&info_); }

  bool Decode(const QByteArray& jpeg) {
    if (setjmp(errors_.jump)) {
      jpeg_abort_decompress(&info_);
      return false;
    }
    jpeg_mem_src(&info_, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info_, TRUE);
    info_.out_color_space = JCS_RGB;
    if (fast_) {
      info_.dct_method = JDCT_IFAST;
      info_.do_fancy_upsampling = FALSE;
    }
    jpeg_start_decompress(&info_);
    const size_t stride = size_t(info_.output_width) * 3;
    pixels_.resize(stride * info_.output_height);
    rows_.resize(info_.output_height);
    for (size_t y = 0; y < rows_.size(); ++y) rows_[y] = pixels_.data() + stride * y;
    while (info_.output_scanline < info_.output_height)
      jpeg_read_scanlines(&info_, rows_.data() + info_.output_scanline,
                          info_.output_height - info_.output_scanline);
    jpeg_finish_decompress(&info_);
    return true;
  }
  const unsigned char* Pixels() const { return pixels_.data(); }

 private:
  bool fast_;
  jpeg_decompress_struct info_{};
  jpegtrap::ErrorTrap errors_{};
  std::vector<unsigned char> pixels_;
  std::vector<JSAMPROW> rows_;
};

void BareDecode(benchmark::State& state, int width, int height, bool fast) {
  const QByteArray& jpeg = FrameOfSize(width, height);
  BareDecoder decoder(fast);
  // A warm buffer: its pages are faulted in once, not in every repetition.
  if (!decoder.Decode(jpeg)) state.SkipWithError("the stand-in's frame does not decode");
  const ProcessCpu cpu;
  for (auto _ : state) {
    if (!decoder.Decode(jpeg)) state.SkipWithError("the stand-in's frame does not decode");
    benchmark::DoNotOptimize(decoder.Pixels());
  }
  ReportProcessCpu(state, cpu);
  state.counters["frame_bytes"] = double(jpeg.size());
}

// The dialog's picture control in a window of its own, shown offscreen.
struct PictureWindow {
  QWidget window;
  vx::TRotateImage* control = new vx::TRotateImage(&window);
  explicit PictureWindow(QSize size) {
    window.resize(size);
    control->setGeometry(QRect(QPoint(), size));
    window.show();
    QApplication::processEvents();
  }
};

void FrameToScreen(benchmark::State& state, int width, int height, int clockwise, bool mirror) {
  const QByteArray& jpeg = FrameOfSize(width, height);
  PictureWindow shown(PictureControlSize(clockwise));
  vx::TRotateImage& control = *shown.control;
  vx::LiveViewDecoder decoder;
  const bool quarter = clockwise == 90 || clockwise == 270;
  QSize decoded;
  // As the frame handler does: decode for the control, then show.
  const auto show = [&] {
    const QImage frame = decoder.Decode(jpeg, control.PictureCover());
    if (frame.isNull()) state.SkipWithError("the stand-in's frame does not decode");
    control.SetAngle(vx::ImageRotateAngle(clockwise));
    control.SetMirror(mirror && !quarter, mirror && quarter);
    control.SetPicture(frame);
    control.repaint();
    decoded = frame.size();
  };
  // Warm, as the floor is: both of the decoder's buffers written once.
  show();
  show();
  const ProcessCpu cpu;
  for (auto _ : state) show();
  ReportProcessCpu(state, cpu);
  state.counters["decoded_width"] = decoded.width();
  state.counters["control_width"] = control.width();
  state.counters["control_height"] = control.height();
}

// A whole live-view tick as the dialog's timer runs it: the stand-in makes or
// repeats the frame, the component downloads and hands it over, the frame
// goes to the screen. Its inverse is the frame rate the live view can hold.
void LiveViewTick(benchmark::State& state, int width, int height, bool still) {
  LiveCamera live(width, height, still);
  PictureWindow shown(PictureControlSize(0));
  vx::TRotateImage& control = *shown.control;
  vx::LiveViewDecoder decoder;
  int frames = 0;
  live.cam.SetOnViewfinderEvent([&](QBuffer& jpeg, vx::ViewfinderPositionType&) {
    control.SetPicture(decoder.Decode(jpeg.data(), control.PictureCover()));
    control.repaint();
    ++frames;
  });
  const ProcessCpu cpu;
  for (auto _ : state) live.cam.TimerEOSViewfinderTimer();
  ReportProcessCpu(state, cpu);
  if (frames == 0) state.SkipWithError("no frame came");
  state.counters["frames_per_second"] =
      benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

void RegisterAll() {
  const QSize sizes[] = {{960, 640}, {1024, 680}, {1920, 1280}, {5472, 3648}};
  for (const QSize size : sizes) {
    const std::string dims = std::to_string(size.width()) + "x" + std::to_string(size.height());
    for (bool fast : {true, false})
      benchmark::RegisterBenchmark(((fast ? "FastestDecode/" : "AccurateDecode/") + dims).c_str(),
                                   BareDecode, size.width(), size.height(), fast)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    for (int clockwise : {0, 90, 180, 270})
      for (bool mirror : {false, true}) {
        const std::string name =
            "FrameToScreen/" + dims + "/" + std::to_string(clockwise) + (mirror ? "_mirror" : "");
        benchmark::RegisterBenchmark(name.c_str(), FrameToScreen, size.width(), size.height(),
                                     clockwise, mirror)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
      }
    for (bool still : {true, false})
      benchmark::RegisterBenchmark(
          ("LiveViewTick/" + dims + (still ? "/still" : "/moving")).c_str(), LiveViewTick,
          size.width(), size.height(), still)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
