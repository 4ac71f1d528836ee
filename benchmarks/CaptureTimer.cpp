// capture_timer PLUGIN COMMAND TEXT [COMMAND TEXT ...]: a bare host that
// loads the plug-in by path and calls Dll_ParamsW once per pair, printing for
// each call a line "ENTRY_MS EXIT_MS RESULT": the monotonic clock (as the
// stand-in's clocked journal and Python's time.monotonic read it) on entering
// and on leaving the export, in milliseconds, and what it returned.
// TEXT is ASCII with "\t" for a tab, as capture_share.py writes it.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "vxbstr.h"

namespace {

double MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

std::vector<VXOLECHAR> Unescaped(const std::string& text) {
  std::vector<VXOLECHAR> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 't') {
      out.push_back('\t');
      ++i;
    } else {
      out.push_back(static_cast<unsigned char>(text[i]));
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: capture_timer PLUGIN COMMAND TEXT [COMMAND TEXT ...]\n");
    return 2;
  }
  void* plugin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  const auto entry =
      plugin ? reinterpret_cast<VxDllParamsW>(dlsym(plugin, "Dll_ParamsW")) : nullptr;
  if (!entry) {
    std::fprintf(stderr, "capture_timer: %s\n", dlerror());
    return 1;
  }
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::vector<VXOLECHAR> text = Unescaped(argv[i + 1]);
    VXBSTR bstr = vxSysAllocStringLen(text.data(), uint32_t(text.size()));
    const double entered = MonotonicMs();
    const int result = entry(std::atoi(argv[i]), &bstr);
    const double left = MonotonicMs();
    vxSysFreeString(bstr);
    std::printf("%.3f %.3f %d\n", entered, left, result);
    std::fflush(stdout);
  }
  return 0;
}
