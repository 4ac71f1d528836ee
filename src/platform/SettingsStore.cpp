/*
 * Stores named strings in the user's settings through QSettings. open decides whether a store
 * exists or may be created and returns null on failure; after that, reads and writes synchronise
 * with the file each time and report trouble as SettingsError. A missing value is not an error but
 * an empty optional.
 */
#include "platform/SettingsStore.h"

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

std::unique_ptr<SettingsStore> SettingsStore::open(Mode mode) {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
#ifndef _WIN32
  const QString file = store->settings_->fileName();
  // Reading must not leave a file behind, so only the other mode creates one.
  const bool ok = mode == Mode::Read ? keyExists(file) : createKey(file);
  if (!ok) return nullptr;
#else
  (void)mode;
#endif
  if (store->settings_->status() != QSettings::NoError) return nullptr;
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
  settings_->setValue(name, value);
  // setValue only changes the copy in memory; without sync a failed write would not show in the
  // status checked next.
  settings_->sync();
  if (settings_->status() != QSettings::NoError) {
    throw SettingsError("the value " + name.toStdString() + " cannot be written");
  }
}

QString SettingsStore::location() const { return settings_->fileName(); }

}  // namespace vx
