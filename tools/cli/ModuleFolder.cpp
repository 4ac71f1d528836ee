#include "ModuleFolder.h"

#include <QDir>
#include <QFileInfo>

namespace vxtool {
namespace {

bool holdsPlugin(const QString& folder) {
  return QFileInfo(folder + QStringLiteral("/vxPlugin_CanonEOS.so")).isFile();
}

}  // namespace

QString ToolExecutable() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(); }

QString ToolModuleFolder() {
  const QString own = QFileInfo(ToolExecutable()).absolutePath();
  if (holdsPlugin(own)) return own;
  const QString installed = QDir::cleanPath(own + QStringLiteral("/" VX_BIN_TO_MODULE_DIR));
  return holdsPlugin(installed) ? installed : QString();
}

}  // namespace vxtool
