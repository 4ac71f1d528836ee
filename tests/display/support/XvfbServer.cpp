/*
 * Starts Xvfb on a display number that the server picks itself and reports through an inherited
 * pipe. Start waits for that line, which also tells that the server is up, and turns 7 into ":7";
 * on failure it ends the child and leaves the reason in error_.
 */
#include "XvfbServer.h"

#include <poll.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <cstdlib>
#include <string>

#include "ChildProcess.h"

namespace vxtest {
namespace {

// Reads what Xvfb writes to its display fd: the display number and a newline.
QByteArray ReadDisplayNumber(int fd, int timeoutMs) {
  QByteArray text;
  QElapsedTimer waited;
  waited.start();
  while (!text.endsWith('\n')) {
    // Recomputed for each read so that a number arriving in pieces shares one deadline: after 1200
    // of 30000 ms, poll gets 28800.
    const int left = timeoutMs - int(waited.elapsed());
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, left) <= 0) return {};
    char buffer[16];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return {};
    text.append(buffer, int(n));
  }
  return text.trimmed();
}

}  // namespace

bool XvfbServer::Start(const QString& screen, int timeoutMs) {
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = QStringLiteral("no pipe for Xvfb");
    return false;
  }
  pid_ = StartTiedChild({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                         screen.toStdString(), "-nolisten", "tcp", "-noreset"});
  // With this copy of the write end open, read would not see end of file when Xvfb exits early,
  // and the wait would last the whole timeout.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    error_ = QStringLiteral("fork failed");
    return false;
  }
  const QByteArray number = ReadDisplayNumber(fds[0], timeoutMs);
  close(fds[0]);
  if (number.isEmpty()) {
    error_ = QStringLiteral("Xvfb named no display within %1 ms (is it installed?)").arg(timeoutMs);
    Stop();
    return false;
  }
  display_ = QStringLiteral(":") + QString::fromLatin1(number);
  return true;
}

// EndChild resets pid_ to -1, so the destructor can call this again after a failed Start.
void XvfbServer::Stop() { EndChild(pid_); }

XvfbServer::~XvfbServer() { Stop(); }

}  // namespace vxtest
