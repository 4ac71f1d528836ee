/*
 * Starts Xvfb as a child process and learns its display number through a pipe. Start forks, the
 * child becomes Xvfb, and the parent waits for the number with a time limit; a failure leaves its
 * reason in error_. Stop ends and reaps the child, both after a failed start and from the
 * destructor.
 */
#include "XvfbServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <cstdlib>
#include <string>

namespace vxtest {
namespace {

[[noreturn]] void ExecXvfb(int displayFd, const QByteArray& screen) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive the test process
  const std::string fd = std::to_string(displayFd);
  execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.constData(), "-nolisten",
         "tcp", "-noreset", static_cast<char*>(nullptr));
  // Reached only if exec failed; _exit skips the exit handlers and buffered output copied from the
  // test process.
  _exit(127);
}

// Reads what Xvfb writes to its display fd: the display number and a newline.
QByteArray ReadDisplayNumber(int fd, int timeoutMs) {
  QByteArray text;
  QElapsedTimer waited;
  waited.start();
  while (!text.endsWith('\n')) {
    // The limit covers the whole wait, so each round polls only for the time still left.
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
  const QByteArray screenArg = screen.toLatin1();
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    ExecXvfb(fds[1], screenArg);
  }
  // The parent must drop its copy of the write end, or a child that dies early would not show as
  // end of file and the wait would last the full timeout.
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

void XvfbServer::Stop() {
  // Also keeps -1 away from kill, which would signal every process the user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

XvfbServer::~XvfbServer() { Stop(); }

}  // namespace vxtest
