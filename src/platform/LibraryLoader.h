#pragma once

#include <QString>

namespace vx {

// An opaque handle of a loaded shared library (nullptr: none).
using LibraryHandle = void*;

// Finds a library file: a name holding a folder separator is taken as a path
// and returned (absolute) when the file exists; a bare name is looked for in
// the absolute folders of PATH, in order (relative ones, such as ".", are
// skipped) on Linux, and only in the vendor folder Canon_EOS_SDK_redist of the
// module folder on Windows. Returns the absolute path, or empty.
QString searchLibraryOnPath(const QString& name);

// Loads a library by its full path (never through the loader's own search
// path). Returns nullptr on failure and leaves the loader's message in error.
LibraryHandle loadLibrary(const QString& fullPath, QString* error = nullptr);

// Address of an exported symbol, or nullptr.
void* resolveSymbol(LibraryHandle library, const char* name);

// Unloads a library; false on failure. A null handle is ignored (true).
bool freeLibrary(LibraryHandle library);

}  // namespace vx
