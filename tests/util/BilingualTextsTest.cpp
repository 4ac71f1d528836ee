// The text catalogue: every entry carries both languages, and the camera
// events' numbers reach their entries.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "util/BilingualTexts.h"

namespace {

using vx::BilingualText;

TEST(BilingualTexts, EveryEntryHasBothLanguagesAndItsOwnTranslationKey) {
  std::set<std::string> keys;
  for (const BilingualText* text : vx::texts::kAll) {
    SCOPED_TRACE(text->en);
    EXPECT_FALSE(text->english().trimmed().isEmpty());
    EXPECT_FALSE(text->swedish().trimmed().isEmpty());
    // The host's translation list is looked up by the English text without
    // regard to case: two entries with one key could not be told apart.
    EXPECT_TRUE(keys.insert(text->english().toLower().toStdString()).second);
  }
}

TEST(BilingualTexts, CameraEventsHaveTextsFromOneToThirteen) {
  EXPECT_EQ(vx::CameraEventText(0), nullptr);
  EXPECT_EQ(vx::CameraEventText(1), &vx::texts::kEventBatteryLevelNormal);
  EXPECT_EQ(vx::CameraEventText(13), &vx::texts::kEventShutdownReasonNotKnown);
  EXPECT_EQ(vx::CameraEventText(14), nullptr);  // new supported parameters: no text
  EXPECT_EQ(vx::CameraEventText(255), nullptr);
}

}  // namespace
