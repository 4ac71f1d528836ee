// Field formats, templates, reversal and check digits.
#include <gtest/gtest.h>

#include "PrintQString.h"
#include "ScopedLocale.h"
#include "util/lumutils.h"

using namespace vx;

namespace {

// The three texts are UTF-8 and go through QString::fromUtf8 in the test body, so a row may hold
// characters beyond ASCII.
struct FormatCase {
  const char* format;
  const char* value;
  const char* expected;
};

class FormatFieldTest : public ::testing::TestWithParam<FormatCase> {
 protected:
  // Month and weekday names and the "long" date come from the default locale, so the rows would
  // depend on the machine without this member. It is built before each test body and puts the old
  // default back when the fixture is destroyed.
  ScopedLocale locale_{QLocale(QLocale::English, QLocale::UnitedStates)};
};

// Format and value are added to the failure message, because the generated test name tells only
// the row's index.
TEST_P(FormatFieldTest, Formats) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatField(QString::fromUtf8(c.format), QString::fromUtf8(c.value)),
            QString::fromUtf8(c.expected))
      << "format " << c.format << " on " << c.value;
}

// A single integer is a width. A shorter value is filled on the left, with zeros when it is empty
// or an integer and with blanks otherwise; the zeros go before a sign, so "-4" at width 5 becomes
// "000-4". The sign of the width matters only when cutting: "2" keeps the first two characters of
// "12345", while "-2" keeps the last two, "45". Width 0 leaves nothing, and a format that is no
// integer, such as " 2", returns the value as it is.
INSTANTIATE_TEST_SUITE_P(
    CutOrPad, FormatFieldTest,
    ::testing::Values(FormatCase{"", "as is", "as is"}, FormatCase{"5", "42", "00042"},
                      FormatCase{"5", "abc", "  abc"}, FormatCase{"5", "", "00000"},
                      FormatCase{"5", "-4", "000-4"}, FormatCase{"-5", "42", "00042"},
                      FormatCase{"-2", "12345", "45"}, FormatCase{"2", "12345", "12"},
                      FormatCase{"+2", "12345", "12"}, FormatCase{"5", "12345", "12345"},
                      FormatCase{"0", "abc", ""}, FormatCase{"0", "", ""},
                      FormatCase{"x", "abc", "abc"}, FormatCase{" 2", "abc", "abc"},
                      // Integer texts that do not convert leave the value alone.
                      FormatCase{"-", "abc", "abc"}, FormatCase{"+", "abc", "abc"},
                      FormatCase{"99999999999", "abc", "abc"},
                      FormatCase{"-2147483649", "abc", "abc"}));

// The pair is start and length, counted from 1. Length 0 means up to the end, start 0 means the
// last characters, padded as for a width, and "*" gives the same results as 0. A minus on either
// number counts from the right: "-2,3" on "abcdef" skips "f" and takes three characters leftwards,
// "cde". A start past the end gives an empty text. The part after "&" replaces text in the result
// of the cut, not in the value: "1,3&a,b" first makes "ban" and then "bbn", and "0,2&0,x" pads "7"
// to "07" before the zero becomes "x".
INSTANTIATE_TEST_SUITE_P(
    Substring, FormatFieldTest,
    ::testing::Values(FormatCase{"2,3", "abcdef", "bcd"}, FormatCase{"3,0", "abcdef", "cdef"},
                      FormatCase{"0,3", "abcdef", "def"}, FormatCase{"0,8", "123", "00000123"},
                      FormatCase{"0,5", "ab", "   ab"}, FormatCase{"0,6", "abcdef", "abcdef"},
                      FormatCase{"*,*", "abcdef", "abcdef"}, FormatCase{"*,3", "abcdef", "def"},
                      FormatCase{"2,*", "abcdef", "bcdef"}, FormatCase{"x,2", "abcdef", "abcdef"},
                      FormatCase{"2,x", "abcdef", "abcdef"}, FormatCase{"-2,3", "abcdef", "cde"},
                      FormatCase{"2,-3", "abcdef", "cde"}, FormatCase{"-1,0", "abcdef", "abcdef"},
                      FormatCase{"-1,2", "abcdef", "ef"}, FormatCase{"-5,9", "abcdef", "ab"},
                      FormatCase{"6,5", "abcdef", "f"}, FormatCase{"7,1", "abcdef", ""},
                      FormatCase{"1,1", "", ""}, FormatCase{"-,1", "abc", "abc"},
                      FormatCase{"1,3&a,b", "banana", "bbn"}, FormatCase{"1,6&a,", "banana", "bnn"},
                      FormatCase{"1,6&an", "banana", "banana"},   // no "," after "&": no pair
                      FormatCase{"1,6&,x", "banana", "banana"},   // empty from: nothing to do
                      FormatCase{"1,6&ab,b", "aaab", "b"},        // rescans until none is left
                      FormatCase{"0,0&a,b", "banana", "banana"},  // both 0: no replacement
                      FormatCase{"0,2&0,x", "7", "x7"}));

// The prefix is matched in any case. Both "mm" and "MM" mean the month, and minutes are "nn". For
// names the case of the pattern sets the case of the output: "MMMM" gives "JULY" and "Dddd" gives
// "Friday". A value that is no date, or a day that does not exist such as 30 February, gives an
// empty text instead of the value. "Date" without the bar is no date format and leaves the value
// alone.
INSTANTIATE_TEST_SUITE_P(
    Dates, FormatFieldTest,
    ::testing::Values(FormatCase{"Date|yyyy-mm-dd", "2014-07-18", "2014-07-18"},
                      FormatCase{"DATE|yyyy-mm-dd", "2014-07-18", "2014-07-18"},
                      FormatCase{"Date|dd MMMM yyyy", "2014-07-18", "18 JULY 2014"},
                      FormatCase{"Date|YYYY-MM-DD", "2014-07-18", "2014-07-18"},
                      FormatCase{"Date|Dddd d mmm", "2014-07-18", "Friday 18 Jul"},
                      FormatCase{"Date|DDD, MMM d", "2014-07-18", "FRI, JUL 18"},
                      FormatCase{"Date|long", "2014-07-18", "Friday, July 18, 2014"},
                      FormatCase{"Date|LONG", "2014-07-18", "Friday, July 18, 2014"},
                      FormatCase{"Date|hh:nn", "2014-07-18 09:30", "09:30"},
                      FormatCase{"Date|yyyy", "no date", ""},
                      FormatCase{"Date|yyyy", "2014-02-30", ""},
                      FormatCase{"Date|", "2014-07-18", ""}, FormatCase{"Date", "x", "x"}));

// Swedish writes these names in lower case, so a capital in the output can come only from the
// pattern; the English rows cannot show that for "Dddd". The "/" in the pattern comes out as "-",
// so it stands for the locale's date separator and not for itself.
TEST(FormatField, CapitalisesTheLocalesNames) {
  ScopedLocale locale(QLocale(QLocale::Swedish, QLocale::Sweden));
  EXPECT_EQ(FormatField("Date|dd MMMM yyyy", "2014-07-18"), "18 JULI 2014");
  EXPECT_EQ(FormatField("Date|Dddd d Mmmm", "2014-07-18"), "Fredag 18 Juli");
  EXPECT_EQ(FormatField("Date|dddd d mmmm", "2014-07-18"), "fredag 18 juli");
  EXPECT_EQ(FormatField("Date|DDD d/m", "2014-07-18"), "FRE 18-7");
  // The first "Mmm" starts "Mmmm", so the short-name pass does not apply.
  EXPECT_EQ(FormatField("Date|Mmmm Mmm", "2014-03-18"), "Mars Mars");
}

// Rescanning would never end here, since each "a" written as "aa" offers new matches. Each "a" of
// "banana" is doubled once, giving "baanaanaa". A replacement that does not hold its pattern is
// rescanned instead, as the "ab,b" row of the Substring cases shows.
TEST(FormatField, ReplacementThatHoldsItsPatternIsOnePass) {
  EXPECT_EQ(FormatField("1,6&a,aa", "banana"), "baanaanaa");
  EXPECT_EQ(FormatField("1,6&n,nn", "banana"), "bannanna");
}

// The text grows by two characters a step: "aab", "abbaa", "bbaabaa" and so on. A test for a
// replacement that holds its own pattern does not catch this, so the loop needs a limit of its
// own.
TEST(FormatField, EndlessRewritingIsCapped) {
  // "ab" -> "bbaa" never holds "ab" itself but keeps making a new one.
  const QString result = FormatField("1,9&ab,bbaa", "aab");
  // The exact text depends on where the rewriting stops, so only its limits are checked. The
  // leading "bb" is settled from the second step on.
  EXPECT_FALSE(result.isEmpty());
  EXPECT_LE(result.size(), kMaxFormattedLength);
  EXPECT_TRUE(result.startsWith("bb"));
}

// The filling is limited, and the value is kept at the right end: cutting a longer padded text
// from the left end would lose "ab". The second format, -2147483648, has no positive counterpart
// in a 32-bit int, so a plain negation of the width would overflow.
TEST(FormatField, HugePaddingIsBounded) {
  const QString padded = FormatField("2147483647", "ab");
  EXPECT_TRUE(padded.endsWith("  ab"));
  EXPECT_EQ(padded.size(), kMaxFormattedLength);
  EXPECT_EQ(FormatField("-2147483648", "12").right(4), "0012");
}

// (Sizes and ends are compared, so that a failure does not print the whole text.)
TEST(FormatField, ReplacingInAPaddedValueIsCutAtTheBound) {
  // 99999 zeros and "1", each "0" doubled in one pass: cut at the bound.
  const QString doubled = FormatField("0,100000&0,00", "1");
  // Complete doubling would give 2 * 99999 + 1 = 199999 characters. The cut keeps the left part,
  // which holds nothing but zeros, so the final "1" is gone.
  EXPECT_EQ(doubled.size(), kMaxFormattedLength);
  EXPECT_EQ(doubled.count(u'0'), kMaxFormattedLength);
  // Below the bound the one pass is complete.
  const QString belowBound = FormatField("0,40000&0,00", "1");
  // The value is padded to 39999 zeros and a "1". Doubling the zeros makes 79999 characters, which
  // is below the bound, so the "1" must still be there.
  EXPECT_EQ(belowBound.size(), 2 * 39999 + 1);
  EXPECT_TRUE(belowBound.endsWith("001"));
  // A value already longer than the bound is not lengthened by replacing.
  const QString longValue(kMaxFormattedLength + 50, u'a');
  // "1,0" takes the whole value, and the step with the replacement brings it down to the bound. An
  // empty format returns the value before the bound is applied, so callers cannot rely on
  // FormatField alone to limit the length.
  EXPECT_EQ(FormatField("1,0&a,aaa", longValue).size(), kMaxFormattedLength);
  EXPECT_EQ(FormatField("", longValue).size(), longValue.size());
}

// Sizes are counted in UTF-16 units, and the smiley takes two of them. Half a pair would be
// invalid text, so the result may be one unit shorter than the bound.
TEST(CutToFormattedLength, CutsAtTheBoundButNotInsideASurrogatePair) {
  const QString smiley = QString::fromUtf8("😀");
  EXPECT_EQ(CutToFormattedLength("short"), "short");
  const QString exact(kMaxFormattedLength, u'x');
  EXPECT_EQ(CutToFormattedLength(exact).size(), kMaxFormattedLength);
  // The pair takes the last unit within the bound and the first one after it. A cut at the bound
  // would split it, so both halves go.
  const QString pairAcross = QString(kMaxFormattedLength - 1, u'x') + smiley;
  EXPECT_EQ(CutToFormattedLength(pairAcross).size(), kMaxFormattedLength - 1);
  // Here the pair fills the last two units within the bound and only the "y" is dropped, which
  // shows that a whole pair at the end is not removed by mistake.
  const QString pairInside = QString(kMaxFormattedLength - 2, u'x') + smiley + u'y';
  EXPECT_TRUE(CutToFormattedLength(pairInside).endsWith(smiley));
}

// In the list "|" stands for TAB; the other two texts are used as written.
struct TemplateCase {
  const char* templateText;
  const char* list;
  const char* expected;
};

class ExpandTemplateTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(ExpandTemplateTest, FillsPlaceholders) {
  const TemplateCase& c = GetParam();
  const QString list = QString::fromUtf8(c.list).replace(u'|', u'\t');
  EXPECT_EQ(ExpandTemplate(QString::fromUtf8(c.templateText), list), QString::fromUtf8(c.expected))
      << c.templateText;
}

// Names are looked up in any case, and an unknown name gives nothing. What follows "[" is a format
// for the value, with or without the "DB]" before the number. It is applied to a missing value
// too: "{Missing[DB]3}" pads the empty text to "000". A "{" without its "}" drops the rest of the
// template, while a lone "}" is ordinary text.
INSTANTIATE_TEST_SUITE_P(
    Templates, ExpandTemplateTest,
    ::testing::Values(
        TemplateCase{"Dear {Name}", "Name=Anna", "Dear Anna"},
        TemplateCase{"Dear {name}!", "Name=Anna", "Dear Anna!"},
        TemplateCase{"Dear {Nobody}.", "Name=Anna", "Dear ."},
        TemplateCase{"{Nr[DB]5}", "Nr=42", "00042"}, TemplateCase{"{Nr[5}", "Nr=42", "00042"},
        TemplateCase{"{Nr[DB]}", "Nr=42", "42"}, TemplateCase{"{Missing[DB]3}", "Nr=42", "000"},
        TemplateCase{"{A}-{B}", "A=1|B=2", "1-2"},
        TemplateCase{"{A}", "A={B}x|B=y", "yx"},   // values are expanded too
        TemplateCase{"a{Name", "Name=Anna", "a"},  // no "}": nothing after it
        TemplateCase{"a}b", "", "a}b"}, TemplateCase{"", "A=1", ""}, TemplateCase{"{}", "=1", ""}));

// Values are expanded again, so a value that names its own key would go on for ever without a
// limit on the rounds. In the first case the text does not grow, so a length bound alone would not
// end it; in the second each round adds one "x".
TEST(ExpandTemplate, SelfReferencingValueEnds) {
  const QString result = ExpandTemplate("<{A}>", "A={A}");
  EXPECT_TRUE(result.startsWith('<'));
  EXPECT_TRUE(result.endsWith('>'));
  const QString growing = ExpandTemplate("{A}", "A=x{A}");
  EXPECT_TRUE(growing.startsWith("xxx"));
  EXPECT_LT(growing.size(), 100000);
}

TEST(ExpandTemplate, PaddingThatRepeatsItselfIsCutAtTheBound) {
  // Every round pads the value, placeholder and all, to 99999 characters;
  // without the bound that grows by as much in each of a thousand rounds.
  const QString result = ExpandTemplate("<{a[99999}>", "a={a[99999}");
  // The value has 9 characters, so a round puts 99990 blanks before it. After two rounds the
  // placeholder lies beyond the bound and is cut off, which is why no "{" is left.
  EXPECT_EQ(result.size(), kMaxFormattedLength);
  EXPECT_TRUE(result.startsWith("<    "));
  EXPECT_FALSE(result.contains(u'{'));
  EXPECT_EQ(ExpandTemplate("{a[99999}{a[99999}{a[99999}", "a={a[99999}").size(),
            kMaxFormattedLength);
}

// The template's own text counts towards the bound: "<" and ">" with 99998 padded characters make
// exactly 100000. One more character of padding pushes the ">" out.
TEST(ExpandTemplate, ResultsUpToTheBoundAreWhole) {
  const QString exact = ExpandTemplate("<{a[99998}>", "a=x");
  EXPECT_EQ(exact.size(), kMaxFormattedLength);
  EXPECT_TRUE(exact.endsWith("  x>"));
  const QString over = ExpandTemplate("<{a[99999}>", "a=x");
  EXPECT_EQ(over.size(), kMaxFormattedLength);
  EXPECT_TRUE(over.endsWith("  x"));  // the ">" after the bound is cut
  // The bound also applies to a template without placeholders, unlike FormatField with an empty
  // format.
  const QString longTemplate = QString(kMaxFormattedLength + 10, u'-');
  EXPECT_EQ(ExpandTemplate(longTemplate, "a=x").size(), kMaxFormattedLength);
}

// The smiley is two UTF-16 units that must keep their order. Reversing unit by unit would swap
// them and leave invalid text between "b" and "a".
TEST(ReverseText, ReversesCharacters) {
  EXPECT_EQ(ReverseText("abc"), "cba");
  EXPECT_EQ(ReverseText(""), "");
  EXPECT_EQ(ReverseText("å"), "å");
  EXPECT_EQ(ReverseText(QString::fromUtf8("a😀b")), QString::fromUtf8("b😀a"));
}

// The expected digit is a text, because an empty one means that no check digit exists.
struct CheckCase {
  const char* digits;
  int mode;
  const char* expected;
};

class CheckDigitTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckDigitTest, Mod10) {
  const CheckCase& c = GetParam();
  EXPECT_EQ(CheckDigitMod10(c.digits, c.mode), c.expected) << c.digits << " mode " << c.mode;
}

// Mode 1 doubles every second digit from the right and adds the digits of each product: 12345
// gives 1+4+6+2+2 = 15, so 5 is missing to the next ten. Mode 2 weights with 3 and 1 from the
// right: 15+4+9+2+3 = 33, so 7. The 6 of mode 3 fits doubling without adding up the product's
// digits: 10+4+6+2+2 = 24. Modes below 1 act as 1 and 99 acts as 3. A sum that is already a
// multiple of ten gives "0", not "10". An empty text, or one with a sign, a blank, a letter or
// digits of another script, gives an empty result.
INSTANTIATE_TEST_SUITE_P(
    Digits, CheckDigitTest,
    ::testing::Values(CheckCase{"12345", 1, "5"}, CheckCase{"12345", 2, "7"},
                      CheckCase{"12345", 3, "6"}, CheckCase{"12345", 0, "5"},
                      CheckCase{"12345", -4, "5"}, CheckCase{"12345", 99, "6"},
                      CheckCase{"7992739871", 1, "3"},    // the textbook Luhn number
                      CheckCase{"400638133393", 2, "1"},  // EAN-13 4006381333931
                      CheckCase{"03600029145", 2, "2"},   // UPC-A 036000291452
                      CheckCase{"0", 1, "0"}, CheckCase{"5", 1, "9"}, CheckCase{"9", 1, "1"},
                      CheckCase{"", 1, ""}, CheckCase{"12a45", 1, ""}, CheckCase{"123 ", 2, ""},
                      CheckCase{"-12", 1, ""}, CheckCase{"١٢", 1, ""}));

// The short form must agree with mode 1 on bad input as well, where both return an empty text.
TEST(CheckDigitLuhn, IsModeOne) {
  EXPECT_EQ(CheckDigitLuhn("12345"), "5");
  EXPECT_EQ(CheckDigitLuhn("7992739871"), "3");
  EXPECT_EQ(CheckDigitLuhn("1x"), "");
}

}  // namespace
