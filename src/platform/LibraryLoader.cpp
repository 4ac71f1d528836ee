/*
 * Finds, loads, queries and unloads shared libraries through the dl functions. A bare name goes
 * through searchLibraryOnPath first, because loadLibrary accepts only absolute paths; the handle
 * it returns then serves resolveSymbol and finally freeLibrary.
 */
#include "platform/LibraryLoader.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>

#include "platform/Environment.h"

namespace vx {
namespace {

bool isFile(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && info.isFile();
}

}  // namespace

QString searchLibraryOnPath(const QString& name) {
  if (name.isEmpty()) return QString();
  if (name.contains(QLatin1Char('/'))) {
    return isFile(name) ? QFileInfo(name).absoluteFilePath() : QString();
  }
  const QStringList folders = pathVariable().split(pathListSeparator(), Qt::SkipEmptyParts);
  for (const QString& folder : folders) {
    // A relative folder would name whatever the current folder holds.
    if (!QDir::isAbsolutePath(folder)) continue;
    const QString candidate = QDir(folder).filePath(name);
    if (isFile(candidate)) return QFileInfo(candidate).absoluteFilePath();
  }
  return QString();
}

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
