// One live-view tick of the camera component against the stand-in library
// (download, metadata, copy into the component's stream, delivery to a
// handler), next to the stand-in's own frame download (the same SDK calls
// without the component's work) and to decoding the same frame with
// libjpeg-turbo alone. The component's share of a tick is the tick less the
// stand-in's download; a still scene keeps the stand-in's own share small
// (it copies its last frame), a moving one draws and encodes every frame.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <QBuffer>
#include <QCoreApplication>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "JpegErrorTrap.h"
#include "camera/CamRemote.h"
#include "platform/Environment.h"
#include "platform/Folders.h"

namespace {

const QString kRedist = QStringLiteral(VX_MODULE_DIR "/Canon_EOS_SDK_redist");

// Control exports of the stand-in: its journal grows with every call, so the
// benchmarks empty it now and then; the scenario is a camera that shows a
// still scene, so a tick costs the stand-in a copy of its last frame rather
// than drawing and encoding a new one.
struct StandIn {
  using ClearJournal = vx::EdsError (*)();
  using LoadScenario = vx::EdsError (*)(const char*);
  ClearJournal clearJournal = nullptr;
  LoadScenario loadScenario = nullptr;
  StandIn() {
    void* lib = dlopen((kRedist + "/EDSDK.DLL").toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
    clearJournal = reinterpret_cast<ClearJournal>(dlsym(lib, "EdsSimClearJournal"));
    loadScenario = reinterpret_cast<LoadScenario>(dlsym(lib, "EdsSimLoadScenarioText"));
  }
};

StandIn& standIn() {
  static StandIn s;
  return s;
}

// A component connected to the stand-in's camera with live view on and a
// handler that reads every byte of the frame it is given.
struct LiveCamera {
  vx::TCamRemote cam;
  QByteArray lastFrame;
  quint64 checksum = 0;

  explicit LiveCamera(bool still) {
    if (standIn().loadScenario) {
      standIn().loadScenario(still ? R"({"cameras":[{"evfStillFrame":true}]})"
                                   : R"({"cameras":[{}]})");
    }
    cam.SetEOSViewfinderRefreshInterval(0);  // the benchmark drives the ticks
    cam.OpenCameraEnumeration();
    cam.Connect(vx::CamModEOS, 0);
    cam.RemoteStart(vx::ReleaseModeOnlyToPC, vx::ReleaseDataKindTakeOnlyPicture, false, QString());
    cam.RemoteStartViewfinder(false);
    cam.SetOnViewfinderEvent([this](QBuffer& jpeg, vx::ViewfinderPositionType& metadata) {
      const QByteArray& bytes = jpeg.data();
      quint64 sum = static_cast<quint64>(metadata.CoordSystem.Width);
      for (char c : bytes) sum += static_cast<unsigned char>(c);
      checksum += sum;
      lastFrame = bytes;
    });
  }
  ~LiveCamera() {
    cam.RemoteStopViewfinder();
    cam.RemoteEnd();
    cam.Disconnect();
    cam.CloseCameraEnumeration();
  }
};

// The camera of a still scene (argument 1) or of a moving one (0); a change
// of scene ends the other camera's session first.
LiveCamera& liveCamera(const benchmark::State& state) {
  static LiveCamera* camera = nullptr;  // the last one lives until the process ends
  static bool still = false;
  static const bool onPath = [] {
    return vx::setPathVariable(kRedist + vx::pathListSeparator() + vx::pathVariable());
  }();
  (void)onPath;
  const bool wanted = state.range(0) != 0;
  if (!camera || still != wanted) {
    delete camera;
    camera = new LiveCamera(wanted);
    still = wanted;
  }
  return *camera;
}

void emptyJournalEvery(benchmark::State& state, int64_t n) {
  if (standIn().clearJournal && state.iterations() % n == n - 1) {
    state.PauseTiming();
    standIn().clearJournal();
    state.ResumeTiming();
  }
}

void BM_LiveViewTick(benchmark::State& state) {
  LiveCamera& live = liveCamera(state);
  for (auto _ : state) {
    live.cam.TimerEOSViewfinderTimer();
    emptyJournalEvery(state, 256);
  }
  benchmark::DoNotOptimize(live.checksum);
  state.counters["frame_bytes"] = static_cast<double>(live.lastFrame.size());
}
BENCHMARK(BM_LiveViewTick)->ArgName("still")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The stand-in alone: the SDK calls of a tick that fetch the frame (stream,
// image, download, releases), without metadata, copy or delivery.
void BM_StandInFrameDownload(benchmark::State& state) {
  LiveCamera& live = liveCamera(state);
  const vx::EdsBaseRef camera = live.cam.EDSDK().CameraDevice();
  for (auto _ : state) {
    vx::EdsBaseRef stream = nullptr;
    vx::EdsBaseRef image = nullptr;
    vx::eds().EdsCreateMemoryStream(0, &stream);
    vx::eds().EdsCreateEvfImageRef(stream, &image);
    const vx::EdsError r = vx::eds().EdsDownloadEvfImage(camera, image);
    vx::eds().EdsRelease(image);
    vx::eds().EdsRelease(stream);
    if (r != vx::EDS_ERR_OK) state.SkipWithError("EdsDownloadEvfImage failed");
    emptyJournalEvery(state, 256);
  }
}
BENCHMARK(BM_StandInFrameDownload)->ArgName("still")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Decodes the frame into RGB rows with libjpeg-turbo; false on a broken frame.
bool decodeWithLibjpeg(const QByteArray& frame, std::vector<unsigned char>& pixels) {
  jpeg_decompress_struct info{};
  jpegtrap::ErrorTrap error{};
  jpegtrap::install(error, info.err);
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(frame.constData()),
               static_cast<unsigned long>(frame.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const size_t stride = static_cast<size_t>(info.output_width) * info.output_components;
  pixels.resize(stride * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

void BM_DecodeFrameLibjpeg(benchmark::State& state) {
  LiveCamera& live = liveCamera(state);
  live.cam.TimerEOSViewfinderTimer();
  const QByteArray frame = live.lastFrame;
  std::vector<unsigned char> pixels;
  for (auto _ : state) {
    if (!decodeWithLibjpeg(frame, pixels)) state.SkipWithError("frame does not decode");
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["frame_bytes"] = static_cast<double>(frame.size());
  state.counters["pixels"] = static_cast<double>(pixels.size() / 3);
}
BENCHMARK(BM_DecodeFrameLibjpeg)->ArgName("still")->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the component's timers need one
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
