// Day-count date-times, the date-time format codes and reading date texts.
#include <gtest/gtest.h>

#include <QDateTime>

#include "PrintQString.h"
#include "ScopedLocale.h"
#include "util/lumutils.h"

using namespace vx;

namespace {

const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kSwedish(QLocale::Swedish, QLocale::Sweden);
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kFinnish(QLocale::Finnish, QLocale::Finland);

// Goes through ToDateTime, so the format tests below lean on the conversion that DayCount checks
// against literal numbers.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return ToDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)));
}

// Day 0 is 30 December 1899 and the fraction is the part of the day gone by: 18:00 is 18/24, or
// .75. Before day 0 the two parts are read apart: -1.25 is day -1 plus a quarter day, 06:00 on the
// 29th, where plain arithmetic would give -0.75.
TEST(DayCount, MatchesThePlatformsNumbers) {
  EXPECT_DOUBLE_EQ(At(1899, 12, 30), 0.0);
  EXPECT_DOUBLE_EQ(At(2014, 7, 18), 41838.0);
  EXPECT_DOUBLE_EQ(At(2014, 7, 18, 18), 41838.75);
  EXPECT_DOUBLE_EQ(At(1899, 12, 29, 6), -1.25);  // time fraction counts up from the day
  EXPECT_EQ(FromDateTime(41838.75), QDateTime(QDate(2014, 7, 18), QTime(18, 0)));
  EXPECT_EQ(FromDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
  EXPECT_EQ(FromDateTime(At(2014, 7, 18, 15, 4, 5, 123)),
            QDateTime(QDate(2014, 7, 18), QTime(15, 4, 5, 123)));
  // Zero doubles as "no date": an invalid QDateTime becomes 0 and 0 becomes invalid, so 30
  // December 1899 at midnight does not survive a round trip.
  EXPECT_FALSE(FromDateTime(0).isValid());
  EXPECT_DOUBLE_EQ(ToDateTime(QDateTime()), 0.0);
}

struct CodeCase {
  const char* format;
  const char* expected;
};

class FormatCodesTest : public ::testing::TestWithParam<CodeCase> {
 protected:
  ScopedLocale locale_{kUs};
};

// The sample moment is Tuesday 8 July 2014, 15:04:05.023. Its one-digit day, month, minute and
// second tell padded codes from plain ones, and month 07 against minute 04 shows how "mm" was
// read.
TEST_P(FormatCodesTest, FridayAfternoon) {
  const CodeCase& c = GetParam();
  EXPECT_EQ(FormatDateTime(c.format, At(2014, 7, 8, 15, 4, 5, 23)), QString::fromUtf8(c.expected))
      << c.format;
}

// The cases also fix how codes affect each other. Quoted text between "hh" and "mm" does not stop
// "mm" from meaning minutes, but "mmm" after an hour is still the month name. A quoted am/pm
// leaves the hour on the 24-hour clock, and an unclosed quote runs to the end of the format.
INSTANTIATE_TEST_SUITE_P(
    UnitedStates, FormatCodesTest,
    ::testing::Values(
        CodeCase{"yyyy-mm-dd", "2014-07-08"}, CodeCase{"d/m/yy", "8/7/14"}, CodeCase{"y", "14"},
        CodeCase{"yyy", "2014"}, CodeCase{"YYYY", "2014"}, CodeCase{"ddd dddd", "Tue Tuesday"},
        CodeCase{"mmm mmmm", "Jul July"}, CodeCase{"mmmmm", "July"}, CodeCase{"ddddd", "7/8/14"},
        CodeCase{"dddddd", "Tuesday, July 8, 2014"}, CodeCase{"hh:nn:ss", "15:04:05"},
        CodeCase{"h:n:s", "15:4:5"}, CodeCase{"hh:mm", "15:04"},  // m after an hour: minutes
        CodeCase{"hh 'x' mm", "15 x 04"}, CodeCase{"mm hh", "07 15"}, CodeCase{"hh mmm", "15 Jul"},
        CodeCase{"z", "23"}, CodeCase{"zz", "23"}, CodeCase{"zzz", "023"},
        CodeCase{"h:nn am/pm", "3:04 pm"}, CodeCase{"h:nn AM/PM", "3:04 PM"},
        CodeCase{"h a/p", "3 p"}, CodeCase{"hh A/P", "03 P"}, CodeCase{"h ampm", "3 PM"},
        CodeCase{"h", "15"}, CodeCase{"hh'am/pm'", "15am/pm"},  // quoted codes do not count
        CodeCase{"t", "3:04 PM"}, CodeCase{"tt", "3:04:05 PM"}, CodeCase{"c", "7/8/14 3:04:05 PM"},
        CodeCase{"'yyyy' yyyy", "yyyy 2014"}, CodeCase{"\"dd\"dd", "dd08"},
        CodeCase{"'open", "open"}, CodeCase{"ab", "ab"}, CodeCase{"x-#", "x-#"}, CodeCase{"", ""}));

// 7 ms shows what the 23 ms sample cannot: "zz" does not pad to two digits.
TEST(FormatCodes, MillisecondsHaveLeadingZerosOnlyInTheLongCode) {
  const DateTime at = At(2014, 7, 8, 15, 4, 5, 7);
  EXPECT_EQ(FormatDateTime("z", at), "7");
  EXPECT_EQ(FormatDateTime("zz", at), "7");
  EXPECT_EQ(FormatDateTime("zzz", at), "007");
  EXPECT_EQ(FormatDateTime("zzzz", at), "007");
}

// Hours 0 and 12 both print as 12, so only the marker tells them apart. In "hh h a/p" the second
// hour code comes before the marker, which leaves "hh" at 15 and turns "h" into 3.
TEST(FormatCodes, TwelveHourClockAroundMidnightAndNoon) {
  ScopedLocale locale(kUs);
  EXPECT_EQ(FormatDateTime("h:nn am/pm", At(2014, 7, 8, 0, 30)), "12:30 am");
  EXPECT_EQ(FormatDateTime("h:nn am/pm", At(2014, 7, 8, 12, 30)), "12:30 pm");
  EXPECT_EQ(FormatDateTime("h:nn am/pm", At(2014, 7, 8, 11, 59)), "11:59 am");
  // Each hour code looks for its own marker up to the next hour code.
  EXPECT_EQ(FormatDateTime("hh h a/p", At(2014, 7, 8, 15)), "15 3 p");
}

// "/" and ":" in a format stand for the locale's separators, not for themselves: "/" gives "-" in
// Swedish and "." in German, and ":" gives "." in Finnish.
TEST(FormatCodes, UseTheLocalesNamesAndSeparators) {
  const DateTime friday = At(2014, 7, 18, 15, 4, 5);
  {
    ScopedLocale locale(kSwedish);
    EXPECT_EQ(FormatDateTime("dddd d mmmm yyyy", friday), "fredag 18 juli 2014");
    EXPECT_EQ(FormatDateTime("ddddd", friday), "2014-07-18");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", friday), "18-07-2014");
  }
  {
    ScopedLocale locale(kGerman);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", friday), "18.07.2014 15:04");
    EXPECT_EQ(FormatDateTime("dddd", friday), "Freitag");
  }
  {
    ScopedLocale locale(kFinnish);
    EXPECT_EQ(FormatDateTime("hh:nn", friday), "15.04");
  }
}

// Years 1 and 9999 are still formatted. NaN needs its own case because it compares false with both
// ends of a range.
TEST(FormatCodes, RejectsDayCountsOutsideTheCalendar) {
  EXPECT_THROW(FormatDateTime("yyyy", 1e12), EConvertError);
  EXPECT_THROW(FormatDateTime("yyyy", -1e12), EConvertError);
  EXPECT_THROW(FormatDateTime("yyyy", std::numeric_limits<double>::quiet_NaN()), EConvertError);
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", At(9999, 12, 31)), "9999-12-31");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", At(1, 1, 1)), "0001-01-01");
}

// Uncut, each "c " would give 18 characters and the whole 360,000, so the size check holds only
// while kMaxFormattedLength is no larger than that. The bound is on the output: a format twice as
// long as the bound still gives one full long date.
TEST(FormatCodes, OutputIsCutAtTheBound) {
  ScopedLocale locale(kUs);
  const DateTime at = At(2014, 7, 8, 15, 4, 5);
  // Each "c " gives a whole date and time: some twenty times its length.
  const QString many = QStringLiteral("c ").repeated(20000);
  const QString text = FormatDateTime(many, at);
  EXPECT_EQ(text.size(), kMaxFormattedLength);
  EXPECT_TRUE(text.startsWith("7/8/14 3:04:05"));
  // Repeat counts give one item however long the run.
  EXPECT_EQ(FormatDateTime(QString(kMaxFormattedLength * 2, u'd'), at), "Tuesday, July 8, 2014");
  EXPECT_EQ(FormatDateTime(QString(5000, u'y'), at), "2014");
}

TEST(FormatCodes, RunsOfLettersThatAreNoCodeAreCopiedWhole) {
  const DateTime at = At(2014, 7, 8, 15, 4, 5);
  const QString letters(150, u'x');
  EXPECT_EQ(FormatDateTime(letters + "yyyy" + letters, at), letters + "2014" + letters);
  EXPECT_EQ(FormatDateTime(QString(kMaxFormattedLength + 10, u'Q'), at),
            QString(kMaxFormattedLength, u'Q'));
}

// Milliseconds are dropped, not rounded: 9.999 seconds prints as 09. The US locale shows that the
// stamp keeps its dashes and 24-hour clock whatever the locale's own forms are.
TEST(DateTimeStamp, TwentyFourHourStamp) {
  ScopedLocale locale(kUs);
  const QDateTime evening(QDate(2026, 1, 2), QTime(21, 5, 9, 999));
  EXPECT_EQ(DateTimeStamp(evening), "2026-01-02 21:05:09");
  EXPECT_EQ(DateTimeStamp(ToDateTime(evening)), "2026-01-02 21:05:09");
  EXPECT_EQ(DateTimeStamp(QDateTime(QDate(2026, 1, 2), QTime(0, 0))), "2026-01-02 00:00:00");
}

struct ParseCase {
  const char* text;
  DateTime expected;
};

class ParseDateTextTest : public ::testing::TestWithParam<ParseCase> {
 protected:
  ScopedLocale locale_{kUs};
};

TEST_P(ParseDateTextTest, ReadsFixedFormsOrGivesZero) {
  const ParseCase& c = GetParam();
  EXPECT_DOUBLE_EQ(ParseDateText(c.text), c.expected) << c.text;
}

// Once outer blanks are trimmed, the forms read here have 10, 16 or 19 characters. A blank may
// stand for a leading zero, as in "2014- 7-18", but "2014-7-18" is one character short and gives
// 0. Impossible dates and times give 0 too, rather than rolling over: 30 February does not become
// 2 March.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDateTextTest,
    ::testing::Values(ParseCase{"2014-07-18", 41838}, ParseCase{"2014/07/18", 41838},
                      ParseCase{"  2014-07-18 ", 41838}, ParseCase{"2014- 7-18", 41838},
                      ParseCase{"2014-02-30", 0}, ParseCase{"2014-13-01", 0},
                      ParseCase{"2014-00-01", 0}, ParseCase{"0000-07-18", 0},
                      ParseCase{"2014-07-18 18:00", 41838.75},
                      ParseCase{"2014-07-18 06:00:00", 41838.25}, ParseCase{"2014-07-18 24:00", 0},
                      ParseCase{"2014-07-18 12:60", 0}, ParseCase{"2014-07-18 12:00:60", 0},
                      ParseCase{"2014-07-18 xx:00", 0}, ParseCase{"abcdefghij", 0},
                      ParseCase{"2014-07-18 1", 0},  // 12 characters
                      ParseCase{"2014-7-18", 0}, ParseCase{"", 0}));

// "18.07.2014" has the length of a fixed form but not its layout, so the locale's form reads it.
// The tolerance of 1e-9 day is under a tenth of a millisecond.
TEST(ParseDateText, OtherwiseReadsTheLocalesShortForms) {
  ScopedLocale locale(kFinnish);
  EXPECT_DOUBLE_EQ(ParseDateText("18.07.2014"), 41838);
  EXPECT_NEAR(ParseDateText("18.07.2014 15.04"), At(2014, 7, 18, 15, 4), 1e-9);
  EXPECT_DOUBLE_EQ(ParseDateText("31.02.2014"), 0);
}

}  // namespace
