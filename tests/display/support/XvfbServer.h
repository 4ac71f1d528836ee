#pragma once

#include <sys/types.h>

#include <QString>

namespace vxtest {

// A private Xvfb for one test process: it picks a free display itself
// (-displayfd), is ready once it has named it, and ends with this object or,
// should the process die first, with the process.
class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Starts "Xvfb -screen 0 <screen>" (e.g. "1024x768x24"); false with the
  // reason in error() when it is not running within timeoutMs.
  bool Start(const QString& screen, int timeoutMs);
  QString Display() const { return display_; }  // ":N"
  QString error() const { return error_; }

 private:
  void Stop();

  pid_t pid_ = -1;
  QString display_;
  QString error_;
};

}  // namespace vxtest
