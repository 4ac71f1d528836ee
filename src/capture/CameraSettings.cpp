/*
 * Holds one table row for each of the ten camera settings and converts settings between the
 * camera's parameter record, the settings string and the dialog's choices. The functions loop over
 * the rows and call the accessors stored in them, so they need no code of their own for a single
 * setting. For the dialog, SupportedCodes turns the probe's flags into codes, which ChoiceTexts
 * and OffersChoices then judge by the row's rules. SettingsToSend goes from string to record and
 * WithCameraSettings from record to string.
 */
#include "capture/CameraSettings.h"

#include "camera/CameraValues.h"
#include "util/lumutils.h"

namespace vx {
namespace {

// The flag arrays differ in length from setting to setting. Copying them into a vector gives them
// one type, so a single std::function signature in the table fits them all.
template <size_t N>
std::vector<bool> Flags(const std::array<bool, N>& flags) {
  return std::vector<bool>(flags.begin(), flags.end());
}

// The value table's part of a setting: the record's field, its type, texts and lookup.
// clang-format off
#define VX_SETTING_VALUES(FIELD, TYPE, TEXT, LOOKUP)                                           \
  [](const RemoteReleaseParametersType& p) { return int(p.FIELD); },                           \
  [](RemoteReleaseParametersType& p, int code) { p.FIELD = TYPE(code); },                     \
  [](const RemoteReleaseAvailParametersType& a) { return Flags(a.FIELD); },                    \
  [](int code) { return TEXT(TYPE(code)); },                                                   \
  [](const QString& text) { return int(LOOKUP(text)); }
// clang-format on

using E = SettingEntry;

}  // namespace

// The rows are filled by position in the field order of CameraSetting, and the macro supplies the
// last five fields, so a field added or moved in the struct must be followed in each row. Quality
// reads: last code 5, dialog place 1, sent with Size, code 5 hidden, at least 1 choice. The dialog
// places 0 to 9 each occur once, and Quality and Size name each other as partners.
const std::vector<CameraSetting>& CameraSettings() {
  static const std::vector<CameraSetting> settings = {
      {QStringLiteral("Quality"),
       5,
       {"Kvalitet", "LabelQuality", "ComboBoxQuality"},
       1,
       E::CameraValue,
       false,
       true,
       QStringLiteral("Size"),
       5,
       1,
       VX_SETTING_VALUES(CompQuality, RemoteFormatQualityType, QualityText, LookupQuality)},
      {QStringLiteral("Size"),
       6,
       {"Storlek", "LabelSize", "ComboBoxSize"},
       0,
       E::CameraValue,
       false,
       true,
       QStringLiteral("Quality"),
       0,
       1,
       VX_SETTING_VALUES(ImageSize, RemoteFormatSizeType, SizeText, LookupSize)},
      {QStringLiteral("MeteringMode"),
       6,
       {"Mät-läge", "LabelMeteringMode", "ComboBoxMeteringMode"},
       6,
       E::CameraValue,
       false,
       true,
       QString(),
       0,
       1,
       VX_SETTING_VALUES(MLWeiMode, RemoteFormatMLWeiType, MeteringModeText, LookupMeteringMode)},
      {QStringLiteral("AFMode"),
       4,
       {"AF-läge", "LabelAFMode", "ComboBoxAFMode"},
       7,
       E::CameraValue,
       true,
       false,
       QString(),
       0,
       2,
       VX_SETTING_VALUES(AFMode, RemoteFormatAFModeType, AFModeText, LookupAFMode)},
      {QStringLiteral("WB"),
       16,
       {"Vitbalans", "LabelWhiteBalance", "ComboBoxWhiteBalance"},
       4,
       E::CameraValue,
       false,
       true,
       QString(),
       0,
       1,
       VX_SETTING_VALUES(WhiteBalanceSetting, RemoteFormatWBType, WBText, LookupWB)},
      {QStringLiteral("ColorSpace"),
       2,
       {"Färgprofil", "LabelColorspace", "ComboBoxColorSpace"},
       9,
       E::CameraValue,
       false,
       true,
       QString(),
       0,
       1,
       VX_SETTING_VALUES(ColorSpace, RemoteFormatColorSpaceType, ColorSpaceText, LookupColorSpace)},
      {QStringLiteral("ISO"),
       25,
       {"ISO", "LabelISO", "ComboBoxISO"},
       5,
       E::ShownChoice,
       true,
       true,
       QString(),
       0,
       1,
       VX_SETTING_VALUES(ISO, RemoteFormatISOType, ISOText, LookupISO)},
      {QStringLiteral("AV"),
       40,
       {"Av", "LabelAv", "ComboBoxAv"},
       2,
       E::CameraValue,
       false,
       true,
       QString(),
       0,
       1,
       VX_SETTING_VALUES(Av, RemoteFormatAVType, AVText, LookupAV)},
      {QStringLiteral("TV"),
       59,
       {"Tv", "LabelTV", "ComboBoxTv"},
       3,
       E::CameraValue,
       false,
       true,
       QString(),
       0,
       1,
       VX_SETTING_VALUES(Tv, RemoteFormatTVType, TVText, LookupTV)},
      {QStringLiteral("ExpComp"),
       31,
       {"Exponeringskomp.", "LabelExpComp", "ComboBoxExpComp"},
       8,
       E::CameraValue,
       false,
       true,
       QString(),
       0,
       1,
       VX_SETTING_VALUES(ExposureCompensation, RemoteFormatExposureCompType, ExpCompText,
                         LookupExpComp)},
  };
  return settings;
}

#undef VX_SETTING_VALUES

// The pointer leads into the static table, so it stays valid and callers must not delete it.
const CameraSetting* FindCameraSetting(const QString& key) {
  for (const CameraSetting& setting : CameraSettings())
    if (setting.key == key) return &setting;
  return nullptr;
}

QList<int> SupportedCodes(const CameraSetting& setting,
                          const RemoteReleaseAvailParametersType& available) {
  QList<int> codes;
  const std::vector<bool> supported = setting.supported(available);
  // Code 0 stands for no known value and is skipped. Both limits are needed, as the flag array may
  // be shorter or longer than the table's range: with lastCode 4 and flags true at 1 and 3 the
  // result is 1, 3; with just three flags the loop ends after code 2.
  for (int code = 1; code <= setting.lastCode && code < int(supported.size()); ++code)
    if (supported[size_t(code)]) codes << code;
  return codes;
}

QStringList ChoiceTexts(const CameraSetting& setting, const QList<int>& codes) {
  QStringList texts;
  // The number is tested before the hidden code is left out. AFMode needs 2, so a single supported
  // mode gives no texts; Quality with codes 1 and 5 passes and then yields the text of code 1
  // alone.
  if (codes.size() < setting.leastChoices) return texts;
  for (int code : codes)
    if (code != setting.hiddenCode) texts << setting.text(code);
  return texts;
}

bool OffersChoices(const CameraSetting& setting, const QList<int>& codes) {
  // A hidden code counts: the box is enabled, only without its item.
  return !codes.isEmpty() && codes.size() >= setting.leastChoices;
}

// The record starts zeroed, and the drive mode is set by hand because it has no row in the table.
// The loop does not look at sentFromDialog, so the AF mode's code is filled in as well.
RemoteReleaseParametersType SettingsToSend(const QString& settings) {
  RemoteReleaseParametersType params{};
  params.DriveMode = RemoteFormatDriveModeType(1);
  for (const CameraSetting& setting : CameraSettings())
    setting.set(params, setting.lookup(GetValue(setting.key, settings)));
  return params;
}

// Works on its own copy of list and returns it, so keys that are not in the table pass through as
// they were.
QString WithCameraSettings(const RemoteReleaseParametersType& values,
                           const std::function<QString(const CameraSetting&)>& shown,
                           QString list) {
  for (const CameraSetting& setting : CameraSettings()) {
    if (setting.entry == SettingEntry::ShownChoice) {
      // ISO is the one row entered as shown. Without a shown function its key keeps whatever the
      // list already held.
      if (shown) list = SetValue(setting.key, shown(setting), list);
      continue;
    }
    list = SetValue(setting.key, setting.text(setting.get(values)), list);
  }
  return list;
}

int LookupAFModeCode(const QString& text) { return int(LookupAFMode(text)); }

// The argument is the mode's own type, not the record, so the call goes to the overload for that
// type and does not recurse. DriveModeText works the same way.
QString ShootingModeText(const RemoteReleaseParametersType& params) {
  return ShootingModeText(params.ImageMode);
}

QString DriveModeText(const RemoteReleaseParametersType& params) {
  return DriveModeText(params.DriveMode);
}

}  // namespace vx
