#include "platform/Folders.h"

#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <iterator>
#include <mutex>

// Folders are returned with "/" separators, as Qt writes them; the system's
// calls accept both.
namespace vx {
namespace {

std::mutex overrideMutex;
QString moduleOverride;

QString withSeparator(QString folder) {
  folder = QDir::fromNativeSeparators(folder);
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

QString moduleFileName(HMODULE module) {
  wchar_t buffer[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(module, buffer, DWORD(std::size(buffer)));
  if (n == 0 || n >= std::size(buffer)) return QString();
  return QString::fromWCharArray(buffer, int(n));
}

QString folderOfFile(const QString& file) {
  return withSeparator(QFileInfo(QDir::fromNativeSeparators(file)).absolutePath());
}

// A folder the system reports into a buffer of the given size.
QString systemFolderOf(UINT (*query)(wchar_t*, UINT)) {
  wchar_t buffer[MAX_PATH + 1];
  const UINT n = query(buffer, UINT(std::size(buffer)));
  if (n == 0 || n >= std::size(buffer)) return QString();
  return withSeparator(QString::fromWCharArray(buffer, int(n)));
}

UINT windowsDirectory(wchar_t* buffer, UINT size) { return GetWindowsDirectoryW(buffer, size); }
UINT systemDirectory(wchar_t* buffer, UINT size) { return GetSystemDirectoryW(buffer, size); }

}  // namespace

QString moduleFolder() {
  {
    std::lock_guard lock(overrideMutex);
    if (!moduleOverride.isEmpty()) return moduleOverride;
  }
  HMODULE self = nullptr;
  if (GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&moduleFolder), &self)) {
    const QString file = moduleFileName(self);
    if (!file.isEmpty()) return folderOfFile(file);
  }
  return hostFolder();
}

QString hostFolder() {
  const QString exe = moduleFileName(nullptr);
  if (!exe.isEmpty()) return folderOfFile(exe);
  return withSeparator(QDir::currentPath());
}

QString executableFile() {
  const QString exe = moduleFileName(nullptr);
  return exe.isEmpty() ? QString() : QFileInfo(QDir::fromNativeSeparators(exe)).canonicalFilePath();
}

// The user's temporary folder as the system reports it, read into 255
// characters (the folder a TMP or TEMP variable names, else the profile's).
QString tempFolder() {
  wchar_t buffer[255];
  const DWORD n = GetTempPathW(DWORD(std::size(buffer)), buffer);
  if (n == 0 || n >= std::size(buffer)) return QString();
  return withSeparator(QString::fromWCharArray(buffer, int(n)));
}

QString windowsFolder() { return systemFolderOf(windowsDirectory); }

QString systemFolder() { return systemFolderOf(systemDirectory); }

void setModuleFolderOverride(const QString& folder) {
  std::lock_guard lock(overrideMutex);
  moduleOverride = folder.isEmpty() ? QString() : withSeparator(folder);
}

}  // namespace vx
