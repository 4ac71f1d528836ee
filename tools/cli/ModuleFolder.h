#pragma once

#include <QString>

// Where a tool finds the module folder (the plug-in, the camera library, the
// barcode libraries): its own folder when the plug-in is there (the build's
// bin/, or the installed module folder), else the installed module folder
// relative to it (from <prefix>/bin/ to <prefix>/lib/<multiarch>/vxplugin-canoneos/),
// so that a tool copied into the prefix's bin/ or run from there finds it
// wherever the prefix is. Symbolic links to the tool are followed.
namespace vxtool {

// The tool's own executable, links resolved.
QString ToolExecutable();

// The module folder, without a final "/"; empty when neither place holds the
// plug-in.
QString ToolModuleFolder();

}  // namespace vxtool
