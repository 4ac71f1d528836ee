#pragma once

#include <QString>

namespace vx {

// Standard folders. Every folder returned ends with a separator ("/" on Linux).

// Folder of the module file that holds this code: the plug-in's .so when the
// platform library is linked into it, the executable otherwise.
QString moduleFolder();

// Folder of the host's executable (/proc/self/exe on Linux).
QString hostFolder();

// The executable's own file, symbolic links resolved; empty when unknown.
QString executableFile();

// The user's private temporary folder: $XDG_RUNTIME_DIR when it is a folder
// owned by the user with mode 0700, otherwise a 0700 subfolder "vxplugin-<uid>"
// of QDir::tempPath() (created when missing). Where that name is taken by
// anything but such a folder of the user's (another user's folder, a link, an
// open folder), a 0700 folder "vxplugin-<uid>-XXXXXX" made by mkdtemp, the
// first of them that exists already. Empty when none can be made.
QString tempFolder();

// Equivalents of the Windows folder and the Windows system folder, where the
// original platform looked for shared libraries: on Linux the system's library
// folder "/usr/lib/" and its multiarch folder (for example
// "/usr/lib/x86_64-linux-gnu/"), or "/usr/lib/" when there is none.
QString windowsFolder();
QString systemFolder();

// Tests: replaces the module folder (empty restores the real one).
void setModuleFolderOverride(const QString& folder);

class ScopedModuleFolder {
 public:
  explicit ScopedModuleFolder(const QString& folder) { setModuleFolderOverride(folder); }
  ~ScopedModuleFolder() { setModuleFolderOverride(QString()); }
  ScopedModuleFolder(const ScopedModuleFolder&) = delete;
  ScopedModuleFolder& operator=(const ScopedModuleFolder&) = delete;
};

}  // namespace vx
