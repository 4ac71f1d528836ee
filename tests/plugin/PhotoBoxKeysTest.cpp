// The capture text's photo box keys and the answer's: the shapes taken and
// refused, the defaults of Guide and Crop, and the frame and cut written back.
#include <gtest/gtest.h>

#include "PluginTestSupport.h"
#include "plugin/PhotoBoxKeys.h"
#include "util/PrintQString.h"

using namespace vx;

namespace {

using PhotoBoxKeysTest = plugintest::PluginStateTest;

// The two ends of the range belong to it: 1:10 gives 0.1 and 10:1 gives 10. Decimals and blanks
// around the numbers are accepted too.
TEST_F(PhotoBoxKeysTest, AspectIsTakenAsWidthOverHeight) {
  const std::pair<const char*, double> cases[] = {
      {"Aspect=35:45", 35.0 / 45}, {"Aspect=3.5:4.5", 35.0 / 45}, {"Aspect= 1 : 1 ", 1.0},
      {"Aspect=1:10", 0.1},        {"Aspect=10:1", 10.0},
  };
  for (const auto& [text, aspect] : cases) {
    const PhotoBoxRequest request = ReadPhotoBoxKeys(QString::fromLatin1(text));
    EXPECT_TRUE(request.error.isEmpty()) << text;
    // Stops the test here when the shape is missing, since the next line dereferences the
    // optional.
    ASSERT_TRUE(request.options.aspect) << text;
    // Compares within a few rounding steps, because 3.5 / 4.5 and 35.0 / 45 need not round to the
    // same double.
    EXPECT_DOUBLE_EQ(*request.options.aspect, aspect) << text;
  }
}

TEST_F(PhotoBoxKeysTest, AspectThatIsNoShapeIsRefusedWithItsValue) {
  // 1:11 and 11:1 lie just past the tenfold limit. "inf" and "nan" can parse as floating-point
  // numbers, so a check that both sides are numeric would not be enough to refuse them.
  for (const QString value : {"0:45", "-35:45", "35:0", "abc", "35", "35:45:1", "35x45", "1:11",
                              "11:1", "inf:1", "nan:1", ""}) {
    const PhotoBoxRequest request = ReadPhotoBoxKeys(QStringLiteral("Aspect=") + value);
    EXPECT_FALSE(request.options.aspect) << value.toStdString();
    EXPECT_EQ(request.error,
              QStringLiteral(
                  "Aspect måste vara B:H, två positiva tal som skiljer sig högst tio gånger: ") +
                  value);
  }
}

TEST_F(PhotoBoxKeysTest, GuideIsOnAndCropOffUnlessTheHostSaysOtherwise) {
  struct Case {
    const char* text;
    bool aspect, guide, crop;
  };
  const Case cases[] = {
      {"Aspect=35:45", true, true, false},
      {"Aspect=35:45\tGuide=0", true, false, false},
      {"Aspect=35:45\tGuide=yes", true, false, false},  // true only for "1"
      {"Aspect=35:45\tCrop=1", true, true, true},
      {"Aspect=35:45\tGuide=0\tCrop=1", true, false, true},
      // Without a shape there is nothing to show or cut.
      {"Guide=1\tCrop=1", false, false, false},
      {"File=a.jpg\tAuto=1", false, false, false},
  };
  for (const Case& c : cases) {
    const PhotoBoxRequest request = ReadPhotoBoxKeys(QString::fromLatin1(c.text));
    // A text without Aspect is no error; it leaves the shape unset and turns guide and crop off,
    // even when the host asks for them with 1.
    EXPECT_TRUE(request.error.isEmpty()) << c.text;
    EXPECT_EQ(request.options.aspect.has_value(), c.aspect) << c.text;
    EXPECT_EQ(request.options.guide, c.guide) << c.text;
    EXPECT_EQ(request.options.crop, c.crop) << c.text;
  }
}

TEST_F(PhotoBoxKeysTest, AnswerSaysWhereTheFrameAndTheCutLay) {
  const QString before = QStringLiteral("Fil=a.jpg\t");
  PhotoBoxOutcome outcome;
  EXPECT_EQ(AddPhotoBoxAnswer(outcome, before), before);  // nothing known: no change
  // A 35:45 box as high as a 1920x1280 picture is 1280 * 35 / 45 = 995.6, so 996 wide, and centred
  // it starts at (1920 - 996) / 2 = 462.
  outcome.frame = QRect(462, 0, 996, 1280);
  EXPECT_EQ(AddPhotoBoxAnswer(outcome, before), before + QStringLiteral("Frame=462,0,996,1280\t"));
  // The cut may start beside the frame, here at 464 = 29 * 16 instead of 462, so the answer gives
  // both rectangles.
  outcome.cut = QRect(464, 0, 996, 1280);
  EXPECT_EQ(AddPhotoBoxAnswer(outcome, before),
            before + QStringLiteral("Frame=462,0,996,1280\tCrop=464,0,996,1280\t"));
}

}  // namespace
