// The library's own file and the libraries it loads beside itself, on each system.
#pragma once

#include <string>

namespace edssim {

// The folder of the library file holding this code, without a trailing separator
// ("." when the system does not say).
std::string libraryFolder();

// Loads a library by its full path; nullptr on failure.
void* openLibrary(const std::string& path);
void* librarySymbol(void* library, const char* name);
void closeLibrary(void* library);

}  // namespace edssim
