// Costs of the stand-in EOS library as the camera layer meets them: one live-view tick, one
// tethered capture from enumeration to terminate, and one RAW development.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "EdsSimControl.h"
#include "EdsSimExports.h"

namespace {

struct Sdk {
// clang-format off
#define EDS_BENCH_EXPORTS(X)                                                                    \
  X(EdsInitializeSDK) X(EdsTerminateSDK) X(EdsRelease) X(EdsGetChildCount) X(EdsGetChildAtIndex) \
  X(EdsGetPropertyData) X(EdsSetPropertyData) X(EdsGetCameraList) X(EdsGetDeviceInfo)            \
  X(EdsOpenSession) X(EdsCloseSession) X(EdsSendCommand) X(EdsSendStatusCommand)                 \
  X(EdsSetCapacity) X(EdsGetDirectoryItemInfo) X(EdsDownload) X(EdsDownloadComplete)             \
  X(EdsCreateMemoryStream) X(EdsGetPointer) X(EdsGetLength) X(EdsSetProgressCallback)            \
  X(EdsCreateImageRef) X(EdsSaveImage) X(EdsCreateEvfImageRef) X(EdsDownloadEvfImage)            \
  X(EdsSetObjectEventHandler) X(EdsSimLoadScenarioText) X(EdsSimReset)
// clang-format on
#define EDS_MEMBER(name) decltype(&::name) name = nullptr;
  // Each pointer takes its type from the header's declaration, so calls are checked against it.
  // decltype does not evaluate its operand, so this needs no link to the library.
  EDS_BENCH_EXPORTS(EDS_MEMBER)
#undef EDS_MEMBER
  Sdk() {
    const std::string path = std::string(VX_MODULE_DIR) + "/Canon_EOS_SDK_redist/EDSDK.DLL";
    // RTLD_NOW binds the library's symbols here rather than at first use inside a timed loop. The
    // handle is never closed, because the pointers stay in use until the process ends.
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      std::fprintf(stderr, "%s\n", dlerror());
      std::abort();
    }
#define EDS_RESOLVE(name) name = reinterpret_cast<decltype(name)>(dlsym(lib, #name));
    EDS_BENCH_EXPORTS(EDS_RESOLVE)
#undef EDS_RESOLVE
  }
};

Sdk& sdk() {
  // Loaded on the first call and then reused, so the load falls into the setup of whichever
  // benchmark runs first, not into its loop.
  static Sdk instance;
  return instance;
}

// Treats a non-zero result as failure. SkipWithError does not leave the caller, so the rest of the
// iteration still runs.
void check(benchmark::State& state, EdsError r, const char* what) {
  if (r) state.SkipWithError(what);
}

// An object handler that hands the offered item to the waiting thread.
struct Offer {
  std::mutex mutex;
  std::condition_variable arrived;
  EdsBaseRef item = nullptr;
  // Static, so that it can be registered as a plain function pointer; ctx carries the Offer. Other
  // events also notify, but the predicate in wait() then puts the waiter back to sleep.
  static EdsError onObject(uint32_t event, EdsBaseRef item, void* ctx) {
    auto* self = static_cast<Offer*>(ctx);
    std::lock_guard lock(self->mutex);
    if (event == 0x208) self->item = item;
    self->arrived.notify_all();
    return 0;
  }
  // An item that came before the call is returned at once, since the predicate is tested before
  // sleeping. After ten seconds without one the result is null. Clearing the member keeps the next
  // iteration from taking the same item again.
  EdsBaseRef wait() {
    std::unique_lock lock(mutex);
    arrived.wait_for(lock, std::chrono::seconds(10), [this] { return item != nullptr; });
    EdsBaseRef got = item;
    item = nullptr;
    return got;
  }
};

EdsError progress(uint32_t, void*) { return 0; }

// The list is released as soon as the camera reference is fetched; the caller gets the camera with
// its session open.
EdsBaseRef openCamera(Sdk& s) {
  EdsBaseRef list = nullptr, camera = nullptr;
  s.EdsInitializeSDK();
  s.EdsGetCameraList(&list);
  s.EdsGetChildAtIndex(list, 0, &camera);
  s.EdsRelease(list);
  s.EdsOpenSession(camera);
  return camera;
}

// One tick of the live-view timer: stream, evf image, download, metadata, pointer, releases.
void BM_LiveViewTick(benchmark::State& state) {
  Sdk& s = sdk();
  s.EdsSimReset();
  EdsBaseRef camera = openCamera(s);
  uint32_t on = 1, pc = 2;
  // Both properties are set ahead of the loop, so the timed part holds frame work only.
  s.EdsSetPropertyData(camera, 0x501, 0, 4, &on);
  s.EdsSetPropertyData(camera, 0x500, 0, 4, &pc);
  uint64_t bytes = 0;
  for (auto _ : state) {
    EdsBaseRef stream = nullptr, evf = nullptr;
    s.EdsCreateMemoryStream(0, &stream);
    s.EdsCreateEvfImageRef(stream, &evf);
    check(state, s.EdsDownloadEvfImage(camera, evf), "EdsDownloadEvfImage");
    // Four 32-bit values make the 16 bytes requested; each property overwrites the previous one,
    // as only the cost of reading matters.
    int32_t meta[4];
    for (uint32_t id : {0x508u, 0x541u, 0x50Bu, 0x540u}) s.EdsGetPropertyData(evf, id, 0, 16, meta);
    static uint32_t histogram[1024];
    s.EdsGetPropertyData(evf, 0x50A, 0, sizeof histogram, histogram);
    void* p = nullptr;
    uint64_t n = 0;
    s.EdsGetPointer(stream, &p);
    s.EdsGetLength(stream, &n);
    benchmark::DoNotOptimize(p);
    bytes += n;
    s.EdsRelease(evf);
    s.EdsRelease(stream);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["frames/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  s.EdsTerminateSDK();
}
BENCHMARK(BM_LiveViewTick)->Unit(benchmark::kMillisecond);

// The tethered capture of the main job against a camera with the given shutter delay:
// enumerate, connect, remote start, shutter, object event, download with progress, close.
void BM_CaptureSequence(benchmark::State& state) {
  Sdk& s = sdk();
  // An argument of 150 gives {"cameras": [{"shutterDelayMs": 150}]}.
  const std::string scenario =
      R"({"cameras": [{"shutterDelayMs": )" + std::to_string(state.range(0)) + "}]}";
  s.EdsSimReset();
  s.EdsSimLoadScenarioText(scenario.c_str());
  // Declared outside the loop because its address is registered as the handler's context in every
  // iteration.
  Offer offer;
  for (auto _ : state) {
    EdsBaseRef camera = openCamera(s);
    EdsDeviceInfo info;
    s.EdsGetDeviceInfo(camera, &info);
    s.EdsSetObjectEventHandler(camera, 0x200, &Offer::onObject, &offer);
    uint32_t saveTo = 2, battery = 0;
    s.EdsGetPropertyData(camera, 0x08, 0, 4, &battery);
    s.EdsSetPropertyData(camera, 0x0B, 0, 4, &saveTo);
    s.EdsSetCapacity(camera, EdsCapacity{0x7FFFFFFF, 0x1000, 1});
    s.EdsSendStatusCommand(camera, 1, 0);
    check(state, s.EdsSendCommand(camera, 0, 0), "EdsSendCommand");
    EdsBaseRef item = offer.wait();
    if (!item) {
      state.SkipWithError("no picture offered");
      break;
    }
    EdsDirectoryItemInfo itemInfo;
    EdsBaseRef stream = nullptr;
    s.EdsCreateMemoryStream(0, &stream);
    s.EdsGetDirectoryItemInfo(item, &itemInfo);
    s.EdsSetProgressCallback(stream, &progress, 2, nullptr);
    // The size comes from the item's information, so that call has to precede the download.
    check(state, s.EdsDownload(item, itemInfo.size, stream), "EdsDownload");
    s.EdsRelease(stream);
    s.EdsDownloadComplete(item);
    s.EdsRelease(item);
    s.EdsCloseSession(camera);
    s.EdsTerminateSDK();
  }
  state.counters["shutterDelayMs"] = double(state.range(0));
}
// Wall time is used because the thread sleeps in wait() during the shutter delay, which CPU time
// would leave out.
BENCHMARK(BM_CaptureSequence)->Arg(0)->Arg(150)->Unit(benchmark::kMillisecond)->UseRealTime();

// Developing the card's RAW picture into a 16-bit TIFF.
void BM_DevelopRawToTiff16(benchmark::State& state) {
  Sdk& s = sdk();
  s.EdsSimReset();
  EdsBaseRef camera = openCamera(s);
  EdsBaseRef volume = nullptr, dcim = nullptr, folder = nullptr, file = nullptr, raw = nullptr;
  // Walks down by zero-based index to the third entry of the folder, so the choice of file depends
  // on the order in the simulator's state after the reset.
  s.EdsGetChildAtIndex(camera, 0, &volume);
  s.EdsGetChildAtIndex(volume, 0, &dcim);
  s.EdsGetChildAtIndex(dcim, 0, &folder);
  s.EdsGetChildAtIndex(folder, 2, &file);
  EdsDirectoryItemInfo info;
  s.EdsGetDirectoryItemInfo(file, &info);
  s.EdsCreateMemoryStream(0, &raw);
  s.EdsDownload(file, info.size, raw);
  EdsBaseRef image = nullptr;
  check(state, s.EdsCreateImageRef(raw, &image), "EdsCreateImageRef");
  for (auto _ : state) {
    EdsBaseRef out = nullptr;
    // A fresh stream for each save keeps one iteration's output from adding to the next; the
    // download and the image reference above are made once, untimed.
    s.EdsCreateMemoryStream(0, &out);
    check(state, s.EdsSaveImage(image, 8, EdsSaveImageSetting{0, nullptr, 0}, out), "EdsSaveImage");
    s.EdsRelease(out);
  }
  s.EdsTerminateSDK();
}
BENCHMARK(BM_DevelopRawToTiff16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
