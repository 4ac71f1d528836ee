/*
 * Makes the vendor libraries findable by changing the process's PATH, then reads file versions
 * through that same search. PrepareSdkFolder therefore has to run before a bare library name is
 * looked up.
 */
#include "plugin/SdkFolder.h"

#include <QFileInfo>

#include "platform/Environment.h"
#include "platform/FileVersion.h"
#include "platform/LibraryLoader.h"
#include "platform/ShortPath.h"
#include "plugin/PluginState.h"
#include "plugin/WriteLog.h"
#include "util/lumutils.h"

namespace vx {

void PrepareSdkFolder() {
  PluginState& state = pluginState();
  if (state.sdkFolderReady) return;
  // Set before the work, so a second call can never put the folder on PATH twice.
  state.sdkFolderReady = true;
  PrependToPath(ModuleFolder() + QStringLiteral("Canon_EOS_SDK_redist"));
  WriteLog(QStringLiteral("Init"), true);
}

bool PrependToPath(const QString& folder) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
  const QString old = pathVariable();
  const QString onPath = shortPathName(folder);
  // With an empty PATH no separator is added, as it would leave an empty entry.
  return setPathVariable(old.isEmpty() ? onPath : onPath + pathListSeparator() + old);
}

std::optional<QString> GetFileVersionText(const QString& file) {
  const QString path = searchLibraryOnPath(file);
  if (path.isEmpty()) return std::nullopt;
  const auto version = readFileVersion(path);
  if (!version) return std::nullopt;
  return version->text();
}

}  // namespace vx
