// A virtual EOS body (vxeosbody) of its own for one test, on a free port, with
// a scenario, a card folder and a journal; and vxhost of the real-camera module
// folder set up to reach it through the real libgphoto2 (a fresh HOME, so a
// fresh ~/.gphoto/settings, and a fresh settings store).
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <string>

#include "HostRun.h"

namespace gp2test {

inline std::string fileText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

inline QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline int countOf(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

class BodyRun {
 public:
  BodyRun() { QDir().mkpath(cardDir()); }
  ~BodyRun() { stop(); }
  BodyRun(const BodyRun&) = delete;
  BodyRun& operator=(const BodyRun&) = delete;

  QString path(const QString& name) const { return dir_.filePath(name); }
  QString cardDir() const { return path(QStringLiteral("card")); }
  std::string journal() const { return fileText(path(QStringLiteral("body-journal.txt"))); }

  // Starts the body with the scenario (JSON over the built-in one); the port
  // once it listens, or 0 when it did not start within 10 s.
  int start(const std::string& scenario = "{}") {
    QFile file(path(QStringLiteral("scenario.json")));
    if (!file.open(QIODevice::WriteOnly)) return 0;
    file.write(scenario.c_str());
    file.close();
    body_.start(QStringLiteral(VX_EOSBODY),
                {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--scenario"),
                 file.fileName(), QStringLiteral("--card"), cardDir(), QStringLiteral("--journal"),
                 path(QStringLiteral("body-journal.txt"))});
    const QRegularExpression listening(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)$"));
    QByteArray out;
    while (body_.waitForReadyRead(10000)) {
      out += body_.readAllStandardOutput();
      const auto match = listening.match(QString::fromUtf8(out).trimmed());
      if (match.hasMatch()) return port_ = match.captured(1).toInt();
    }
    return 0;
  }
  // The camera the library is told of: the event channel on the same port.
  QString camera() const {
    return QStringLiteral("Canon EOS (WLAN)@ptpip:127.0.0.1:%1:%1").arg(port_);
  }
  // vxhost of build/bin-camera/ aimed at this body, its HOME inside the test's folder.
  void aim(HostRun& host) const {
    host.set(QStringLiteral("EDSDK_GP2_CAMERA"), camera());
    const QString home = host.folder() + QStringLiteral("/home");
    QDir().mkpath(home);
    host.set(QStringLiteral("HOME"), home);
  }
  // Ends the body with SIGTERM; true when it ended by itself with status 0.
  bool stop() {
    if (body_.state() == QProcess::NotRunning) return body_.exitCode() == 0;
    body_.terminate();
    if (!body_.waitForFinished(10000)) {
      body_.kill();
      body_.waitForFinished();
      return false;
    }
    return body_.exitStatus() == QProcess::NormalExit && body_.exitCode() == 0;
  }

 private:
  QTemporaryDir dir_;
  QProcess body_;
  int port_ = 0;
};

}  // namespace gp2test
