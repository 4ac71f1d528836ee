#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vxtest {

// Starts a program (found on PATH) that ends with the test process, should
// that die first; it inherits the test's open descriptors. Returns its pid,
// or -1.
pid_t StartTiedChild(const std::vector<std::string>& argv);

// Ends a child started above and waits for it; pid becomes -1.
void EndChild(pid_t& pid);

}  // namespace vxtest
