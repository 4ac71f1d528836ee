// Aperture and shutter speed: codes in thirds of a stop, decoding of codes
// between the listed ones, and the display texts with their odd forms.

#include <gtest/gtest.h>

#include <QStringList>

#include "camera/CameraValues.h"

namespace vx {
namespace {

// These two lists hold the expected texts in enum order, with the text of value n at index n - 1
// because value 0 means not used. The text tests run each entry through display and lookup. The
// code tests check that codes rise with the enum value, which gives the decoding tests a clear
// meaning for a code between two listed ones.
const QStringList kApertureTexts = {"1.0", "1.1", "1.2", "1.4", "1.6", "1.8", "2.0", "2.2",
                                    "2.5", "2.8", "3.2", "3.5", "4.0", "4.5", "5.0", "5.6",
                                    "6.4", "7.1", "8.0", "9.0", "10",  "11",  "13",  "14",
                                    "16",  "18",  "20",  "22",  "25",  "29",  "32",  "36",
                                    "40",  "45",  "51",  "57",  "64",  "72",  "81",  "91"};

// The order is from longest to shortest time, with Bulb ahead of 30 seconds, and it must match the
// enum.
const QStringList kShutterTexts = {
    "Bulb",   "30\"",   "25\"",    "20\"",    "15\"",   "13\"",   "10\"",   "8\"",    "6\"",
    "5\"",    "4\"",    "3\"2",    "2\"5",    "2\"",    "1\"6",   "1\"3",   "1\"",    "0\"8",
    "0\"6",   "0\"5",   "0\"4",    "0\"3",    "1/4",    "1/5",    "1/6",    "1/8",    "1/10",
    "1/13",   "1/15",   "1/20",    "1/25",    "1/30",   "1/40",   "1/50",   "1/60",   "1/80",
    "1/100",  "1/125",  "1/160",   "1/200",   "1/250",  "1/320",  "1/400",  "1/500",  "1/640",
    "1/800",  "1/1000", "1/1250",  "1/1600",  "1/2000", "1/2500", "1/3200", "1/4000", "1/5000",
    "1/6400", "1/8000", "1/10000", "1/12800", "1/16000"};

TEST(CameraValuesStops, ApertureTextsAndLookup) {
  // A wrong length has to end the test here, as the loop indexes the list by the enum's value
  // count.
  ASSERT_EQ(kApertureTexts.size(), kValueCount<RemoteFormatAVType> - 1);
  for (int n = 1; n < kValueCount<RemoteFormatAVType>; ++n) {
    const auto value = RemoteFormatAVType(n);
    EXPECT_EQ(AVText(value), kApertureTexts[n - 1]) << n;
    // Each text must be unique in the list, or the lookup could not return to the value it came
    // from.
    EXPECT_EQ(LookupAV(kApertureTexts[n - 1]), value) << n;
  }
  EXPECT_EQ(AVText(RemoteFormatAVNotUsed), "-");
  // f/6.3 is shown and stored as "6.4".
  EXPECT_EQ(AVText(RemoteFormatAV6_3), "6.4");
  // The lookup compares texts, not numbers: "6.3" is not the display text, and "10.0" fails
  // because that value is shown as "10". The dash shown for NotUsed is not a value's text either.
  EXPECT_EQ(LookupAV("6.3"), RemoteFormatAVNotUsed);
  EXPECT_EQ(LookupAV("10.0"), RemoteFormatAVNotUsed);
  EXPECT_EQ(LookupAV(""), RemoteFormatAVNotUsed);
  EXPECT_EQ(LookupAV("-"), RemoteFormatAVNotUsed);
}

// A full stop is 8 code units and its thirds lie at +3 and +5. From f/1.0 at 0x08, f/5.6 is five
// stops on, 8 + 5 * 8 = 0x30, and the next thirds are 0x33 and 0x35.
TEST(CameraValuesStops, ApertureCodes) {
  struct Case {
    RemoteFormatAVType value;
    quint32 code;
  };
  for (const Case& c :
       {Case{RemoteFormatAV1_0, 0x08}, Case{RemoteFormatAV1_1, 0x0B}, Case{RemoteFormatAV1_2, 0x0D},
        Case{RemoteFormatAV1_4, 0x10}, Case{RemoteFormatAV5_6, 0x30}, Case{RemoteFormatAV6_3, 0x33},
        Case{RemoteFormatAV7_1, 0x35}, Case{RemoteFormatAV8_0, 0x38},
        Case{RemoteFormatAV22_0, 0x50}, Case{RemoteFormatAV91_0, 0x70}}) {
    EXPECT_EQ(EncodeAV(c.value), c.code) << int(c.value);
  }
  EXPECT_EQ(EncodeAV(RemoteFormatAVNotUsed), std::nullopt);
  // 41 is one past the last aperture, f/91.
  EXPECT_EQ(EncodeAV(RemoteFormatAVType(41)), std::nullopt);

  // Strictly rising codes rule out duplicates and keep the search for the nearest lower code well
  // defined. Starting at 0 also requires the first code to be above 0.
  quint32 previous = 0;
  for (int n = 1; n < kValueCount<RemoteFormatAVType>; ++n) {
    const quint32 code = *EncodeAV(RemoteFormatAVType(n));
    EXPECT_GT(code, previous) << n;
    EXPECT_EQ(DecodeAV(code), RemoteFormatAVType(n)) << n;
    previous = code;
  }
}

// A code between two entries takes the one below it: 0x0A lies between 0x08 and 0x0B and reads as
// f/1.0. Below the first code there is nothing to fall back to, so 0x07 is not used, while codes
// above 0x70 stay at f/91.
TEST(CameraValuesStops, ApertureDecodesBetweenCodesToTheNextLowerValue) {
  struct Case {
    quint32 code;
    RemoteFormatAVType value;
  };
  for (const Case& c :
       {Case{0x00, RemoteFormatAVNotUsed}, Case{0x07, RemoteFormatAVNotUsed},
        Case{0x08, RemoteFormatAV1_0}, Case{0x0A, RemoteFormatAV1_0}, Case{0x0C, RemoteFormatAV1_1},
        Case{0x0F, RemoteFormatAV1_2}, Case{0x34, RemoteFormatAV6_3},
        Case{0x6F, RemoteFormatAV81_0}, Case{0x70, RemoteFormatAV91_0},
        Case{0x90, RemoteFormatAV91_0}, Case{0xFFFF, RemoteFormatAV91_0},
        // Only the low 16 bits are read.
        Case{0x10033, RemoteFormatAV6_3}, Case{0xFFFF0007, RemoteFormatAVNotUsed}}) {
    EXPECT_EQ(DecodeAV(c.code), c.value) << "code 0x" << std::hex << c.code;
  }
}

// The shutter list follows the same index rule as the aperture list.
TEST(CameraValuesStops, ShutterTextsAndLookup) {
  ASSERT_EQ(kShutterTexts.size(), kValueCount<RemoteFormatTVType> - 1);
  for (int n = 1; n < kValueCount<RemoteFormatTVType>; ++n) {
    const auto value = RemoteFormatTVType(n);
    EXPECT_EQ(TVText(value), kShutterTexts[n - 1]) << n;
    EXPECT_EQ(LookupTV(kShutterTexts[n - 1]), value) << n;
  }
  // The seconds mark stands in place of the decimal point.
  EXPECT_EQ(TVText(RemoteFormatTV0sec3), QStringLiteral("0\"3"));
  // Letter case is ignored.
  EXPECT_EQ(LookupTV("bulb"), RemoteFormatTVBulb);
  EXPECT_EQ(LookupTV("0.3"), RemoteFormatTVNotUsed);
  // Without its seconds mark "30" is no display text, so it is not taken for 30 seconds.
  EXPECT_EQ(LookupTV("30"), RemoteFormatTVNotUsed);
  EXPECT_EQ(TVText(RemoteFormatTVNotUsed), "-");
}

// The steps match the aperture codes, with 8 units for each halving of the time. From 1 second at
// 0x38, 1/4 is two stops on at 0x48 and 1/125 is seven stops on at 0x70.
TEST(CameraValuesStops, ShutterCodes) {
  struct Case {
    RemoteFormatTVType value;
    quint32 code;
  };
  // Bulb is written as 0x0C, the code cameras list for it.
  for (const Case& c : {Case{RemoteFormatTVBulb, 0x0C}, Case{RemoteFormatTV30sec, 0x10},
                        Case{RemoteFormatTV25sec, 0x13}, Case{RemoteFormatTV20sec, 0x15},
                        Case{RemoteFormatTV15sec, 0x18}, Case{RemoteFormatTV1sec, 0x38},
                        Case{RemoteFormatTV1_4, 0x48}, Case{RemoteFormatTV1_125, 0x70},
                        Case{RemoteFormatTV1_4000, 0x98}, Case{RemoteFormatTV1_16000, 0xA8}}) {
    EXPECT_EQ(EncodeTV(c.value), c.code) << int(c.value);
  }
  EXPECT_EQ(EncodeTV(RemoteFormatTVNotUsed), std::nullopt);
  // 60 is one past the last speed, 1/16000.
  EXPECT_EQ(EncodeTV(RemoteFormatTVType(60)), std::nullopt);

  quint32 previous = 0;
  for (int n = 1; n < kValueCount<RemoteFormatTVType>; ++n) {
    const quint32 code = *EncodeTV(RemoteFormatTVType(n));
    // Bulb takes part in this order, so its code must stay below 0x10, the code for 30 seconds.
    EXPECT_GT(code, previous) << n;
    EXPECT_EQ(DecodeTV(code), RemoteFormatTVType(n)) << n;
    previous = code;
  }
}

// Bulb covers the whole range 0x04 to 0x0F although it is written as 0x0C, so its lower bound is
// separate from its listed code. From 0x10 on, the entry below wins: 0x17 lies between 0x15 and
// 0x18 and reads as 20 seconds. The upper 16 bits are dropped first, which turns 0x10004 into
// 0x04.
TEST(CameraValuesStops, ShutterDecoding) {
  struct Case {
    quint32 code;
    RemoteFormatTVType value;
  };
  for (const Case& c :
       {Case{0x00, RemoteFormatTVNotUsed}, Case{0x03, RemoteFormatTVNotUsed},
        Case{0x04, RemoteFormatTVBulb}, Case{0x0C, RemoteFormatTVBulb},
        Case{0x0F, RemoteFormatTVBulb}, Case{0x10, RemoteFormatTV30sec},
        Case{0x12, RemoteFormatTV30sec}, Case{0x16, RemoteFormatTV20sec},
        Case{0x17, RemoteFormatTV20sec}, Case{0xA7, RemoteFormatTV1_12800},
        Case{0xA8, RemoteFormatTV1_16000}, Case{0xFF, RemoteFormatTV1_16000},
        Case{0x10004, RemoteFormatTVBulb}, Case{0xFFFF0002, RemoteFormatTVNotUsed}}) {
    EXPECT_EQ(DecodeTV(c.code), c.value) << "code 0x" << std::hex << c.code;
  }
}

}  // namespace
}  // namespace vx
