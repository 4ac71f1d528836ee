/*
 * Works out the folders the program uses, from the loaded module, the running executable, the
 * environment and fixed library paths. Module lookup falls back to the host folder, and that to
 * the current folder. Only the module folder can be overridden, under a mutex; the others are
 * computed on each call.
 */
#include "platform/Folders.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <mutex>

namespace vx {
namespace {

std::mutex overrideMutex;
QString moduleOverride;

QString withSeparator(QString folder) {
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

QString folderOfFile(const QString& file) { return withSeparator(QFileInfo(file).absolutePath()); }

// A folder that only the current user may enter.
bool isPrivateFolder(const QByteArray& path) {
  // lstat does not follow links, so a symbolic link fails the directory test even when its target
  // is private. Mode 0700 passes; 0750 leaves 050 after the mask and fails.
  struct stat st {};
  if (lstat(path.constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

QString moduleFolder() {
  {
    std::lock_guard lock(overrideMutex);
    if (!moduleOverride.isEmpty()) return moduleOverride;
  }
  Dl_info info{};
  // The loader may report a relative name, which says nothing reliable about the folder, so only
  // an absolute one is used.
  if (dladdr(reinterpret_cast<void*>(&moduleFolder), &info) != 0 && info.dli_fname &&
      info.dli_fname[0] == '/') {
    return folderOfFile(QString::fromLocal8Bit(info.dli_fname));
  }
  return hostFolder();
}

QString hostFolder() {
  const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  if (!exe.isEmpty()) return folderOfFile(exe);
  return withSeparator(QDir::currentPath());
}

QString tempFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && runtime.startsWith('/') && isPrivateFolder(runtime)) {
    return withSeparator(QString::fromLocal8Bit(runtime));
  }
  const QString own = QDir::tempPath() + QStringLiteral("/vxplugin-%1").arg(geteuid());
  const QByteArray ownBytes = QFile::encodeName(own);
  // An existing entry is acceptable at this point; the check that follows decides whether it is a
  // private folder of this user. Callers must handle the empty result.
  if (mkdir(ownBytes.constData(), 0700) != 0 && errno != EEXIST) return QString();
  if (!isPrivateFolder(ownBytes)) return QString();
  return withSeparator(own);
}

QString windowsFolder() { return QStringLiteral("/usr/lib/"); }

QString systemFolder() {
#if defined(__x86_64__)
  const QString multiarch = QStringLiteral("/usr/lib/x86_64-linux-gnu/");
#elif defined(__aarch64__)
  const QString multiarch = QStringLiteral("/usr/lib/aarch64-linux-gnu/");
#elif defined(__i386__)
  const QString multiarch = QStringLiteral("/usr/lib/i386-linux-gnu/");
#else
  const QString multiarch;
#endif
  if (!multiarch.isEmpty() && QFileInfo(multiarch).isDir()) return multiarch;
  return windowsFolder();
}

void setModuleFolderOverride(const QString& folder) {
  std::lock_guard lock(overrideMutex);
  // The separator is added here because moduleFolder returns the override as it stands.
  moduleOverride = folder.isEmpty() ? QString() : withSeparator(folder);
}

}  // namespace vx
