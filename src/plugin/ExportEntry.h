#pragma once

#include <QString>
#include <cstdint>

#include "vxbstr.h"

namespace vx {

// The body of the export Dll_ParamsW. Copies the host's string (null reads as
// empty), runs the command and always stores a newly allocated copy of the
// working text in *text, freeing the old string. Nothing is thrown: a failure
// gives -1 with the last-error text, or the failure's message when that is
// empty. A null address gives -1 and touches nothing.
// dispatch runs the command: DispatchCommand when null (tests pass their own).
using CommandDispatcher = int (*)(int command, QString& text);
int32_t CallDllParamsW(int32_t command, VXBSTR* text,
                       CommandDispatcher dispatch = nullptr) noexcept;

}  // namespace vx
