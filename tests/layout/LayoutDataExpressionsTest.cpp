// The layout data list, lookups, special-text items, the mod10 and if
// functions, bindings and barcode values.

#include <gtest/gtest.h>

#include <limits>

#include "layout/LayoutData.h"

using namespace vx;

namespace {

using vx::LookupFor;

class LayoutDataExpressions : public ::testing::Test {
 protected:
  void SetUp() override { vx::ClearLayoutData(); }
  void TearDown() override { vx::ClearLayoutData(); }
};

TEST_F(LayoutDataExpressions, ValuesAreStoredWithLineBreaksAndTabsEncoded) {
  vx::SetLayoutData(QStringLiteral("Title"), QStringLiteral("Demo"));
  vx::SetLayoutData(QStringLiteral("Two"), QStringLiteral("a\r\nb\tc"));
  vx::SetLayoutData(QStringLiteral("Empty"), QString());
  vx::SetLayoutData(QStringLiteral("title"), QStringLiteral("Again"));
  // One entry per name (names without regard to case), the empty value kept.
  EXPECT_EQ(vx::LayoutDataText().toLower(),
            QStringLiteral("title=again\ttwo=a\u00FFb\u00FEc\tempty=\t"));
  EXPECT_EQ(vx::Lookup(QStringLiteral("TITLE")), QStringLiteral("Again"));
  EXPECT_EQ(vx::Lookup(QStringLiteral("Two")), QStringLiteral("a\u00FFb\u00FEc"));
  EXPECT_EQ(vx::Lookup(QStringLiteral("Two"), LookupFor::Label),
            QStringLiteral("a\r\nb\u00FEc"));  // the TAB mark stays
  EXPECT_EQ(vx::Lookup(QStringLiteral("Missing")), QString());
  vx::ClearLayoutData();
  EXPECT_EQ(vx::LayoutDataText(), QString());
}

TEST_F(LayoutDataExpressions, LookupExpandsTemplatesAndStopsOnSelfReference) {
  vx::SetLayoutData(QStringLiteral("Nr"), QStringLiteral("42"));
  vx::SetLayoutData(QStringLiteral("Card"), QStringLiteral("No {Nr[DB]5}!"));
  EXPECT_EQ(vx::Lookup(QStringLiteral("Card")), QStringLiteral("No 00042!"));
  vx::SetLayoutData(QStringLiteral("Loop"), QStringLiteral("x{Loop}"));
  const QString expanded = vx::Lookup(QStringLiteral("Loop"));  // must return
  EXPECT_TRUE(expanded.startsWith(u'x'));
}

TEST_F(LayoutDataExpressions, SpecialTextItems) {
  vx::SetLayoutData(QStringLiteral("Version"), QStringLiteral("2.04"));
  vx::SetLayoutData(QStringLiteral("Nr"), QStringLiteral("7"));
  struct Case {
    QString text, expected;
  } cases[] = {
      {QStringLiteral("!!special:ft\"Version \"!kd\"Version\"!"), QStringLiteral("Version 2.04")},
      {QStringLiteral("!!special:KD3\"Nr\"!"), QStringLiteral("007")},
      {QStringLiteral("!!special:FT\"a\"!xx\"ignored\"!ft\"b\"!"), QStringLiteral("ab")},
      {QStringLiteral("!!special:ft\"dropped after the last\""), QString()},
      {QStringLiteral("!!special:ft!kd!ft\"x\"!"), QStringLiteral("x")},  // short items
      {QStringLiteral("!!special:kd3!ft\"\"!"), QString()},               // kd without quotes
      {QStringLiteral("!!special:"), QString()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vx::ExpandSpecialText(c.text, LookupFor::Label), c.expected) << c.text.toStdString();
}

TEST_F(LayoutDataExpressions, SpecialTextItemsBeyond250CharactersAreLost) {
  const QString filler(245, u'.');
  // The second item's "!" lies within 250 characters of the first; the third
  // item starts beyond them.
  const QString text = QStringLiteral("!!special:ft\"a\"!xx") + filler +
                       QStringLiteral("!ft\"b\"!") + QString(260, u'-') +
                       QStringLiteral("!ft\"c\"!");
  EXPECT_EQ(vx::ExpandSpecialText(text, LookupFor::Label), QStringLiteral("a"));
  const QString near = QStringLiteral("!!special:ft\"a\"!xx!ft\"b\"!");
  EXPECT_EQ(vx::ExpandSpecialText(near, LookupFor::Label), QStringLiteral("ab"));
}

TEST_F(LayoutDataExpressions, SpecialTextItemsEndAtTheFormattingBound) {
  vx::SetLayoutData(QStringLiteral("a"), QStringLiteral("7"));
  // Each item pads to 60000 characters; three of them pass the bound.
  const QString item = QStringLiteral("kd60000\"a\"!");
  const QString text = QStringLiteral("!!special:") + item.repeated(3);
  const QString result = vx::ExpandSpecialText(text, LookupFor::Label);
  EXPECT_EQ(result.size(), kMaxFormattedLength);
  // The first item whole, the second cut, the third never expanded.
  EXPECT_EQ(result.mid(59998, 3), QStringLiteral("070"));
  EXPECT_EQ(result.count(u'7'), 1);
  EXPECT_EQ(vx::ExpandSpecialText(QStringLiteral("!!special:") + item, LookupFor::Label).size(),
            60000);
}

TEST_F(LayoutDataExpressions, PictureTextsStayWithinTheBoundAfterFunctionIf) {
  vx::SetLayoutData(QStringLiteral("a"), QStringLiteral("7"));
  // The ")" before the call puts the whole text after the chosen part again.
  const QString text = QStringLiteral("!!special:ft\"x) function_if(1=1 then \"!kd99990\"a\"!");
  const QString result = vx::ExpandSpecialText(text, LookupFor::Picture);
  EXPECT_EQ(result.size(), kMaxFormattedLength);
  EXPECT_TRUE(result.startsWith(QStringLiteral("x) 000")));
  EXPECT_EQ(result.indexOf(QStringLiteral("07")), 3 + 99990 - 2);  // the then part whole
}

TEST_F(LayoutDataExpressions, PictureTextsNeedAListAndEvaluateIf) {
  const QString text = QStringLiteral("!!special:ft\"function_if(a=A then yes else no)\"!");
  EXPECT_EQ(vx::ExpandSpecialText(text, LookupFor::Picture), text);  // empty list
  vx::SetLayoutData(QStringLiteral("x"), QStringLiteral("1"));
  EXPECT_EQ(vx::ExpandSpecialText(text, LookupFor::Picture), QStringLiteral("yes"));
  EXPECT_EQ(vx::ExpandSpecialText(text, LookupFor::Label),
            QStringLiteral("function_if(a=A then yes else no)"));
}

TEST_F(LayoutDataExpressions, FunctionIf) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"function_if(Yes=yes then A else B)", "A"},
      {"function_if(Yes = yes then A else B)", "B"},  // the spaces count
      {"<FUNCTION_IF(a=b then T else E)>", "<E>"},
      {"pre function_if(x=x then only) post", "pre only post"},
      {"function_if(x=y then only)", ""},
      {"function_if(=then A else B)", ""},  // "=then" is no " then ": cond "=then A"
      {"function_if(nothing)", ""},
      {"function_if(=)", ""},
      {"no call", "no call"},
      {"a) function_if(1=1 then T else E)", "a) T function_if(1=1 then T else E)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vx::EvaluateIf(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected))
        << c.text;
}

TEST_F(LayoutDataExpressions, FunctionMod10) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"function_mod10(12)", "5"}, {"function_mod10(+=12)", "125"},
      {"function_mod10(12a)", ""}, {"No. FUNCTION_MOD10(+=7992739871) end", "No. 79927398713 end"},
      {"function_mod10()", ""},    {"function_mod10(12", "5"},
      {"plain", "plain"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vx::EvaluateMod10(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected))
        << c.text;
}

// A ")" before the call puts the text after it behind the result again, so
// both functions can double a text; neither goes past the bound.
TEST_F(LayoutDataExpressions, FunctionsCutTheirResultAtTheBound) {
  const QString filler(55000, u'a');
  const QString ifText =
      QStringLiteral("x) ") + filler + QStringLiteral("function_if(1=1 then yes)");
  const QString chosen = vx::EvaluateIf(ifText);
  EXPECT_EQ(chosen.size(), kMaxFormattedLength);
  EXPECT_TRUE(chosen.startsWith(QStringLiteral("x) ") + filler + QStringLiteral("yes ") +
                                filler.left(40000)));

  const QString digits(60000, u'1');
  const QString modText = QStringLiteral("x) function_mod10(+=") + digits + u')';
  const QString checked = vx::EvaluateMod10(modText);
  EXPECT_EQ(checked.size(), kMaxFormattedLength);
  EXPECT_TRUE(checked.startsWith(QStringLiteral("x) ") + digits + CheckDigitLuhn(digits) +
                                 QStringLiteral(" function_mod10(+=")));

  // Short texts are not touched by the bound.
  EXPECT_EQ(vx::EvaluateIf(QStringLiteral("x) function_if(a=a then y)")),
            QStringLiteral("x) y function_if(a=a then y)"));
}

TEST_F(LayoutDataExpressions, BindingsAndTheLengthRule) {
  EXPECT_EQ(vx::BindingName(QStringLiteral("Number[db]6")), QStringLiteral("Number"));
  EXPECT_EQ(vx::BindingLength(QStringLiteral("Number[DB]6")), 6);
  EXPECT_EQ(vx::BindingLength(QStringLiteral("Number[db]6")), -1);  // lower-case marker
  EXPECT_EQ(vx::BindingLength(QStringLiteral("Number[DB]")), -1);
  EXPECT_EQ(vx::BindingLength(QStringLiteral("Number[DB]x")), -1);
  EXPECT_EQ(vx::BindingLength(QStringLiteral("Number[DB]99999999999")), -1);
  EXPECT_EQ(vx::BindingName(QStringLiteral("Plain")), QStringLiteral("Plain"));
  EXPECT_EQ(vx::ApplyLengthRule(QStringLiteral("42"), 6), QStringLiteral("000042"));
  EXPECT_EQ(vx::ApplyLengthRule(QStringLiteral("abcdefgh"), 6), QStringLiteral("abcdef"));
  EXPECT_EQ(vx::ApplyLengthRule(QStringLiteral("ab"), 6), QStringLiteral("ab"));
  EXPECT_EQ(vx::ApplyLengthRule(QStringLiteral("42"), -1), QStringLiteral("42"));
  EXPECT_EQ(vx::ApplyLengthRule(QStringLiteral("42"), 0), QString());
  // A layout's length beyond the padding limit pads to the limit only; a
  // longer value is still kept up to n.
  // (Sizes are compared, so that a failure does not print the whole text.)
  const QString padded = vx::ApplyLengthRule(QStringLiteral("42"), std::numeric_limits<int>::max());
  EXPECT_EQ(padded.size(), vx::kMaxPaddedLength);
  EXPECT_TRUE(padded.endsWith(QStringLiteral("042")));
  const QString longer(vx::kMaxPaddedLength + 10, u'7');
  EXPECT_EQ(vx::ApplyLengthRule(longer, vx::kMaxPaddedLength + 5).size(), vx::kMaxPaddedLength + 5);
}

TEST_F(LayoutDataExpressions, BarcodeValuesGetTheirCheckCharactersAndPadding) {
  struct Case {
    const char* value;
    const char* btp;
    const char* chk;
    const char* dat;
    bool checkEmpty;
    const char* expected;
  } cases[] = {
      {"12345", "code128", "1", "Nr[DB]", false, "123455"},  // Luhn
      {"12345", "ean128", "2", "Nr[DB]", false, "123457"},   // weights 3 and 1
      {"12345", "ean128", "3", "Nr[DB]", false, "123456"},   // 2 and 1, no digit sums
      {"12345", "ean128", "-4", "Nr[DB]", false, "123455"},  // 1 or less: Luhn
      {"12345", "code128", "0", "Nr[DB]", false, "12345"},
      {"12345", "code128", "", "Nr[DB]", false, "12345"},
      {"12345", "code128", "x", "Nr[DB]", false, "12345"},
      {"12345", "code128", "1", "Nr[DB]8", false, "00123455"},  // padded after the check
      {"ABC", "code128", "1", "Nr[DB]5", false, "00ABC"},       // no digit for letters
      {"", "code128", "1", "Nr[DB]3", false, "000"},
      {"12", "plessey", "1", "Nr[DB]", false, "12"},  // no Plessey library in this process
  };
  for (const auto& c : cases)
    EXPECT_EQ(vx::BarcodeValueWithCheck(QString::fromLatin1(c.value), QString::fromLatin1(c.btp),
                                        QString::fromLatin1(c.chk), QString::fromLatin1(c.dat),
                                        c.checkEmpty),
              QString::fromLatin1(c.expected))
        << c.value << " " << c.chk;
  const QString padded =
      vx::BarcodeValueWithCheck(QStringLiteral("12"), QStringLiteral("code128"), QString(),
                                QStringLiteral("Nr[DB]2000000000"), false);
  EXPECT_EQ(padded.size(), vx::kMaxPaddedLength);
  EXPECT_TRUE(padded.endsWith(QStringLiteral("012")));
}

}  // namespace
