// The names of the library's 54 exports, for scenarios that name a call.
#pragma once

#include <string_view>

namespace edssim {

// True for the name of one of the camera exports (not the test-control EdsSim* ones).
bool isExportName(std::string_view name);

}  // namespace edssim
