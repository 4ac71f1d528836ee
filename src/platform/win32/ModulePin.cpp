// Linked into the plug-in's DLL only (not into vx_platform): once loaded, the
// module stays mapped until the process ends, as the Linux build's -z nodelete
// keeps it. The application object it may create, the handler slots late
// camera-library callbacks look up and the loaded camera library outlive any
// FreeLibrary of the host.
#include <windows.h>

namespace {

struct ModulePin {
  ModulePin() {
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(this), &self);
  }
};

const ModulePin pinned;

}  // namespace
