// Windows has no RUNPATH: the redistributable is loaded on first use from the
// subfolder "Plessey_redist" beside this library, by its full path (never
// through the search path), and kept for the life of the process.
#include "RedistCrc.h"

#include <windows.h>

#include <string>

namespace {

std::wstring redistPath() {
  HMODULE self = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&redistCrc), &self))
    return {};
  wchar_t buffer[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(self, buffer, DWORD(sizeof buffer / sizeof buffer[0]));
  if (n == 0 || n >= sizeof buffer / sizeof buffer[0]) return {};
  std::wstring path(buffer, n);
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  return path.substr(0, slash + 1) + L"Plessey_redist\\Dlsbarun.dll";
}

PlesseyCrcRoutine load() {
  const std::wstring path = redistPath();
  if (path.empty()) return nullptr;
  // No "cannot find the file" box from the system while it loads.
  const UINT savedMode = SetErrorMode(SEM_FAILCRITICALERRORS);
  HMODULE redist = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  SetErrorMode(savedMode);
  if (!redist) return nullptr;
  return reinterpret_cast<PlesseyCrcRoutine>(
      reinterpret_cast<void*>(GetProcAddress(redist, "vx_plessey_crc")));
}

}  // namespace

PlesseyCrcRoutine redistCrc() {
  static const PlesseyCrcRoutine routine = load();
  return routine;
}
