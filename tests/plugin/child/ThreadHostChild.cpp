// plugin_thread_child PLUGIN PICTURE: a host without an application object
// loads the plug-in, takes a picture on its main thread, tries again from a
// second thread, and once more on the main thread, printing
// "<thread> <result>[ <text on failure>]" each time.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "vxbstr.h"

namespace {

VxDllParamsW entry = nullptr;

void capture(const char* where, const std::string& picture) {
  const std::string given = "File=" + picture + "\tAuto=1";
  VXBSTR text = vxBstrFromUtf8(given.data(), given.size());
  const int result = entry(11, &text);
  char* answer = vxBstrToUtf8(text);
  if (result == 0)
    std::printf("%s 0\n", where);
  else
    std::printf("%s %d %s\n", where, result, answer);
  std::fflush(stdout);
  std::free(answer);
  vxSysFreeString(text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  void* module = dlopen(argv[1], RTLD_NOW);
  if (!module) return 3;
  entry = reinterpret_cast<VxDllParamsW>(dlsym(module, "Dll_ParamsW"));
  if (!entry) return 4;
  const std::string picture = argv[2];
  capture("main", picture);
  std::thread other([&picture] { capture("thread", picture); });
  other.join();
  capture("main", picture);
  return 0;
}
