// vxhost of a module folder run as a host process would run it: no display,
// a fresh settings store, and the camera library's journal in a file.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace gp2test {

// Runs the vxhost program of a module folder as a child process and hands back its exit code and
// output. The constructor copies the caller's environment, removes what could steer the run and
// points the settings, runtime and journal paths into a temporary folder. Later set() calls add to
// or override that environment, so they must come before run(). Runs of one HostRun share the
// folder, which is deleted with the object, so its files must be read before then.
struct HostResult {
  int exitCode = -1;
  QString out;
  QString err;
};

class HostRun {
 public:
  explicit HostRun(QString moduleDir) : moduleDir_(std::move(moduleDir)) {
    env_ = QProcessEnvironment::systemEnvironment();
    // Values from the developer's own shell would otherwise choose the display, the camera or the
    // fake's script.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "EDSDK_GP2_CAMERA", "GPFAKE_SCRIPT"})
      env_.remove(QString::fromLatin1(name));
    env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env_.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
    env_.insert(QStringLiteral("EDSDK_GP2_JOURNAL"), journalPath());
    // The real libgphoto2's leaks are named only by the slow unwinder (lsan.supp).
    QString asan = env_.value(QStringLiteral("ASAN_OPTIONS"));
    // The caller's options are kept and joined by a colon: "a=1" becomes
    // "a=1:fast_unwind_on_malloc=0".
    if (!asan.isEmpty()) asan += QLatin1Char(':');
    env_.insert(QStringLiteral("ASAN_OPTIONS"), asan + QStringLiteral("fast_unwind_on_malloc=0"));
    QString lsan = env_.value(QStringLiteral("LSAN_OPTIONS"));
    if (!lsan.isEmpty()) lsan += QLatin1Char(':');
    env_.insert(QStringLiteral("LSAN_OPTIONS"),
                lsan + QStringLiteral("suppressions=" VX_HOST_LEAK_SUPPRESSIONS));
  }
  void set(const QString& name, const QString& value) { env_.insert(name, value); }
  QString journalPath() const { return home_.filePath(QStringLiteral("journal.txt")); }
  QString folder() const { return home_.path(); }

  // Blocks until the host ends or the time is up. After a timeout exitCode stays -1 and err says
  // so; the output read so far is dropped.
  HostResult run(const QStringList& arguments, int timeoutMs = 120000) {
    QProcess host;
    host.setProcessEnvironment(env_);
    host.start(moduleDir_ + QStringLiteral("/vxhost"), arguments);
    HostResult result;
    if (!host.waitForFinished(timeoutMs)) {
      host.kill();
      // Waits for the killed process to end before the QProcess goes out of scope.
      host.waitForFinished();
      result.err = QStringLiteral("timed out");
      return result;
    }
    result.exitCode = host.exitCode();
    result.out = QString::fromUtf8(host.readAllStandardOutput()).trimmed();
    result.err = QString::fromUtf8(host.readAllStandardError());
    return result;
  }

 private:
  QString moduleDir_;
  QTemporaryDir home_;
  QProcessEnvironment env_;
};

}  // namespace gp2test
