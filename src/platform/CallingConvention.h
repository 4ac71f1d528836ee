#pragma once

// How a library's C entry points are called and named. 32-bit Windows libraries
// export __stdcall functions, some under decorated names ("_Name@8"); elsewhere
// there is one calling convention and names carry no decoration.

#ifdef _WIN32
#define VX_STDCALL __stdcall
#else
#define VX_STDCALL
#endif

namespace vx {

#ifdef _WIN32
inline constexpr bool kStdcallNamesDecorated = true;
#else
inline constexpr bool kStdcallNamesDecorated = false;
#endif

}  // namespace vx
