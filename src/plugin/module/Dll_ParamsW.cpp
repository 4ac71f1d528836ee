// The plug-in module: its only export.
#include "plugin/ExportEntry.h"

extern "C" __attribute__((visibility("default"))) int32_t Dll_ParamsW(int32_t command,
                                                                      VXBSTR* text) {
  return vx::CallDllParamsW(command, text);
}
