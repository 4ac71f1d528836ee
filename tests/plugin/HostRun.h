#pragma once

// vxhost run as a test's child process: its exit status and what it printed.
#include <QProcess>
#include <QStringList>

#include "gtest/gtest.h"

namespace vxtest {

struct HostRun {
  int exitCode = -1;
  QString out;
  QString err;
};

inline HostRun runHost(const QStringList& args, const QString& program = VX_HOST_PROGRAM,
                       const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QProcess host;
  host.setProcessEnvironment(env);
  host.start(program, args);
  EXPECT_TRUE(host.waitForFinished(60000)) << args.join(' ').toStdString();
  return {host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1,
          QString::fromUtf8(host.readAllStandardOutput()),
          QString::fromUtf8(host.readAllStandardError())};
}

}  // namespace vxtest
