/*
 * Finds the folder of the binary that contains this code and wraps the system's calls for loading
 * libraries, once for Windows and once for systems with dlfcn. The template in the header chains
 * them: folder, open, symbol, and close if the library is not usable.
 */
#include "edscommon/ModuleFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace edscommon {

#ifdef _WIN32

std::string libraryFolder() {
  HMODULE self = nullptr;
  // The function's own address identifies the module, and the unchanged count means no FreeLibrary
  // is owed for it.
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCSTR>(&libraryFolder), &self)) {
    return ".";
  }
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(self, path, MAX_PATH);
  // A result of MAX_PATH means the path was cut off.
  if (n == 0 || n == MAX_PATH) return ".";
  const std::string file(path, n);
  const size_t slash = file.find_last_of("\\/");
  return slash == std::string::npos ? "." : file.substr(0, slash);
}

void* openLibrary(const std::string& path) {
  // With this flag the library's own dependencies are searched for in its folder, not the
  // program's.
  return reinterpret_cast<void*>(
      LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

void* librarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

#else

std::string libraryFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&libraryFolder), &info) || !info.dli_fname) return ".";
  const std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// RTLD_NOW makes unresolved functions fail here instead of at their first call.
void* openLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* librarySymbol(void* library, const char* name) { return dlsym(library, name); }

void closeLibrary(void* library) { dlclose(library); }

#endif

}  // namespace edscommon
