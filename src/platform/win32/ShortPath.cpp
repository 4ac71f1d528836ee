#include "platform/ShortPath.h"

#include <windows.h>

#include <QDir>
#include <iterator>

namespace vx {

QString shortPathName(const QString& path) {
  wchar_t buffer[255];
  const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
  const DWORD n = GetShortPathNameW(native.c_str(), buffer, DWORD(std::size(buffer)));
  if (n == 0 || n >= std::size(buffer)) return QDir::toNativeSeparators(path);
  return QString::fromWCharArray(buffer, int(n));
}

}  // namespace vx
