#pragma once

#include <QString>
#include <optional>

namespace vx {

// Once per process: puts the vendor folder (Canon_EOS_SDK_redist in the module
// folder) in front of PATH and restarts the log with the line "Init".
void PrepareSdkFolder();

// Puts the folder in front of the whole PATH. A folder that does not exist
// leaves PATH unchanged and gives false; otherwise the result tells whether the
// system took the new value.
bool PrependToPath(const QString& folder);

// "major.minor.build.revision" of a file's version record. A bare name is
// searched through PATH like a library. nullopt when the file cannot be found
// or holds no version record.
std::optional<QString> GetFileVersionText(const QString& file);

}  // namespace vx
