#include "TlsProbe.h"

#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

thread_local long probeValue = 0;

constexpr uintptr_t kPage = 4096;
constexpr uintptr_t kMisreadOffset = 16;
constexpr int kMostChunks = 1000;

// glibc takes the thread's block from malloc here, at the first use.
__attribute__((noinline)) uintptr_t blockOfThisThread() {
  probeValue = 1;
  return reinterpret_cast<uintptr_t>(&probeValue);
}

// Takes chunks of the block's size, and keeps them, until the next one the
// thread's allocator hands out would lie at the misread offset.
std::vector<void*> takeChunksUpToTheMisreadPlace() {
  std::vector<void*> taken;
  uintptr_t previous = 0;
  for (int i = 0; i < kMostChunks; ++i) {
    void* chunk = std::malloc(sizeof probeValue);
    taken.push_back(chunk);
    const auto at = reinterpret_cast<uintptr_t>(chunk);
    if (previous && (2 * at - previous) % kPage == kMisreadOffset) break;
    previous = at;
  }
  return taken;
}

bool leakCheckInAThreadOfItsOwn() {
  const std::vector<void*> taken = takeChunksUpToTheMisreadPlace();
  const bool misreadPlace = blockOfThisThread() % kPage == kMisreadOffset;
  if (misreadPlace) __lsan_do_recoverable_leak_check();
  for (void* chunk : taken) std::free(chunk);
  return misreadPlace;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int vxLeakCheckBesideMisreadTlsBlock(
    int threads) {
  for (int i = 0; i < threads; ++i) {
    bool ran = false;
    std::thread([&ran] { ran = leakCheckInAThreadOfItsOwn(); }).join();
    if (ran) return 1;
  }
  return 0;
}
