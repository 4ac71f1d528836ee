// The library's journal (sdk-common's, on the file EDSDK_GP2_JOURNAL names):
// every export with its arguments and result, and beneath it the libgphoto2
// calls it made.
#pragma once

#include <string>
#include <vector>

#include "Common.h"

namespace gp2 {

Journal& journal();

// The libgphoto2 calls of the export running on this thread, written below its line.
void noteDriverCall(const std::string& line);
std::vector<std::string> takeDriverCalls();

}  // namespace gp2
