// Text search and replacement, number tests and file-name parts.
#include <gtest/gtest.h>

#include "PrintQString.h"
#include "util/lumutils.h"

using namespace vx;

namespace {

// The arguments are pattern, replacement and text. The search goes on after the inserted text, so
// "aabb" with "ab" to "b" gives "abb" and keeps the new "ab". This differs from the replacement in
// FormatField, which rescans. An empty pattern changes nothing.
TEST(ReplaceText, LeftToRightWithoutRescanning) {
  EXPECT_EQ(ReplaceText("aa", "a", "aaaa"), "aa");
  EXPECT_EQ(ReplaceText("a", "aa", "aXa"), "aaXaa");
  EXPECT_EQ(ReplaceText("ab", "b", "aabb"), "abb");
  EXPECT_EQ(ReplaceText("A", "x", "aA"), "ax");  // case-sensitive
  EXPECT_EQ(ReplaceText("", "x", "abc"), "abc");
  EXPECT_EQ(ReplaceText("abc", "", "xabcyabc"), "xy");
  EXPECT_EQ(ReplaceText("q", "x", ""), "");
}

// Case counts here as well: only the "A" of "aA" is replaced.
TEST(ReplaceChar, ReplacesEveryOccurrence) {
  EXPECT_EQ(ReplaceChar(u';', u'\t', "a;b;;"), "a\tb\t\t");
  EXPECT_EQ(ReplaceChar(u'A', u'b', "aA"), "ab");
}

// One row serves both TextBefore and TextAfter, which must split at the same place.
struct MarkerCase {
  const char* marker;
  const char* text;
  const char* before;
  const char* after;
};

class MarkerTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerTest, SplitsAtFirstMarkerIgnoringCase) {
  const MarkerCase& c = GetParam();
  const QString marker = QString::fromUtf8(c.marker);
  const QString text = QString::fromUtf8(c.text);
  EXPECT_EQ(TextBefore(marker, text), QString::fromUtf8(c.before)) << c.marker << " in " << c.text;
  EXPECT_EQ(TextAfter(marker, text), QString::fromUtf8(c.after)) << c.marker << " in " << c.text;
}

// The marker itself is in neither part. An empty result has two meanings: the marker is absent, or
// it stands at that end of the text, as "a" does in "abc" for the part before it. A caller who
// needs to know must test for the marker separately.
INSTANTIATE_TEST_SUITE_P(
    Texts, MarkerTest,
    ::testing::Values(MarkerCase{"[", "abc", "", ""},  // absent: both empty
                      MarkerCase{"[", "a[b[c", "a", "b[c"},
                      MarkerCase{"X", "axbXc", "a", "bXc"},  // case folded
                      MarkerCase{"Ö", "aöb", "a", "b"},      // beyond ASCII as well
                      MarkerCase{"é", "aÉb", "a", "b"}, MarkerCase{"abc", "abc", "", ""},
                      MarkerCase{"a", "abc", "", "bc"}, MarkerCase{"c", "abc", "ab", ""},
                      MarkerCase{"", "abc", "", ""}, MarkerCase{"a", "", "", ""}));

// The first opening marker and the closing one after it count, so "f(x)+g(y)" gives "x". Case is
// ignored for both markers. If either is missing the result is empty, not the rest of the text.
TEST(TextBetween, TakesTextBetweenMarkers) {
  EXPECT_EQ(TextBetween("(", ")", "f(x)+g(y)"), "x");
  EXPECT_EQ(TextBetween("<B>", "</b>", "x<b>bold</B>y"), "bold");
  EXPECT_EQ(TextBetween("(", ")", "f(x"), "");
  EXPECT_EQ(TextBetween("(", ")", "f)x"), "");
}

// The text looked for comes first. "Ä" and "ä" count as different here, although TextBefore and
// EqualsNoCase treat them as equal, so the helpers cannot be exchanged for each other. An empty
// search text is not found, unlike in QString::contains, which returns true for it.
TEST(ContainsNoCase, FoldsAsciiLettersOnly) {
  EXPECT_TRUE(ContainsNoCase("FUNCTION_mod10(", "x=Function_Mod10(123)"));
  EXPECT_TRUE(ContainsNoCase("b", "ABC"));
  EXPECT_FALSE(ContainsNoCase("Ä", "ä"));
  EXPECT_TRUE(ContainsNoCase("ä", "xäy"));
  EXPECT_FALSE(ContainsNoCase("d", "abc"));
  EXPECT_FALSE(ContainsNoCase("", "abc"));
}

// The whole text must match: a trailing blank makes a difference, and "å" is a letter of its own,
// not an "a" with its mark ignored.
TEST(EqualsNoCase, IgnoresCaseBeyondAscii) {
  EXPECT_TRUE(EqualsNoCase("Fine", "FINE"));
  EXPECT_TRUE(EqualsNoCase("Äpple", "äPPLE"));
  EXPECT_TRUE(EqualsNoCase("", ""));
  EXPECT_FALSE(EqualsNoCase("Fine", "Fine "));
  EXPECT_FALSE(EqualsNoCase("a", "å"));
}

// The two flags are the expected answers of IsInteger and IsDigits for the same text.
struct NumberCase {
  const char* text;
  bool integer;
  bool digits;
};

class NumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, IsIntegerAndIsDigits) {
  const NumberCase& c = GetParam();
  const QString text = QString::fromUtf8(c.text);
  EXPECT_EQ(IsInteger(text), c.integer) << c.text;
  EXPECT_EQ(IsDigits(text), c.digits) << c.text;
}

// Both functions judge only the form. A lone sign and a number of 20 digits pass as integers
// although neither converts to an int, so a conversion can still fail after the test. The empty
// text is no integer, but IsDigits accepts it because no character breaks the rule; a caller who
// needs at least one digit must check for that.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberTest,
    ::testing::Values(NumberCase{"", false, true}, NumberCase{"0", true, true},
                      NumberCase{"123", true, true}, NumberCase{"-", true, false},
                      NumberCase{"+", true, false}, NumberCase{"-12", true, false},
                      NumberCase{"+12", true, false}, NumberCase{"1-", false, false},
                      NumberCase{"--1", false, false}, NumberCase{" 1", false, false},
                      NumberCase{"1 ", false, false}, NumberCase{"1.5", false, false},
                      NumberCase{"99999999999999999999", true, true},
                      NumberCase{"٣", false, false},  // other scripts' digits do not count
                      NumberCase{"１", false, false}));

struct FileNameCase {
  const char* name;
  const char* withoutExtension;
  const char* extension;
};

class FileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(FileNameTest, SplitsAtLastDotOfLastComponent) {
  const FileNameCase& c = GetParam();
  EXPECT_EQ(NameWithoutExtension(c.name), c.withoutExtension) << c.name;
  EXPECT_EQ(ExtensionWithoutDot(c.name), c.extension) << c.name;
}

// Only a dot in the last component counts, so the one in "dir.x" never starts an extension.
// ".hidden" is all extension with an empty name. "noext" and "file." both give an empty extension,
// and the dot of "file." is lost, so the two parts do not always rebuild the name. The extension
// keeps its case.
INSTANTIATE_TEST_SUITE_P(Names, FileNameTest,
                         ::testing::Values(FileNameCase{"skin.vxb", "skin", "vxb"},
                                           FileNameCase{"a.b.c", "a.b", "c"},
                                           FileNameCase{"noext", "noext", ""},
                                           FileNameCase{"file.", "file", ""},
                                           FileNameCase{".hidden", "", "hidden"},
                                           FileNameCase{"/tmp/dir.x/file", "/tmp/dir.x/file", ""},
                                           FileNameCase{"/tmp/dir.x/a.JPG", "/tmp/dir.x/a", "JPG"},
                                           FileNameCase{"", "", ""}));

}  // namespace
