#pragma once

// The environment of a host process that a test starts.
#include <QProcessEnvironment>
#include <QString>

namespace vxtest {

// Under the sanitizers the host reports at exit what the system libraries
// below the plug-in's own application object leak (that object lives to the
// end of the process by design). The suite's suppressions, which name only
// system libraries, apply to the host too; a leak in our own code still fails
// it.
inline void SuppressLibraryLeaks(QProcessEnvironment& env) {
  QString options = env.value(QStringLiteral("LSAN_OPTIONS"));
  if (!options.isEmpty()) options += QLatin1Char(':');
  env.insert(QStringLiteral("LSAN_OPTIONS"),
             options + QStringLiteral("suppressions=" VX_HOST_LEAK_SUPPRESSIONS));
}

}  // namespace vxtest
