/*
 * Checks how RTF turns into text and formats, and how that text is painted. ReadRtf fills a
 * QTextDocument, or returns false and leaves it as it was; LoadRichText prepares the layout's own
 * marks first and falls back to plain text when the RTF is refused. RenderRichTextObject takes a
 * control's record and draws its text into a bitmap whose frame must stay whole.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "layout/LayoutImage.h"
#include "layout/LayoutPanel.h"
#include "layout/RtfReader.h"
#include "layout/TransparentRichEdit.h"

namespace {

// The marker text keeps a refused input apart from RTF that was read but holds no text.
QString readPlain(const QString& rtf) {
  QTextDocument document;
  if (!vx::ReadRtf(rtf, document)) return QStringLiteral("<not read>");
  // Raw text keeps no-break spaces and line separators; paragraphs as LF.
  return document.toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

QTextCharFormat formatAt(const QTextDocument& document, int position) {
  // A cursor needs a non-const document, but only its position and format are used here, so the
  // document does not change.
  QTextCursor cursor(const_cast<QTextDocument*>(&document));
  cursor.setPosition(position + 1);  // the format of the character before
  return cursor.charFormat();
}

TEST(LayoutRtf, TextOfControlWordsSymbolsAndSkippedGroups) {
  const struct {
    const char* rtf;
    // Some expected texts are split into two literals because a hex escape would take a following
    // b or c as one more digit.
    const char* text;  // UTF-8
  } cases[] = {
      {"{\\rtf1 a\\tab b}", "a\tb"},
      {"{\\rtf1 a\tb}", "a\tb"},  // a "[TAB]" of the layout arrives as a TAB
      {"{\\rtf1 one\\par two\\line three}", "one\ntwo\xE2\x80\xA8three"},
      {"{\\rtf1 one\r\ntwo\\\r\nthree}", "onetwo\nthree"},  // bare breaks are ignored
      {"{\\rtf1 \\{braces\\} and \\\\}", "{braces} and \\"},
      {"{\\rtf1 caf\\'e9 \\'80 \\'ff}", "caf\xC3\xA9 \xE2\x82\xAC \xC3\xBF"},  // Windows-1252
      {"{\\rtf1 \\u8364? \\u-4064? \\uc0\\u233 x}", "\xE2\x82\xAC \xEF\x80\xA0 \xC3\xA9x"},
      {"{\\rtf1 \\uc2\\u233\\'41\\'42c}",
       "\xC3\xA9"
       "c"},  // both fallback bytes skipped
      {"{\\rtf1 a\\~b\\_c\\-d}",
       "a\xC2\xA0"
       "b\xE2\x80\x91"
       "cd"},
      {"{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
       "\xE2\x80\x94\xE2\x80\x93\xE2\x80\xA2\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D"},
      {"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
       "{\\stylesheet{\\s1 Heading;}}{\\info{\\title T}}{\\*\\generator G;}x}",
       "x"},
      {"{\\rtf1 a{\\pict{\\*\\blipuid 00}0102 {nested} ff}b{\\*\\unknown{deeper}}c}", "abc"},
      {"{\\rtf1 \\unknownword123 text\\xyz-5 more}", "textmore"},  // delimiters eaten
      {"{\\rtf1 \\par\\pard x}", "\nx"},
      {"{\\rtf1 first}ignored after the outer group", "first"},
      {"{\\rtf1 cut \\'", "cut "},
      {"  {\\rtf1 leading blanks}", "leading blanks"},
  };
  // Text that ends in the middle of an escape or before its closing brace still gives what was
  // read so far.
  for (const auto& c : cases) EXPECT_EQ(readPlain(c.rtf), QString::fromUtf8(c.text)) << c.rtf;
}

TEST(LayoutRtf, CharacterFormatsFollowTheGroups) {
  QTextDocument document;
  // \fs counts half points, so \fs20 is 10 points and \fs40 is 20. The colour table starts with an
  // empty entry, number 0 for the automatic colour, which makes \cf2 the blue one.
  ASSERT_TRUE(
      vx::ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Times New Roman;}}"
                  "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                  "\\f0\\fs20 a{\\b b{\\i c}}d\\ul e\\ulnone f\\ul0\\f1\\fs40\\cf2 g\\plain h\\b1 "
                  "i\\b0 j\\cf9 k}",
                  document));
  ASSERT_EQ(document.toPlainText(), "abcdefghijk");
  const QTextCharFormat a = formatAt(document, 0);
  EXPECT_EQ(a.fontFamilies().toStringList(), QStringList({"Arial"}));
  EXPECT_DOUBLE_EQ(a.fontPointSize(), 10);
  EXPECT_NE(a.fontWeight(), QFont::Bold);
  EXPECT_EQ(formatAt(document, 1).fontWeight(), QFont::Bold);
  EXPECT_TRUE(formatAt(document, 2).fontItalic());
  // The inner group inherits bold from the outer one and adds italic; closing both brings back the
  // format from before them.
  EXPECT_EQ(formatAt(document, 2).fontWeight(), QFont::Bold);
  EXPECT_NE(formatAt(document, 3).fontWeight(), QFont::Bold);  // the group ended
  EXPECT_FALSE(formatAt(document, 3).fontItalic());
  EXPECT_TRUE(formatAt(document, 4).fontUnderline());
  EXPECT_FALSE(formatAt(document, 5).fontUnderline());
  const QTextCharFormat g = formatAt(document, 6);
  EXPECT_EQ(g.fontFamilies().toStringList(), QStringList({"Times New Roman"}));
  EXPECT_DOUBLE_EQ(g.fontPointSize(), 20);
  EXPECT_EQ(g.foreground().color(), QColor(0, 0, 255));
  const QTextCharFormat h = formatAt(document, 7);  // \plain: size 12, automatic colour
  EXPECT_DOUBLE_EQ(h.fontPointSize(), 12);
  EXPECT_EQ(h.foreground().color(), QColor(Qt::black));
  // A parameter of 1 switches bold on just as the bare word does, and 0 switches it off.
  EXPECT_EQ(formatAt(document, 8).fontWeight(), QFont::Bold);
  EXPECT_NE(formatAt(document, 9).fontWeight(), QFont::Bold);
  // The table ends at entry 2, so \cf9 falls back to the automatic black.
  EXPECT_EQ(formatAt(document, 10).foreground().color(), QColor(Qt::black));  // no such entry
}

TEST(LayoutRtf, ParagraphAlignment) {
  QTextDocument document;
  // \pard puts the alignment back to the default, so the last paragraph is left-aligned without
  // naming an alignment.
  ASSERT_TRUE(vx::ReadRtf("{\\rtf1\\qc centred\\par\\pard\\qr right\\par\\qj both\\par\\pard left}",
                          document));
  // The loop below steps through one block for each expected alignment, so a wrong count has to
  // stop the test here.
  ASSERT_EQ(document.blockCount(), 4);
  const Qt::Alignment expected[] = {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify,
                                    Qt::AlignLeft};
  QTextBlock block = document.firstBlock();
  for (Qt::Alignment alignment : expected) {
    // The mask drops the vertical flags, which are not under test.
    EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, alignment)
        << block.text().toStdString();
    block = block.next();
  }
}

TEST(LayoutRtf, NotRtfOrTooDeepIsRefusedAndTheDocumentKept) {
  QTextDocument document;
  document.setPlainText("before");
  // The third text fails for its 500 nested groups, not for their missing ends: a text cut short
  // is read elsewhere in these tests.
  for (const QString& text : {QString("plain text"), QString("\\rtf1 no brace"),
                              QString("{\\rtf1 ") + QString(500, '{') + "x"}) {
    EXPECT_FALSE(vx::ReadRtf(text, document)) << text.left(20).toStdString();
    EXPECT_EQ(document.toPlainText(), "before");
  }
  // Deep but within the limit is read.
  EXPECT_EQ(readPlain("{\\rtf1 " + QString(150, '{') + "x" + QString(150, '}') + "}"), "x");
}

TEST(LayoutRtf, LoadRichTextPreparesTabsAndLineBreaks) {
  vx::TTransparentRichEdit edit;
  // The layout writes a tab as [TAB] and a line break as U+00FF. Both are dealt with before the
  // RTF is read, so the break counts as a bare one and c and d join.
  edit.LoadRichText(QString("{\\rtf1 a[TAB]b\\par c") + QChar(0xFF) + "d}");
  EXPECT_TRUE(edit.isRichText());
  EXPECT_EQ(edit.document().toPlainText(), "a\tb\ncd");  // a break inside RTF is no paragraph
  // Plain text: U+00FF, CR LF and CR each start a paragraph.
  edit.LoadRichText(QString("a") + QChar(0xFF) + "b\r\nc\rd[TAB]e");
  EXPECT_FALSE(edit.isRichText());
  EXPECT_EQ(edit.document().toPlainText(), "a\nb\nc\nd\te");
  // Invalid RTF shows as plain text.
  edit.LoadRichText("{\\rtf1 " + QString(300, '{'));
  // 300 open groups are too deep for the reader, so the source itself is shown, braces included.
  EXPECT_FALSE(edit.isRichText());
  EXPECT_TRUE(edit.document().toPlainText().startsWith("{\\rtf1 {{{"));
}

TEST(LayoutRtf, RenderedTextStaysInsideItsBox) {
  vx::LayoutImage image;
  image.resize(100, 40);
  // Thirty repeats and six paragraph breaks at 12 points need far more room than 100 x 40 pixels,
  // so the text would run over the frame if it were not clipped.
  vx::setControlRecord(&image, "typrtf\tdat{\\rtf1\\fs24 " + QString("many words ").repeated(30) +
                                   "\\par\\par\\par\\par\\par\\par last}");
  ASSERT_TRUE(vx::RenderRichTextObject(image));
  const QImage picture = image.picture().bitmap;
  // The loops below read pixels up to x 99 and y 39, which are valid only at this size.
  ASSERT_EQ(picture.size(), QSize(100, 40));
  // The frame is whole: no text is drawn over it or outside.
  for (int x = 0; x < 100; ++x) {
    EXPECT_EQ(picture.pixel(x, 0), qRgb(192, 192, 192)) << x;
    EXPECT_EQ(picture.pixel(x, 39), qRgb(192, 192, 192)) << x;
  }
  for (int y = 0; y < 40; ++y) {
    EXPECT_EQ(picture.pixel(0, y), qRgb(192, 192, 192)) << y;
    EXPECT_EQ(picture.pixel(99, y), qRgb(192, 192, 192)) << y;
  }
  // Left of and above the 3-pixel shift only the background shows.
  for (int y = 1; y < 39; ++y)
    for (int x = 1; x < 3; ++x) EXPECT_EQ(picture.pixel(x, y), vx::kRichTextBackground) << x;
}

}  // namespace
