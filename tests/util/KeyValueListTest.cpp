// Key=value lists and field lists.
#include <gtest/gtest.h>

#include "PrintQString.h"
#include "util/lumutils.h"

using namespace vx;

namespace {

// Lists are written with "|" for TAB to keep the tables readable.
QString L(const char* text) { return QString::fromUtf8(text).replace(u'|', u'\t'); }

// In the list and the expected text "|" stands for TAB; the key is used as written.
struct ReadCase {
  const char* key;
  const char* list;
  const char* expected;
};

class GetValueTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(GetValueTest, ReadsFirstEntryOfKey) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(GetValue(QString::fromUtf8(c.key), L(c.list)), L(c.expected))
      << c.key << " in " << c.list;
}

// An entry matches only if the whole text between a TAB, or the start of the list, and the first
// "=" is the key. An absent key and an entry with an empty value both give an empty text, so a
// caller who must tell them apart needs HasKey or GetValueDef.
INSTANTIATE_TEST_SUITE_P(
    Lists, GetValueTest,
    ::testing::Values(ReadCase{"Auto", "File=c:\\a.jpg|Auto=1", "1"},
                      ReadCase{"Auto", "File=c:\\a.jpg|auto=1", "1"},
                      ReadCase{"AUTO=", "auto=1", "1"},    // key with its "="
                      ReadCase{"File", "Filename=x", ""},  // key must end at "="
                      ReadCase{"Fil", "File=a|Fil=b", "b"},
                      ReadCase{"x", "y=1|x=a=b|", "a=b"},  // "=" inside the value
                      ReadCase{"x", "x=1|x=2", "1"},       // first entry counts
                      ReadCase{"b", "|a=1|b=2|", "2"},     // leading and trailing TAB
                      ReadCase{"b", "|a=1|b=2", "2"}, ReadCase{"a", "a=1|b=2|", "1"},
                      ReadCase{"x", "y=x=1", ""},  // never inside a value
                      ReadCase{"b", "a=1|b=|c=3", ""},
                      ReadCase{" k", "a=1| k= v |", " v "},  // blanks belong to both
                      ReadCase{"k", "a=1| k=v", ""}, ReadCase{"", "=1", ""},    // empty key
                      ReadCase{"a", "", ""},                                    // empty list
                      ReadCase{"Ärm", "ärm=sleeve", "sleeve"},                  // Å Ä Ö folded
                      ReadCase{"ÅÖ", "åö=1", "1"}, ReadCase{"Ü", "ü=1", ""}));  // other letters not

TEST(HasKey, FoldsAsciiOnlyAndAcceptsEmptyValues) {
  EXPECT_TRUE(HasKey("b", L("a=1|B=")));
  EXPECT_TRUE(HasKey("b=", L("a=1|b=2|")));
  EXPECT_FALSE(HasKey("Fil", "File=x"));
  EXPECT_FALSE(HasKey("", "=1"));
  EXPECT_FALSE(HasKey("a", ""));
  EXPECT_FALSE(HasKey("x", "y=x=1"));
  // GetValue folds "Ä"; HasKey does not, so the two disagree on such keys.
  EXPECT_FALSE(HasKey("Ärm", "ärm=1"));
  EXPECT_EQ(GetValue("Ärm", "ärm=1"), "1");
}

// An entry that is present but empty wins over the default: "b=" gives "" and not "d". Only a
// missing key, also in an empty list, gives the default.
TEST(GetValueDef, DefaultOnlyWhenKeyIsAbsent) {
  EXPECT_EQ(GetValueDef("a", L("a=1|b=2"), "d"), "1");
  EXPECT_EQ(GetValueDef("b", L("a=1|b="), "d"), "");
  EXPECT_EQ(GetValueDef("c", L("a=1|b=2"), "d"), "d");
  EXPECT_EQ(GetValueDef("a", "", "d"), "d");
}

// The default stands in for a missing key and for a text that is not an integer, including an
// empty one and " 1" with its blank. A plus sign is accepted, and leading zeros do not make the
// number octal: "007" is 7.
TEST(GetIntValue, ConvertsIntegersAndFallsBackOtherwise) {
  const QString list = L("a=42|b=-7|c=+3|d=x|e=|f= 1|g=2147483647|h=-2147483648|i=007");
  EXPECT_EQ(GetIntValue("a", list, 0), 42);
  EXPECT_EQ(GetIntValue("b", list, 0), -7);
  EXPECT_EQ(GetIntValue("c", list, 0), 3);
  EXPECT_EQ(GetIntValue("d", list, 9), 9);
  EXPECT_EQ(GetIntValue("e", list, 9), 9);
  EXPECT_EQ(GetIntValue("f", list, 9), 9);
  EXPECT_EQ(GetIntValue("g", list, 0), 2147483647);
  // Written as a difference because 2147483648 does not fit a 32-bit int, so the negated literal
  // would have a wider type.
  EXPECT_EQ(GetIntValue("h", list, 0), -2147483647 - 1);
  EXPECT_EQ(GetIntValue("i", list, 0), 7);
  EXPECT_EQ(GetIntValue("missing", list, -5), -5);
}

// These texts have the form of an integer, and IsInteger accepts a lone sign too, but no int can
// be made of them. They raise an error instead of giving the default, so a caller who reads text
// from outside must be ready for the exception. The limits are exact: 2147483647 converts and
// 2147483648 throws.
TEST(GetIntValue, RaisesWhenAnIntegerTextDoesNotConvert) {
  EXPECT_THROW(GetIntValue("Delay", "Delay=-", 0), EConvertError);
  EXPECT_THROW(GetIntValue("Delay", "Delay=+", 0), EConvertError);
  EXPECT_THROW(GetIntValue("n", "n=2147483648", 0), EConvertError);
  EXPECT_THROW(GetIntValue("n", "n=-2147483649", 0), EConvertError);
  EXPECT_THROW(GetIntValue("n", "n=99999999999999999999999", 0), EConvertError);
}

// The value is compared as text, not as a number, so "01", " 1" and "1 " are all false, as is
// "true".
TEST(GetBoolValue, TrueOnlyForOne) {
  const QString list = L("a=1|b=01|c=true|d= 1|e=0|f=|g=1 ");
  EXPECT_TRUE(GetBoolValue("a", list));
  for (const char* key : {"b", "c", "d", "e", "f", "g", "missing"}) {
    EXPECT_FALSE(GetBoolValue(key, list)) << key;
  }
}

// Shared by the SetValue and PutValue suites, which expect different results for the same kind of
// input.
struct WriteCase {
  const char* key;
  const char* value;
  const char* list;
  const char* expected;
};

class SetValueTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SetValueTest, ReplacesAppendsOrRemoves) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(SetValue(c.key, L(c.value), L(c.list)), L(c.expected))
      << c.key << "=" << c.value << " in " << c.list;
}

// Only the first entry of the key is touched; later duplicates stay and become the visible ones
// when it is removed. The key is written in the caller's spelling, so "version=1" becomes
// "Version=2.04". An entry replaced at the end of the list gets a TAB, but one replaced further
// forward leaves a missing final TAB missing: "x=1|x=2" becomes "x=3|x=2". Appending first closes
// an open last entry, so "a=1" with d=4 gives "a=1|d=4|".
INSTANTIATE_TEST_SUITE_P(
    Lists, SetValueTest,
    ::testing::Values(
        WriteCase{"Fil", "c:\\p.jpg", "", "Fil=c:\\p.jpg|"},
        WriteCase{"x", "3", "x=1|x=2", "x=3|x=2"},
        WriteCase{"Version", "2.04", "version=1", "Version=2.04|"},
        WriteCase{"b", "9", "a=1|b=2|c=3", "a=1|b=9|c=3"},
        WriteCase{"c", "9", "a=1|b=2|c=3", "a=1|b=2|c=9|"}, WriteCase{"d=", "4", "a=1", "a=1|d=4|"},
        WriteCase{"d", "4", "a=1|", "a=1|d=4|"}, WriteCase{"Fil", "x", "File=a", "File=a|Fil=x|"},
        WriteCase{"b", "9", "|a=1|b=2|", "|a=1|b=9|"},
        // An empty value removes the entry.
        WriteCase{"b", "", "a=1|b=2|c=3", "a=1|c=3"}, WriteCase{"c", "", "a=1|b=2|c=3", "a=1|b=2|"},
        WriteCase{"a", "", "a=1|b=2|c=3", "b=2|c=3"}, WriteCase{"a", "", "a=1", ""},
        WriteCase{"a", "", "a=1|", ""}, WriteCase{"X", "", "x=1|x=2", "x=2"},
        WriteCase{"z", "", "a=1|b=2", "a=1|b=2"}, WriteCase{"z", "", "", ""},
        // The entry found (ASCII folding) is the one removed: "ſ" and the
        // Kelvin sign are no "s" and no "k" here.
        WriteCase{"SDKVersion", "", "ſdkversion=a|SDKVersion=b", "ſdkversion=a|"},
        WriteCase{"ſdkversion", "", "SDKVersion=a|ſdkversion=b|c=3", "SDKVersion=a|c=3"},
        WriteCase{"Key", "", "key=1|Key=2", "key=1|"}));

// The calls nest, since each returns the changed list. Numbers beyond 32 bits are written in full,
// and 0 is written as "0"; it does not remove the entry as an empty value would.
TEST(SetIntValue, WritesDecimalIncluding64Bit) {
  EXPECT_EQ(SetIntValue("Angle", 90, SetValue("Fil", "c:\\p.jpg", "")),
            L("Fil=c:\\p.jpg|Angle=90|"));
  EXPECT_EQ(SetIntValue("n", -5000000000LL, ""), L("n=-5000000000|"));
  EXPECT_EQ(SetIntValue("n", 0, "n=4"), L("n=0|"));
}

// An entry equal to its default is left out, and a reader who passes the same default gets the
// same number back. Writer and reader must therefore agree on it. The last case uses a value and a
// default that both need more than 32 bits.
TEST(SetIntValueDef, DefaultValueRemovesTheEntry) {
  EXPECT_EQ(SetIntValueDef("Delay", 0, 0, L("a=1|Delay=3|")), L("a=1|"));
  EXPECT_EQ(SetIntValueDef("Delay", 0, 0, ""), "");
  EXPECT_EQ(SetIntValueDef("Delay", 5, 0, ""), L("Delay=5|"));
  EXPECT_EQ(SetIntValueDef("n", 8000000000LL, 7000000000LL, "n=1"), L("n=8000000000|"));
}

// PutValue differs from SetValue in two ways: an empty value is stored and does not remove the
// entry, and a replaced last entry keeps the list's own ending.
class PutValueTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(PutValueTest, KeepsEmptyValuesAndTheListsOwnTabs) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(PutValue(c.key, L(c.value), L(c.list)), L(c.expected))
      << c.key << "=" << c.value << " in " << c.list;
}

// Replacing changes nothing outside the entry: "a=1|b=2" becomes "a=1|b=" without a new TAB, and
// "|a=1|b=2|" keeps both outer ones. Only an appended entry brings its own TAB, after the one that
// closes the entry before it.
INSTANTIATE_TEST_SUITE_P(Lists, PutValueTest,
                         ::testing::Values(WriteCase{"b", "", "a=1|b=2", "a=1|b="},
                                           WriteCase{"c", "3", "a=1", "a=1|c=3|"},
                                           WriteCase{"c", "", "a=1", "a=1|c=|"},
                                           WriteCase{"a", "5", "", "a=5|"},
                                           WriteCase{"a", "", "", "a=|"},
                                           WriteCase{"a", "5", "a=1", "a=5"},
                                           WriteCase{"a", "5", "a=1|b=2|", "a=5|b=2|"},
                                           WriteCase{"b", "5", "|a=1|b=2", "|a=1|b=5"},
                                           WriteCase{"B", "5", "|a=1|b=2|", "|a=1|B=5|"},
                                           WriteCase{"x", "3", "x=1|x=2", "x=3|x=2"},
                                           WriteCase{"Fil", "x", "File=a", "File=a|Fil=x|"}));

// An empty list stays empty, because a lone TAB would count as one empty field. Stripping takes
// off one TAB only, so an empty last field before it survives. The last line shows that a list
// written with semicolons can be read by GetValue once it is converted.
TEST(TrailingTabs, EnsureStripAndSemicolons) {
  EXPECT_EQ(EnsureTrailingTab(""), "");
  EXPECT_EQ(EnsureTrailingTab("a=1"), L("a=1|"));
  EXPECT_EQ(EnsureTrailingTab(L("a=1|")), L("a=1|"));
  EXPECT_EQ(StripTrailingTab(L("a=1||")), L("a=1|"));
  EXPECT_EQ(StripTrailingTab("a=1"), "a=1");
  EXPECT_EQ(StripTrailingTab(""), "");
  EXPECT_EQ(SemicolonsToTabs("a=1;b=2;"), L("a=1|b=2|"));
  EXPECT_EQ(GetValue("b", SemicolonsToTabs("a=1;b=2;")), "2");
}

// Here the list is made of plain fields found by position, without keys.
struct ItemCase {
  int index;
  const char* list;
  const char* expected;
};

class GetItemTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(GetItemTest, ReadsFieldAtIndex) {
  const ItemCase& c = GetParam();
  EXPECT_EQ(GetItem(c.index, L(c.list)), L(c.expected)) << c.index << " of " << c.list;
}

// The index counts from 0, and -1 reads the first field as 0 does. Empty fields keep their place:
// in "a||c" field 1 is empty and "c" is field 2. An index past the end also gives an empty text,
// so only CountItems tells the two apart.
INSTANTIATE_TEST_SUITE_P(Fields, GetItemTest,
                         ::testing::Values(ItemCase{0, "a|b", "a"}, ItemCase{1, "a|b", "b"},
                                           ItemCase{2, "a|b", ""}, ItemCase{3, "a|b", ""},
                                           ItemCase{1, "a|b|", "b"}, ItemCase{2, "a|b|", ""},
                                           ItemCase{0, "", ""}, ItemCase{0, "|a", ""},
                                           ItemCase{1, "|a", "a"}, ItemCase{1, "a||c", ""},
                                           ItemCase{2, "a||c", "c"}, ItemCase{-1, "a|b", "a"}));

// The added TAB closes the last field, so "a|b" and "a|b|" both count 2. "||" already ends in one
// and counts 2, not 3. An empty list gets no TAB and counts 0, although GetItem(0) can be asked of
// it.
TEST(CountItems, CountsTabsAfterEnsuringOneAtTheEnd) {
  EXPECT_EQ(CountItems(""), 0);
  EXPECT_EQ(CountItems("a"), 1);
  EXPECT_EQ(CountItems(L("a|b")), 2);
  EXPECT_EQ(CountItems(L("a|b|")), 2);
  EXPECT_EQ(CountItems(L("|a")), 2);
  EXPECT_EQ(CountItems(L("||")), 2);
}

}  // namespace
