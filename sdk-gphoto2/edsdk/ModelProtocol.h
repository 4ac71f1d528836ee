// Which EOS bodies speak the newer protocol (device sub-type 1).
#pragma once

#include <string>

namespace gp2 {

// Every "Canon EOS" body speaks the newer EOS PTP extensions of the ptp2 driver
// except the bodies listed in ModelProtocol.cpp, which came before them; any
// other model is taken as older.
bool speaksNewerProtocol(const std::string& model);

}  // namespace gp2
