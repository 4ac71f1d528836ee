#include "platform/SettingsStore.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace vx {
namespace {

const QString kOrganisation = QStringLiteral("Brenmark");
const QString kApplication = QStringLiteral("RezodEvoRuzuvo");

std::unique_ptr<QSettings> makeSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kOrganisation,
                                     kApplication);
}

#ifndef _WIN32
// The user's files QSettings reads for the key (this application's and the
// organisation's), found without reading them: QSettings reads its files as
// it is made, and a FIFO among them would block that for ever. The folder
// is the one QSettings uses (QSettings::setPath included), learnt from a key
// of a name no one uses.
QStringList userFiles() {
  const QString probeName = QStringLiteral("vx-settings-folder-probe");
  const QSettings probe(QSettings::NativeFormat, QSettings::UserScope, probeName, probeName);
  const QString base = QFileInfo(QFileInfo(probe.fileName()).path()).path() + QLatin1Char('/');
  return {base + kOrganisation + QLatin1Char('/') + kApplication + QStringLiteral(".conf"),
          base + kOrganisation + QStringLiteral(".conf")};
}

// Why file cannot be the store: a device, FIFO, socket or folder (or a link
// to one). Nothing for a regular file, a link to one and no file at all.
QString problemOf(const QString& file) {
  const QByteArray name = QFile::encodeName(file);
  struct stat info {};
  if (::lstat(name.constData(), &info) != 0) return {};
  if (S_ISLNK(info.st_mode) && ::stat(name.constData(), &info) != 0) return {};
  if (S_ISREG(info.st_mode)) return {};
  return QStringLiteral("the settings file ") + file + QStringLiteral(" is not a regular file");
}

bool heldByAnyone(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return true;
  ::flock(fd, LOCK_UN);
  return false;
}

// Qt's lock file beside the store: its owner holds a native lock on it for
// as long as it has it, from a moment after creating it. One that no process
// holds, twice with a pause between, belongs to a process that is gone (a
// kill right after creating it leaves it empty, which Qt takes for stale
// only after 30 seconds): it is removed at once, as Qt removes a stale one.
void removeStaleLock(const QString& file) {
  const QByteArray name = QFile::encodeName(file + QStringLiteral(".lock"));
  const auto openLock = [&] {
    return ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  };
  const int first = openLock();
  if (first < 0) return;
  struct stat before {};
  const bool unheld =
      ::fstat(first, &before) == 0 && S_ISREG(before.st_mode) && !heldByAnyone(first);
  ::close(first);
  if (!unheld) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const int again = openLock();
  if (again < 0) return;
  struct stat after {};
  if (::fstat(again, &after) == 0 && after.st_ino == before.st_ino &&
      after.st_dev == before.st_dev && ::flock(again, LOCK_EX | LOCK_NB) == 0)
    ::unlink(name.constData());
  ::close(again);
}

// The key "exists" when its file does; creating it creates the file.
bool keyExists(const QString& file) { return QFileInfo(file).isFile(); }

bool createKey(const QString& file) {
  if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
  QFile f(file);
  // ReadWrite creates a missing file, keeps the content of an existing one, and fails if the file
  // cannot be written.
  return f.open(QIODevice::ReadWrite);
}
#endif

}  // namespace

SettingsStore::SettingsStore() : settings_(makeSettings()) {}
SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::open(Mode mode, QString* problem) {
  const auto refuse = [problem](const QString& why) -> std::unique_ptr<SettingsStore> {
    if (problem) *problem = why;
    return nullptr;
  };
#ifndef _WIN32
  for (const QString& file : userFiles()) {
    const QString why = problemOf(file);
    if (!why.isEmpty()) return refuse(why);
  }
#endif
  std::unique_ptr<SettingsStore> store(new SettingsStore());
#ifndef _WIN32
  const QString file = store->settings_->fileName();
  if (mode == Mode::Read && !keyExists(file)) return refuse(QStringLiteral("no settings stored"));
  if (mode == Mode::ReadWriteCreate && !createKey(file))
    return refuse(QStringLiteral("the settings file ") + file +
                  QStringLiteral(" cannot be created or written"));
#else
  (void)mode;
#endif
  if (store->settings_->status() != QSettings::NoError)
    return refuse(QStringLiteral("the settings cannot be read"));
  return store;
}

std::optional<QString> SettingsStore::readString(const QString& name) const {
  // Picks up changes that other processes have made since the last access.
  settings_->sync();
  if (settings_->status() == QSettings::FormatError) {
    throw SettingsError("the settings file cannot be read");
  }
  const QVariant value = settings_->value(name);
  if (!value.isValid()) return std::nullopt;
  // In the INI format used on Linux, a hand-edited value with unquoted commas reads as a string
  // list and ends up here.
  if (value.typeId() != QMetaType::QString) {
    throw SettingsError("the value " + name.toStdString() + " is not a string");
  }
  return value.toString();
}

void SettingsStore::writeString(const QString& name, const QString& value) {
#ifndef _WIN32
  removeStaleLock(settings_->fileName());
#endif
  settings_->setValue(name, value);
  settings_->sync();
  if (settings_->status() != QSettings::NoError) {
    throw SettingsError("the value " + name.toStdString() + " cannot be written");
  }
}

QString SettingsStore::location() const { return settings_->fileName(); }

}  // namespace vx
