// What the two backends of the libgphoto2 library share: the journal file,
// a fresh HOME, and what libgphoto2 cannot do.
#pragma once

#include <QFile>
#include <memory>
#include <vector>

#include "Backend.h"
#include "fixtures/ScopedEnv.h"

namespace edstest {

class Gp2Backend : public Backend {
 public:
  std::optional<std::string> lacks(Feature feature) const override {
    switch (feature) {
      case Feature::FormatCard:
        return "libgphoto2 has no call that formats a card (0x07)";
      case Feature::LiveViewMetadata:
        return "libgphoto2's preview is the JPEG alone: no zoom, zoom rectangle or histogram";
      default:
        return std::nullopt;
    }
  }
  std::string journal() override {
    QFile file(journalPath_);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }

 protected:
  // The journal file and HOME in the case's folder (taken at EdsInitializeSDK).
  void useFolder(const QTemporaryDir& folder) {
    env_.clear();
    journalPath_ = folder.filePath(QStringLiteral("journal.txt"));
    const QString home = folder.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    env_.push_back(std::make_unique<vxtest::ScopedEnv>("EDSDK_GP2_JOURNAL", journalPath_.toUtf8()));
    env_.push_back(std::make_unique<vxtest::ScopedEnv>("HOME", home.toUtf8()));
  }
  void setEnv(const char* name, const QByteArray& value) {
    env_.push_back(std::make_unique<vxtest::ScopedEnv>(name, value));
  }
  void dropEnv() { env_.clear(); }

 private:
  QString journalPath_;
  std::vector<std::unique_ptr<vxtest::ScopedEnv>> env_;
};

}  // namespace edstest
