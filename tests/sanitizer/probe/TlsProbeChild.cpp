// A process the tests start: runs the probe's leak check with no sanitizer
// options but the environment's. Arguments: the probe library, the threads to
// try. Exit code 0: the check ran; 3: no thread got its block at the place.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "TlsProbe.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  void* probe = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!probe) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  const auto run = reinterpret_cast<TlsProbeRun>(dlsym(probe, VX_TLS_PROBE_RUN));
  if (!run) return 2;
  return run(std::atoi(argv[2])) ? 0 : 3;
}
