/*
 * Locates the module folder by looking for the plug-in file, first beside the tool's executable,
 * then at the relative path fixed at build time; cleanPath folds any ".." by text alone.
 */
#include "ModuleFolder.h"

#include <QDir>
#include <QFileInfo>

#include "platform/Folders.h"

namespace vxtool {
namespace {

bool holdsPlugin(const QString& folder) {
  return QFileInfo(folder + QStringLiteral("/" VX_PLUGIN_FILE_NAME)).isFile();
}

}  // namespace

QString ToolExecutable() { return vx::executableFile(); }

QString ToolModuleFolder() {
  const QString own = QFileInfo(ToolExecutable()).absolutePath();
  if (holdsPlugin(own)) return own;
  const QString installed = QDir::cleanPath(own + QStringLiteral("/" VX_BIN_TO_MODULE_DIR));
  return holdsPlugin(installed) ? installed : QString();
}

}  // namespace vxtool
