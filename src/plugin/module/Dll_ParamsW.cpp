// The plug-in module: its only export.
#include "platform/CallingConvention.h"
#include "plugin/ExportEntry.h"

// Forwards both arguments unchanged to CallDllParamsW; C linkage and default visibility keep the
// symbol findable by its plain name.
extern "C" __attribute__((visibility("default"))) int32_t VX_STDCALL Dll_ParamsW(int32_t command,
                                                                                 VXBSTR* text) {
  return vx::CallDllParamsW(command, text);
}
