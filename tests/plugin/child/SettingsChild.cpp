// plugin_settings_child [NEW]: prints the camera settings string loaded from
// the user's settings (TABs as "\t"), then saves NEW (with "\t" for TAB) when
// given. Exit 0 when the key opened and, with NEW, the save was verified.
#include <cstdio>

#include "plugin/CameraSettingsStore.h"
#include "plugin/PluginState.h"

using namespace vx;

int main(int argc, char** argv) {
  const bool opened = LoadCameraSettings();
  QString shown = pluginState().cameraSettings;
  std::printf("%s\n", shown.replace(QLatin1Char('\t'), QLatin1String("\\t")).toUtf8().constData());
  if (!opened) return 1;
  if (argc > 1) {
    pluginState().cameraSettings = QString::fromUtf8(argv[1]).replace(QLatin1String("\\t"), "\t");
    pluginState().settingsChanged = true;
    if (!SaveCameraSettings()) return 2;
  }
  return 0;
}
