/*
 * Reads and writes the process's PATH in Qt's file name encoding and names its list separator.
 */
#include "platform/Environment.h"

#include <QFile>
#include <cstdlib>

namespace vx {

QString pathVariable() {
  const char* value = std::getenv("PATH");
  return value ? QFile::decodeName(value) : QString();
}

bool setPathVariable(const QString& value) {
  // The 1 makes setenv replace an existing value.
  return setenv("PATH", QFile::encodeName(value).constData(), 1) == 0;
}

QChar pathListSeparator() {
#ifdef _WIN32
  return QLatin1Char(';');
#else
  return QLatin1Char(':');
#endif
}

}  // namespace vx
