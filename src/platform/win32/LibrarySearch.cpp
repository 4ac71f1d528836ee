#include <QDir>
#include <QFileInfo>

#include "platform/Folders.h"
#include "platform/LibraryLoader.h"

namespace vx {
namespace {

// The folder of the vendor's libraries beside the plug-in.
const QString kVendorFolder = QStringLiteral("Canon_EOS_SDK_redist/");

bool isFile(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && info.isFile();
}

}  // namespace

// A bare name is looked for beside the plug-in only, in its vendor folder:
// neither PATH nor the loader's search order (current folder, system folders)
// can hand the plug-in another file of that name.
QString searchLibraryOnPath(const QString& name) {
  if (name.isEmpty()) return QString();
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
    return isFile(name) ? QFileInfo(name).absoluteFilePath() : QString();
  }
  const QString candidate = moduleFolder() + kVendorFolder + name;
  return isFile(candidate) ? QFileInfo(candidate).absoluteFilePath() : QString();
}

}  // namespace vx
