#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "camera/RemoteParams.h"

class QComboBox;

namespace vx {

class TdlgCanonEosSdkSettings;

// One of the ten camera settings exchanged in the settings string: its key,
// combo, record field, codes and display texts (the value tables).
struct SettingRow {
  QString key;
  int lastCode;
  std::function<QComboBox*(const TdlgCanonEosSdkSettings&)> combo;
  std::function<int(const RemoteReleaseParametersType&)> get;
  std::function<void(RemoteReleaseParametersType&, int)> set;
  std::function<std::vector<bool>(const RemoteReleaseAvailParametersType&)> supported;
  std::function<QString(int)> text;           // "-" for 0
  std::function<int(const QString&)> lookup;  // 0 when unknown
};

// In the order the settings string writes them.
const std::vector<SettingRow>& SettingRows();

int LookupAFModeCode(const QString& text);
QString ShootingModeText(const RemoteReleaseParametersType& params);
QString DriveModeText(const RemoteReleaseParametersType& params);

}  // namespace vx
