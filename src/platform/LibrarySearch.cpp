#include <QDir>
#include <QFileInfo>

#include "platform/Environment.h"
#include "platform/LibraryLoader.h"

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

}  // namespace vx
