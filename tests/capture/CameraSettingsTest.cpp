// The camera settings' table and what is made from it without any widget: the
// settings string's camera part, the record sent for a string, the probe's
// lists and the dialog's choices.
#include <gtest/gtest.h>

#include <QSet>

#include "capture/CameraSettings.h"
#include "util/PrintQString.h"
#include "util/lumutils.h"

namespace vxtest {
namespace {

using vx::CameraSetting;
using vx::CameraSettings;
using vx::FindCameraSetting;

TEST(CameraSettingsTable, KeysPlacesAndNamesAreEachUsedOnceAndPairsGoBothWays) {
  QSet<QString> keys, boxes, labels;
  QSet<int> places;
  for (const CameraSetting& setting : CameraSettings()) {
    SCOPED_TRACE(setting.key.toStdString());
    EXPECT_FALSE(keys.contains(setting.key));
    keys << setting.key;
    boxes << QString::fromLatin1(setting.label.boxName);
    labels << QString::fromLatin1(setting.label.labelName);
    places << setting.dialogPlace;
    EXPECT_EQ(FindCameraSetting(setting.key), &setting);
    if (!setting.sentWith.isEmpty()) {
      const CameraSetting* partner = FindCameraSetting(setting.sentWith);
      ASSERT_NE(partner, nullptr);
      EXPECT_EQ(partner->sentWith, setting.key);
    }
  }
  const int count = int(CameraSettings().size());
  EXPECT_EQ(boxes.size(), count);
  EXPECT_EQ(labels.size(), count);
  EXPECT_EQ(places.size(), count);
  for (int place = 0; place < count; ++place) EXPECT_TRUE(places.contains(place)) << place;
  EXPECT_EQ(FindCameraSetting(QStringLiteral("wb")), nullptr);  // keys are exact
}

// Every code's text finds its code again: a string written from the camera's
// values sends those values back.
TEST(CameraSettingsTable, EachCodesTextLooksUpThatCode) {
  for (const CameraSetting& setting : CameraSettings()) {
    SCOPED_TRACE(setting.key.toStdString());
    EXPECT_EQ(setting.text(0), QStringLiteral("-"));
    EXPECT_EQ(setting.lookup(QStringLiteral("no such value")), 0);
    for (int code = 1; code <= setting.lastCode; ++code)
      EXPECT_EQ(setting.lookup(setting.text(code)), code) << setting.text(code).toStdString();
  }
}

TEST(CameraSettingsString, CameraPartInTableOrderWithTheShownValueWhereItEntersAsShown) {
  vx::RemoteReleaseParametersType values{};
  values.CompQuality = vx::RemoteFormatQualityType(2);
  values.WhiteBalanceSetting = vx::RemoteFormatWBCloudy;
  values.ISO = vx::RemoteFormatISOType(3);  // not written: ISO enters as shown
  QStringList asked;
  const QString list = vx::WithCameraSettings(
      values,
      [&](const CameraSetting& setting) {
        asked << setting.key;
        return QStringLiteral("800");
      },
      QStringLiteral("Before=1\t"));
  EXPECT_EQ(asked, QStringList{"ISO"});
  QStringList keys;
  for (const QString& item : list.split(u'\t', Qt::SkipEmptyParts))
    keys << item.section(u'=', 0, 0);
  QStringList expected{"Before"};
  for (const CameraSetting& setting : CameraSettings()) expected << setting.key;
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(vx::GetValue(QStringLiteral("Quality"), list),
            FindCameraSetting(QStringLiteral("Quality"))->text(2));
  EXPECT_EQ(vx::GetValue(QStringLiteral("WB"), list), QStringLiteral("Cloudy"));
  EXPECT_EQ(vx::GetValue(QStringLiteral("ISO"), list), QStringLiteral("800"));
  EXPECT_EQ(vx::GetValue(QStringLiteral("AV"), list), QStringLiteral("-"));
  // Without a dialog nothing is shown: the key is not written.
  EXPECT_FALSE(vx::HasKey(QStringLiteral("ISO"), vx::WithCameraSettings(values, {}, QString())));
}

TEST(CameraSettingsString, SentRecordTakesKnownTextsAndLeavesTheRestAsTheyAre) {
  const vx::RemoteReleaseParametersType sent = vx::SettingsToSend(
      QStringLiteral("wb=cLoUdY\tISO=Sideways\tAV=-\tQuality=") +
      FindCameraSetting(QStringLiteral("Quality"))->text(3) + QStringLiteral("\tSkin=Slate"));
  EXPECT_EQ(sent.WhiteBalanceSetting, vx::RemoteFormatWBCloudy);  // keys and texts fold case
  EXPECT_EQ(int(sent.CompQuality), 3);
  EXPECT_EQ(int(sent.ISO), 0);  // unknown text: left as it is
  EXPECT_EQ(int(sent.Av), 0);
  EXPECT_EQ(int(sent.Tv), 0);         // absent
  EXPECT_EQ(int(sent.DriveMode), 1);  // single shots, whatever the string says
}

TEST(CameraSettingsChoices, ProbeListsSupportedCodesAndTheDialogOffersThemByTheRules) {
  vx::RemoteReleaseAvailParametersType available{};
  available.CompQuality = {true, true, false, true, false, true};  // entry 0: fixed setting
  available.AFMode = {false, false, true, false, false};
  available.ColorSpace = {false, true, true};
  const CameraSetting& quality = *FindCameraSetting(QStringLiteral("Quality"));
  const CameraSetting& afMode = *FindCameraSetting(QStringLiteral("AFMode"));
  const CameraSetting& colorSpace = *FindCameraSetting(QStringLiteral("ColorSpace"));
  const CameraSetting& wb = *FindCameraSetting(QStringLiteral("WB"));

  const QList<int> qualities = vx::SupportedCodes(quality, available);
  EXPECT_EQ(qualities, (QList<int>{1, 3, 5}));
  // The RAW code is listed and counts for the box, but is never offered as an item.
  EXPECT_EQ(vx::ChoiceTexts(quality, qualities), (QStringList{quality.text(1), quality.text(3)}));
  EXPECT_TRUE(vx::OffersChoices(quality, QList<int>{5}));
  EXPECT_TRUE(vx::ChoiceTexts(quality, QList<int>{5}).isEmpty());

  // The AF mode is offered only with two modes at least.
  const QList<int> afModes = vx::SupportedCodes(afMode, available);
  EXPECT_EQ(afModes, QList<int>{2});
  EXPECT_FALSE(vx::OffersChoices(afMode, afModes));
  EXPECT_TRUE(vx::ChoiceTexts(afMode, afModes).isEmpty());
  EXPECT_TRUE(vx::OffersChoices(afMode, QList<int>{1, 4}));

  EXPECT_EQ(vx::SupportedCodes(colorSpace, available), (QList<int>{1, 2}));
  EXPECT_TRUE(vx::SupportedCodes(wb, available).isEmpty());
  EXPECT_FALSE(vx::OffersChoices(wb, {}));
}

}  // namespace
}  // namespace vxtest
