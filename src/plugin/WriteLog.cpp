#include "plugin/WriteLog.h"

#include <sys/file.h>
#include <unistd.h>

#include <QFileInfo>
#include <cstdio>
#include <mutex>

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/DiagnosticLog.h"
#include "platform/LogFile.h"
#include "util/lumutils.h"

namespace vx {

namespace {

std::mutex logMutex;

// write may take fewer bytes than offered, so the loop resumes at done; a call interrupted by a
// signal is repeated.
bool writeAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

// A log target that is no regular file is left alone; standard error says so
// once for each name.
void ignoreTarget(const QString& path, const char* what) {
  static QString lastIgnored;
  if (lastIgnored == path) return;
  lastIgnored = path;
  std::fprintf(stderr, "vxPlugin: the log %s is %s and is not written\n", qPrintable(path), what);
}

// The log file open for appending, or -1; a name that is no regular file is
// left alone (platform/LogFile.h).
int openLog(const QString& path) {
  const char* refusal = nullptr;
  const int fd = openRegularFileToAppend(path, &refusal);
  if (refusal) ignoreTarget(path, refusal);
  return fd;
}

// One line at the end of the log; a restart empties the file first.
void appendLine(const QString& path, const QByteArray& line, bool restart) {
  const int fd = openLog(path);
  if (fd < 0) return;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    if (!restart || ::ftruncate(fd, 0) == 0) writeAll(fd, line);
    flock(fd, LOCK_UN);
  }
  ::close(fd);
}

// The file VXPLUGIN_LOG names; without it eoslog.txt in the module folder,
// only while that file exists. Empty: the log is off.
QString logFile() {
  const QString named = qEnvironmentVariable("VXPLUGIN_LOG");
  if (!named.isEmpty()) return named;
  const QString beside = ModuleFolder() + QStringLiteral("eoslog.txt");
  return QFileInfo::exists(beside) ? beside : QString();
}

}  // namespace

void WriteLog(const QString& message, bool restart) {
  try {
    const QString path = logFile();
    if (path.isEmpty()) return;
    std::lock_guard lock(logMutex);
    const QString line =
        DateTimeStamp(clock().now()) + QLatin1Char(' ') + message + QStringLiteral("\r\n");
    appendLine(path, toAnsi(line), restart);
  } catch (...) {
    // Silent: this is the log itself. The line is lost; logging never disturbs the caller.
  }
}

void UseWriteLogAsDiagnosticLog() {
  setDiagnosticLogSink([](const QString& line) { WriteLog(line); });
}

}  // namespace vx
