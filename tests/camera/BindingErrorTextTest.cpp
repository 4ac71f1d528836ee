// The result-code texts and the message of a failed SDK call.
#include <gtest/gtest.h>

#include "camera/EDSDK.h"

namespace vx {
namespace {

// Counts the codes whose text differs from the fallback, so a code added to or dropped from the
// table changes the total. A wrong text under a listed code would pass here; the next test
// compares texts.
TEST(BindingErrorText, HasExactlyTheListedCodes) {
  int listed = 0;
  // The counter is wider than 16 bits on purpose: a 16-bit one would wrap from 0xFFFF to 0 and the
  // loop would never end.
  for (quint32 code = 0; code <= 0xFFFF; ++code) {
    // The fallback is compared letter by letter. If its spelling changed in EdsErrorText alone,
    // all 65536 codes would count as listed.
    if (EdsErrorText(code) != QLatin1String("Unkown error")) ++listed;
  }
  EXPECT_EQ(listed, 126);
}

// Pairs listed codes with unlisted neighbours to pin where a range ends: 0x000B has a text and
// 0x000C has none. 0x10081 keeps 0x0081 in its low 16 bits and so reads "Device busy".
TEST(BindingErrorText, EdgesOfTheRangesAndTheGapsBetween) {
  struct Case {
    quint32 code;
    const char* text;
  };
  const Case cases[] = {
      {0x0001, "Unimplemented"},
      {0x000A, "Mission subcomponent"},
      {0x000B, "Selection unavailable"},
      {0x0020, "File IO error"},
      {0x002E, "File naming not applicable"},
      {0x0040, "Directory not found"},
      {0x0044, "Directory not empty"},
      {0x0051, "Properties mismatch"},
      {0x0053, "Properties not loaded"},
      {0x0066, "Invalid sort function"},
      {0x0089, "Device CompactFlash gate changed"},
      {0x008D, "Device not released"},
      {0x00AC, "Stream end of stream"},
      {0x00C4, "Communication USB bus error"},
      {0x00D1, "USB device unlock error"},
      {0x00E4, "STI device not launched"},
      {0x00F5, "Generic error plus one"},
      {0x2003, "PTP session not open"},
      {0x2008, "PTP invalid strage id"},
      {0x2012, "PTP partial deletion"},
      {0x2017, "PTP unknown vender code"},
      {0x2019, "PTP device busy"},  // the PTP code of a busy camera
      {0x201C, "PTP invalid device prop value"},
      {0x2021, "PTP not camera supported SDK version"},
      {0x8D01, "Take picture error, focus failed"},
      {0x8D04, "Take picture error, scurrently cleaning sensor"},
      {0x8D0C, "Take picture error, special movie mode NG"},
      {0xA001, "PTP vendor unknown command"},
      {0xA006, "PTP vendor lenc cover close"},
      {0xA102, "PTP vendor object not ready"},
      {0xA104, "PTP vendor cannot make object"},
      {0xA106, "PTP vendor memorystatus not ready"},
      // Only the low 16 bits count.
      {0x10081, "Device busy"},
      {0xFFFF0001, "Unimplemented"},
      // Unlisted codes, among them the ones right beside each range.
      {0x0000, "Unkown error"},
      {0x000C, "Unkown error"},
      {0x001F, "Unkown error"},
      {0x002F, "Unkown error"},
      {0x0045, "Unkown error"},
      {0x0052, "Unkown error"},
      {0x0054, "Unkown error"},
      {0x0067, "Unkown error"},
      {0x007F, "Unkown error"},
      {0x008E, "Unkown error"},
      {0x00AD, "Unkown error"},
      {0x00C5, "Unkown error"},
      {0x00D2, "Unkown error"},
      {0x00E5, "Unkown error"},
      {0x00F6, "Unkown error"},
      {0x2002, "Unkown error"},
      {0x2005, "Unkown error"},
      {0x2009, "Unkown error"},
      {0x2013, "Unkown error"},
      {0x201D, "Unkown error"},
      {0x2022, "Unkown error"},
      {0x8D00, "Unkown error"},
      {0x8D0D, "Unkown error"},
      {0xA002, "Unkown error"},
      {0xA007, "Unkown error"},
      {0xA103, "Unkown error"},
      {0xA105, "Unkown error"},
      {0xA107, "Unkown error"},
      {0xFFFF, "Unkown error"},
  };
  for (const Case& c : cases) {
    // Converting to std::string makes this a comparison of contents, not of pointers. The
    // hexadecimal output names a failing row as the table writes it, 2019 instead of 8217.
    EXPECT_EQ(EdsErrorText(c.code).toStdString(), c.text) << std::hex << c.code;
  }
}

// Code 0 is success and must not raise. For others the message joins the caller's text, the code
// as eight capital hex digits and the text for the code.
TEST(BindingErrorText, CheckRaisesTheFullCodeAndItsText) {
  EXPECT_NO_THROW(EDSDKCheck(0, QStringLiteral("EdsOpenSession")));
  struct Case {
    quint32 code;
    const char* funcname;
    const char* message;
  };
  // The number shows the full 32 bits while the text follows the low 16: 0x10081 prints as
  // 0x00010081 but still reads "Device busy". 0xDEADBEEF is looked up as 0xBEEF, which has no
  // text.
  const Case cases[] = {
      {0x81, "EdsOpenSession", "EdsOpenSession errorcode 0x00000081, Device busy"},
      {0x10081, "EdsOpenSession", "EdsOpenSession errorcode 0x00010081, Device busy"},
      {0xA102, "EdsSetPropertyData, kEdsPropID_SaveTo",
       "EdsSetPropertyData, kEdsPropID_SaveTo errorcode 0x0000A102, PTP vendor object not ready"},
      {0xDEADBEEF, "EdsRelease", "EdsRelease errorcode 0xDEADBEEF, Unkown error"},
  };
  for (const Case& c : cases) {
    try {
      EDSDKCheck(c.code, QString::fromLatin1(c.funcname));
      // Reached only when the call returned. Without this line a missing exception would pass
      // unnoticed; the failure is not fatal, so the remaining rows still run.
      ADD_FAILURE() << "nothing raised for " << std::hex << c.code;
    } catch (const ECamException& e) {
      EXPECT_EQ(e.message().toStdString(), c.message);
    }
  }
}

}  // namespace
}  // namespace vx
