/*
 * Checks the Windows-1252 and ANSI conversions both ways, with single bytes, a round trip of the
 * 256 byte values and input that the target encoding cannot hold.
 */
#include "gtest/gtest.h"
#include "platform/CodePage.h"

namespace {

TEST(PlatformCodePage, Windows1252DecodesTheTable) {
  struct Case {
    unsigned char byte;
    char16_t expected;
  };
  // Bytes such as 0x81 and 0x8D have no printable character and must decode to the code point of
  // the same value; otherwise the full round trip could not return them.
  const Case cases[] = {
      {0x41, u'A'},   {0x80, u'€'}, {0x81, 0x0081}, {0x8A, u'Š'},   {0x8D, 0x008D}, {0x8F, 0x008F},
      {0x90, 0x0090}, {0x96, u'–'}, {0x99, u'™'},   {0x9D, 0x009D}, {0x9F, u'Ÿ'},   {0xA0, 0x00A0},
      {0xC5, u'Å'},   {0xE4, u'ä'}, {0xFF, u'ÿ'},   {0x00, 0x0000},
  };
  for (const Case& c : cases) {
    const char byte = static_cast<char>(c.byte);
    const QString text = vx::fromWindows1252(QByteArrayView(&byte, 1));
    ASSERT_EQ(text.size(), 1);
    EXPECT_EQ(text[0].unicode(), c.expected) << int(c.byte);
  }
}

TEST(PlatformCodePage, Windows1252RoundTripsEveryByte) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
  EXPECT_EQ(vx::toWindows1252(vx::fromWindows1252(all)), all);
}

TEST(PlatformCodePage, Windows1252ReplacesWhatItCannotEncode) {
  EXPECT_EQ(vx::toWindows1252(u"Kör €5 漢"_qs), QByteArray("K\xF6r \x80"
                                                           "5 ?"));
  // The four UTF-8 bytes form one code point, held as a surrogate pair in QString; the pair must
  // give one question mark, not two.
  EXPECT_EQ(vx::toWindows1252(QString::fromUtf8("a\xF0\x9F\x98\x80"
                                                "b")),
            QByteArray("a?b"));
}

TEST(PlatformCodePage, AnsiIsUtf8) {
  const QString text = u"Ansluter till Canon EOS SDK... åäö €"_qs;
  EXPECT_EQ(vx::toAnsi(text), text.toUtf8());
  EXPECT_EQ(vx::fromAnsi(vx::toAnsi(text)), text);
  // The literal is split because b is a hex digit and would otherwise extend the \xFF escape.
  EXPECT_EQ(vx::fromAnsi(QByteArray("a\xFF"
                                    "b")),
            u"a\uFFFDb"_qs);
}

}  // namespace
