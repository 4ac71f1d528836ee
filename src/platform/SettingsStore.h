#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

class QSettings;

namespace vx {

// A failed read or write of the settings store.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The plug-in's key of the user's settings: QSettings in its native format,
// organisation "Brenmark", application "RezodEvoRuzuvo" (the registry key
// HKCU\Software\Brenmark\RezodEvoRuzuvo on Windows, a .conf file under
// $XDG_CONFIG_HOME on Linux). Writes go to storage at once.
class SettingsStore {
 public:
  enum class Mode { Read, ReadWriteCreate };

  // Opens the key; nullptr when it does not exist (Read) or cannot be created
  // or written (ReadWriteCreate), and when a file of the key is a device,
  // FIFO, socket or folder (never opened); the reason in problem.
  static std::unique_ptr<SettingsStore> open(Mode mode, QString* problem = nullptr);

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // A string value as stored now; nullopt when absent. Throws SettingsError when
  // the value is not a string.
  std::optional<QString> readString(const QString& name) const;

  // Writes a string value and flushes it; throws SettingsError on failure.
  // A lock file beside the store that no process holds is removed first.
  void writeString(const QString& name, const QString& value);

  // Where the key lives (for messages and tests).
  QString location() const;

 private:
  SettingsStore();
  std::unique_ptr<QSettings> settings_;
};

}  // namespace vx
