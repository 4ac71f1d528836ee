// The library's own file and the libraries it loads beside itself (EdsImage.dll), on
// each system.
#pragma once

#include <cstdint>
#include <string>

namespace edscommon {

// The folder of the library file holding this code, without a trailing separator
// ("." when the system does not say).
std::string libraryFolder();

// Loads a library by its full path; nullptr on failure.
void* openLibrary(const std::string& path);
void* librarySymbol(void* library, const char* name);
void closeLibrary(void* library);

// The codec table of EdsImage.dll, loaded from this library's folder for the
// life of the process; false when the file is missing or refuses the version.
template <class Api>
bool loadImageApi(uint32_t version, Api& api) {
  void* library = openLibrary(libraryFolder() + "/EdsImage.dll");
  if (!library) return false;
  using GetApi = int (*)(uint32_t, Api*);
  auto getApi = reinterpret_cast<GetApi>(librarySymbol(library, "EdsImageGetApi"));
  if (!getApi || getApi(version, &api) != 0) {
    closeLibrary(library);
    return false;
  }
  return true;
}

}  // namespace edscommon
