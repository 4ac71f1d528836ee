/*
 * Loads the image codecs from the folder this very module was loaded from, once, and has them fill
 * a table of functions. A failed attempt keeps no handle, so a later call tries again.
 */
#include "ImageLib.h"

#include <dlfcn.h>

#include <string>

namespace gp2 {

namespace {

std::string ownFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&ownFolder), &info) || !info.dli_fname) return ".";
  const std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

bool ImageLib::load() {
  if (handle_) return true;
  void* handle = dlopen((ownFolder() + "/EdsImage.dll").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return false;
  using GetApi = int (*)(uint32_t, GpImageApi*);
  auto getApi = reinterpret_cast<GetApi>(dlsym(handle, "EdsImageGetApi"));
  // The handle is stored only once the version is accepted, because loaded() reports on it.
  if (!getApi || getApi(GP_IMAGE_API_VERSION, &api_) != 0) {
    dlclose(handle);
    return false;
  }
  handle_ = handle;  // kept until the process ends
  return true;
}

}  // namespace gp2
