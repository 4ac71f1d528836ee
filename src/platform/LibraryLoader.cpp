#include "platform/LibraryLoader.h"

#include <dlfcn.h>

#include <QFileInfo>

namespace vx {

LibraryHandle loadLibrary(const QString& fullPath, QString* error) {
  // Given a name without a slash, dlopen would search its own folders, so anything not absolute is
  // refused before the call.
  if (!QFileInfo(fullPath).isAbsolute()) {
    if (error) *error = QStringLiteral("not an absolute path: ") + fullPath;
    return nullptr;
  }
  // Clears an older error, so that the message read below belongs to this dlopen.
  dlerror();
  // RTLD_NOW makes unresolved functions fail here and not at their first call; RTLD_LOCAL keeps
  // the library's symbols from resolving those of libraries loaded later.
  void* handle = dlopen(QFile::encodeName(fullPath).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle && error) {
    const char* message = dlerror();
    *error = message ? QString::fromLocal8Bit(message) : QStringLiteral("cannot load ") + fullPath;
  }
  return handle;
}

void* resolveSymbol(LibraryHandle library, const char* name) {
  if (!library || !name) return nullptr;
  return dlsym(library, name);
}

bool freeLibrary(LibraryHandle library) { return !library || dlclose(library) == 0; }

}  // namespace vx
