// Texts at the library's edge: the client's UTF-16 file names in UTF-8.
#pragma once

#include <string>

namespace edscommon {

// UTF-16 -> UTF-8, appended to out; false for an unpaired surrogate.
bool utf8Of(const char16_t* wide, std::string& out);

}  // namespace edscommon
