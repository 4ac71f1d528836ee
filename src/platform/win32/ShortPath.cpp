#include <windows.h>

#include <iterator>

#include <QDir>

#include "platform/ShortPath.h"

namespace vx {

QString shortPathName(const QString& path) {
  wchar_t buffer[255];
  const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
  const DWORD n = GetShortPathNameW(native.c_str(), buffer, DWORD(std::size(buffer)));
  if (n == 0 || n >= std::size(buffer)) return QDir::toNativeSeparators(path);
  return QString::fromWCharArray(buffer, int(n));
}

}  // namespace vx
