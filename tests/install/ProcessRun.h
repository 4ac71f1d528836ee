// Runs a program of the installed product or of the build's tool chain and
// keeps what it printed.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace installtest {

// Starts a program, waits for it and returns its output as text; an exit code of -1 means that it
// did not start, finish in time or end normally.
struct ProcessResult {
  int exitCode = -1;
  QString out;
  QString err;
};

inline ProcessResult run(const QString& program, const QStringList& args,
                         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                         const QString& workingDir = QString(), int timeoutMs = 240000) {
  QProcess process;
  process.setProcessEnvironment(env);
  if (!workingDir.isEmpty()) process.setWorkingDirectory(workingDir);
  process.start(program, args);
  ProcessResult result;
  // Also false when the program could not be started, so both cases share this message and return
  // no output.
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
    result.err = QStringLiteral("did not finish: ") + program;
    return result;
  }
  // After a crash exitCode() has no valid meaning, so -1 keeps it from passing for success.
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = QString::fromUtf8(process.readAllStandardOutput());
  result.err = QString::fromUtf8(process.readAllStandardError());
  return result;
}

}  // namespace installtest
