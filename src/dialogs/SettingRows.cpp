/*
 * A table that lets the settings be handled in one loop although each has its own enum type,
 * record field and combo. The macro writes one row of small lambdas per setting, which convert
 * between int codes and the typed values at the edge. The free functions at the end give callers
 * single conversions without going through the table.
 */
#include "dialogs/SettingRows.h"

#include "camera/CameraValues.h"
#include "dialogs/uCanonEosSdkSettings.h"

namespace vx {
namespace {

template <size_t N>
std::vector<bool> Flags(const std::array<bool, N>& flags) {
  // Drops the array's length from the type, so that rows with different numbers of codes share one
  // signature; the indices stay the same.
  return std::vector<bool>(flags.begin(), flags.end());
}

}  // namespace

// clang-format off
#define VX_SETTING_ROW(KEY, LAST, COMBO, FIELD, TYPE, TEXT, LOOKUP)                             \
  SettingRow {                                                                                 \
    QStringLiteral(KEY), LAST,                                                                 \
        [](const TdlgCanonEosSdkSettings& s) { return s.COMBO; },                              \
        [](const RemoteReleaseParametersType& p) { return int(p.FIELD); },                     \
        [](RemoteReleaseParametersType& p, int code) { p.FIELD = TYPE(code); },               \
        [](const RemoteReleaseAvailParametersType& a) { return Flags(a.FIELD); },              \
        [](int code) { return TEXT(TYPE(code)); },                                             \
        [](const QString& text) { return int(LOOKUP(text)); }                                  \
  }
// clang-format on

const std::vector<SettingRow>& SettingRows() {
  // Built once, on the first call. The lambdas capture nothing and take the dialog or record as an
  // argument, so one table serves any of them. In the ISO row get reads p.ISO, set stores
  // RemoteFormatISOType(code) there and supported copies a.ISO. The set cast checks nothing, so
  // the code must be valid before it gets here.
  static const std::vector<SettingRow> rows = {
      VX_SETTING_ROW("Quality", 5, ComboBoxQuality, CompQuality, RemoteFormatQualityType,
                     QualityText, LookupQuality),
      VX_SETTING_ROW("Size", 6, ComboBoxSize, ImageSize, RemoteFormatSizeType, SizeText,
                     LookupSize),
      VX_SETTING_ROW("MeteringMode", 6, ComboBoxMeteringMode, MLWeiMode, RemoteFormatMLWeiType,
                     MeteringModeText, LookupMeteringMode),
      VX_SETTING_ROW("AFMode", 4, ComboBoxAFMode, AFMode, RemoteFormatAFModeType, AFModeText,
                     LookupAFMode),
      VX_SETTING_ROW("WB", 16, ComboBoxWhiteBalance, WhiteBalanceSetting, RemoteFormatWBType,
                     WBText, LookupWB),
      VX_SETTING_ROW("ColorSpace", 2, ComboBoxColorSpace, ColorSpace, RemoteFormatColorSpaceType,
                     ColorSpaceText, LookupColorSpace),
      VX_SETTING_ROW("ISO", 25, ComboBoxISO, ISO, RemoteFormatISOType, ISOText, LookupISO),
      VX_SETTING_ROW("AV", 40, ComboBoxAv, Av, RemoteFormatAVType, AVText, LookupAV),
      VX_SETTING_ROW("TV", 59, ComboBoxTv, Tv, RemoteFormatTVType, TVText, LookupTV),
      VX_SETTING_ROW("ExpComp", 31, ComboBoxExpComp, ExposureCompensation,
                     RemoteFormatExposureCompType, ExpCompText, LookupExpComp),
  };
  return rows;
}

#undef VX_SETTING_ROW

int LookupAFModeCode(const QString& text) { return int(LookupAFMode(text)); }

QString ShootingModeText(const RemoteReleaseParametersType& params) {
  // Picks the overload for the field's own type, so this does not call itself.
  return ShootingModeText(params.ImageMode);
}

QString DriveModeText(const RemoteReleaseParametersType& params) {
  return DriveModeText(params.DriveMode);
}

}  // namespace vx
