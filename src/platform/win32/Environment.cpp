#include "platform/Environment.h"

#include <windows.h>

#include <vector>

namespace vx {

// The process environment block itself (what the loader and child processes
// see), not the C runtime's copy.
QString pathVariable() {
  const DWORD needed = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (needed == 0) return QString();
  std::vector<wchar_t> buffer(needed);
  const DWORD n = GetEnvironmentVariableW(L"PATH", buffer.data(), needed);
  if (n == 0 || n >= needed) return QString();
  return QString::fromWCharArray(buffer.data(), int(n));
}

bool setPathVariable(const QString& value) {
  return SetEnvironmentVariableW(L"PATH", value.toStdWString().c_str()) != 0;
}

QChar pathListSeparator() { return QLatin1Char(';'); }

}  // namespace vx
