#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "camera/RemoteParams.h"

namespace vx {

// How a setting's value enters the settings string.
enum class SettingEntry {
  CameraValue,  // the camera's value when the string is built
  ShownChoice,  // what the settings dialog shows (before the probe: the value held in its hint)
};

// The settings dialog's row of a setting: its caption and the object names
// of its label and box.
struct SettingLabel {
  const char* caption;
  const char* labelName;
  const char* boxName;
};

// One camera setting of the settings string and the settings dialog: its key,
// value table (codes 1 to lastCode, their texts and the record's field), its
// row in the dialog and the rules by which it is shown, sent and written.
// Everything that handles the camera settings goes through this table.
struct CameraSetting {
  QString key;  // in the settings string
  int lastCode;
  SettingLabel label;
  int dialogPlace;  // the dialog's rows, left then right, top to bottom (0 first)
  SettingEntry entry = SettingEntry::CameraValue;
  // Before the full probe the value is known only as held in the combo's hint:
  // what the camera reported or was sent last.
  bool heldInHint = false;
  // A choice in the dialog is sent to the camera (the AF mode only follows the lens switch).
  bool sentFromDialog = true;
  QString sentWith;      // the key of a setting the camera takes together with this one
  int hiddenCode = 0;    // a supported code the dialog never offers
  int leastChoices = 1;  // fewer supported codes: the dialog offers none
  std::function<int(const RemoteReleaseParametersType&)> get;
  std::function<void(RemoteReleaseParametersType&, int)> set;
  std::function<std::vector<bool>(const RemoteReleaseAvailParametersType&)> supported;
  std::function<QString(int)> text;           // "-" for 0
  std::function<int(const QString&)> lookup;  // 0 when unknown
};

// In the order the settings string writes them.
const std::vector<CameraSetting>& CameraSettings();
// The table's entry of key (compared exactly), nullptr when there is none.
const CameraSetting* FindCameraSetting(const QString& key);

// The codes of a setting that the camera supports, ascending: the probe's list.
QList<int> SupportedCodes(const CameraSetting& setting,
                          const RemoteReleaseAvailParametersType& available);
// The dialog's choices for those codes, and whether it offers any.
QStringList ChoiceTexts(const CameraSetting& setting, const QList<int>& codes);
bool OffersChoices(const CameraSetting& setting, const QList<int>& codes);

// The record that sends a settings string's camera part: each setting's code
// for its text (0, left as it is, when absent or unknown) and single shots.
RemoteReleaseParametersType SettingsToSend(const QString& settings);
// list with each setting's key set, in table order: the camera's value, or
// what shown gives for a setting that enters as shown.
QString WithCameraSettings(const RemoteReleaseParametersType& values,
                           const std::function<QString(const CameraSetting&)>& shown, QString list);

int LookupAFModeCode(const QString& text);
QString ShootingModeText(const RemoteReleaseParametersType& params);
QString DriveModeText(const RemoteReleaseParametersType& params);

}  // namespace vx
