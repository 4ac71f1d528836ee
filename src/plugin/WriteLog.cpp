/*
 * Appends time-stamped lines to a log file that is looked up, opened, locked and closed anew for
 * each line, so logging can begin or end while the process runs. The mutex makes threads of this
 * process take turns; flock covers other processes that lock the same file.
 */
#include "plugin/WriteLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <mutex>

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/DiagnosticLog.h"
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

void appendLine(const QString& path, const QByteArray& line) {
  const int fd =
      ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    writeAll(fd, line);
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
    // The path is settled before the removal: looked up afterwards, a deleted eoslog.txt would
    // count as switched off. appendLine creates the file again.
    if (restart) QFile::remove(path);
    const QString line =
        DateTimeStamp(clock().now()) + QLatin1Char(' ') + message + QStringLiteral("\r\n");
    appendLine(path, toAnsi(line));
  } catch (...) {
    // The line is lost; logging never disturbs the caller.
  }
}

void UseWriteLogAsDiagnosticLog() {
  setDiagnosticLogSink([](const QString& line) { WriteLog(line); });
}

}  // namespace vx
