#include "plugin/CameraSettingsStore.h"

#include "camera/CamException.h"
#include "capture/ExceptionText.h"
#include "platform/SettingsStore.h"
#include "plugin/PickText.h"
#include "plugin/PluginMessages.h"
#include "plugin/PluginState.h"
#include "plugin/WriteLog.h"
#include "util/BilingualTexts.h"
#include "util/lumutils.h"

namespace vx {

namespace {

const QString kValueName = QStringLiteral("CameraSettings");

// Writes and verifies; false when the read-back differs or anything failed.
bool writeVerified(SettingsStore& store, PluginState& state) {
  try {
    store.writeString(kValueName,
                      ReplaceChar(QLatin1Char('\t'), QLatin1Char(';'), state.cameraSettings));
    state.settingsChanged = false;
    const QString back = SemicolonsToTabs(store.readString(kValueName).value_or(QString()));
    if (back == state.cameraSettings) return true;
    WriteLog(QStringLiteral("SaveCameraSettings: the value read back differs"));
    ShowInfoMessage(PickText(texts::kSettingsNotSavedInRegistry));
  } catch (...) {
    WriteLog(QStringLiteral("SaveCameraSettings: ") + CurrentExceptionText());
    ShowInfoMessage(PickText(texts::kSettingsNotSaved));
  }
  return false;
}

}  // namespace

bool LoadCameraSettings() {
  PluginState& state = pluginState();
  try {
    QString problem;
    auto store = SettingsStore::open(SettingsStore::Mode::Read, &problem);
    if (!store) {
      WriteLog(QStringLiteral("LoadCameraSettings: ") + problem);
      state.cameraSettings.clear();
      return false;
    }
    try {
      state.cameraSettings = SemicolonsToTabs(store->readString(kValueName).value_or(QString()));
    } catch (...) {
      // A value that is no string leaves the string as it stood.
      logCaughtException(QStringLiteral("LoadCameraSettings"));
    }
    return true;
  } catch (...) {
    logCaughtException(QStringLiteral("LoadCameraSettings"));
    return false;
  }
}

bool SaveCameraSettings() {
  try {
    QString problem;
    auto store = SettingsStore::open(SettingsStore::Mode::ReadWriteCreate, &problem);
    if (!store) {
      WriteLog(QStringLiteral("SaveCameraSettings: ") + problem);
      return false;
    }
    return writeVerified(*store, pluginState());
  } catch (...) {
    logCaughtException(QStringLiteral("SaveCameraSettings"));
    return false;
  }
}

}  // namespace vx
