#include "platform/LibraryLoader.h"

#include <windows.h>

#include <QDir>
#include <QFileInfo>

namespace vx {
namespace {

// No "cannot find the file" box from the system while a library loads.
constexpr UINT kFailCriticalErrors = 0x8000;

QString systemMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  QString message =
      n ? QString::fromWCharArray(text, int(n)).trimmed() : QStringLiteral("error %1").arg(code);
  LocalFree(text);
  return message;
}

}  // namespace

LibraryHandle loadLibrary(const QString& fullPath, QString* error) {
  if (!QFileInfo(fullPath).isAbsolute()) {
    if (error) *error = QStringLiteral("not an absolute path: ") + fullPath;
    return nullptr;
  }
  // The full path, and its own folder first for the libraries it needs in
  // turn: the loader's search path is never asked for the file itself. The
  // error mode is restored on every path.
  const UINT savedMode = SetErrorMode(kFailCriticalErrors);
  HMODULE module = LoadLibraryExW(QDir::toNativeSeparators(fullPath).toStdWString().c_str(),
                                  nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  const DWORD code = module ? 0 : GetLastError();
  SetErrorMode(savedMode);
  if (!module && error) *error = systemMessage(code);
  return module;
}

void* resolveSymbol(LibraryHandle library, const char* name) {
  if (!library || !name) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

bool freeLibrary(LibraryHandle library) {
  return !library || FreeLibrary(static_cast<HMODULE>(library)) != 0;
}

}  // namespace vx
