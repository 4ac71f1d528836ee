// Text records of EMF and WMF pictures: fonts, colours, background,
// alignment, advances, and text that moves the current position.
#include <gtest/gtest.h>

#include "imaging/MetafileDrawing.h"
#include "imaging/MetafileWriter.h"

namespace {

using vxtest::emfRecord;
using vxtest::LittleEndianWriter;

constexpr quint32 kOpaque = 0x02, kClipped = 0x04;

QByteArray u32Record(quint32 type, quint32 value) {
  LittleEndianWriter writer;
  writer.u32(value);
  return emfRecord(type, writer.bytes);
}
QByteArray textColour(quint32 colour) { return u32Record(24, colour); }
QByteArray backgroundColour(quint32 colour) { return u32Record(25, colour); }
QByteArray transparent() { return u32Record(18, 1); }
QByteArray textAlign(quint32 align) { return u32Record(22, align); }
QByteArray selectFont(const vxtest::LogFont& font) {
  return vxtest::emfFont(1, font) + u32Record(37, 1);
}

struct Text {
  QPoint at;
  QString text;
  quint32 options = 0;
  QRect rect{};
  std::vector<int> advances{};
  bool ansi = false;
  quint32 mode = 1;  // GM_COMPATIBLE; GM_ADVANCED is 2
};

// EXTTEXTOUTW (or A): bounds, compatible graphics mode, scales, the
// reference point, count, string offset, options, rectangle, advances offset,
// then the string and the advances.
QByteArray textOut(const Text& t) {
  const QByteArray string =
      t.ansi ? t.text.toLatin1()
             : QByteArray(reinterpret_cast<const char*>(t.text.utf16()), t.text.size() * 2);
  const quint32 stringAt = 8 + 28 + 40;
  const quint32 dxAt = t.advances.empty() ? 0 : stringAt + quint32((string.size() + 3) / 4 * 4);
  LittleEndianWriter w;
  w.i32(0).i32(0).i32(-1).i32(-1).u32(t.mode).u32(0).u32(0);
  w.i32(t.at.x()).i32(t.at.y()).u32(quint32(t.text.size())).u32(stringAt).u32(t.options);
  w.i32(t.rect.left()).i32(t.rect.top()).i32(t.rect.right() + 1).i32(t.rect.bottom() + 1);
  w.u32(dxAt);
  w.bytes += string;
  while (w.bytes.size() % 4) w.bytes.append('\0');
  for (int advance : t.advances) w.i32(advance);
  return emfRecord(t.ansi ? 83 : 84, w.bytes);
}

QImage drawn(const QByteArray& records, QSize size = {200, 100}) {
  return vxtest::drawMetafile(vxtest::makeEmfOf(size.width(), size.height(), records));
}

vxtest::LogFont arial(int height = -30) {
  vxtest::LogFont font;
  font.height = height;
  return font;
}

TEST(ImagingMetafileText, TextIsDrawnInItsColourFromBothStringKindsAndRestoredStates) {
  const QImage wide =
      drawn(selectFont(arial()) + textColour(0x0000FF) + textOut({{10, 10}, "Café"}));
  const QRect ink = vxtest::inkBounds(wide, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80; });
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_NEAR(ink.left(), 10, 3);
  EXPECT_NEAR(ink.top(), 10 + 5, 5);  // the top of the cell is above the capitals
  EXPECT_GT(ink.width(), 40);
  EXPECT_LT(ink.bottom(), 10 + 36);
  // The ANSI record's bytes are Windows-1252: the same picture.
  const QImage ansi = drawn(selectFont(arial()) + textColour(0x0000FF) +
                            textOut({{10, 10}, QString::fromLatin1("Caf\xE9"), 0, {}, {}, true}));
  EXPECT_EQ(ansi, wide);
  // A restored state brings back the text colour (black) set before it.
  const QImage restored = drawn(selectFont(arial()) + emfRecord(33) + textColour(0x0000FF) +
                                u32Record(34, quint32(-1)) + textOut({{10, 10}, "Café"}));
  EXPECT_EQ(vxtest::inkCount(restored, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80; }), 0);
  EXPECT_GT(vxtest::inkCount(restored), 100);
}

TEST(ImagingMetafileText, AlignmentPlacesTheTextAroundItsReference) {
  struct Case {
    quint32 align;
    const char* what;
  };
  const QPoint at(100, 50);
  for (const Case& c : {Case{0, "left top"}, Case{2, "right"}, Case{6, "centre"}, Case{8, "bottom"},
                        Case{24, "baseline"}, Case{6 | 24, "centre baseline"}}) {
    const QImage image =
        drawn(selectFont(arial()) + textAlign(c.align) + transparent() + textOut({at, "Hxg"}));
    const QRect ink = vxtest::inkBounds(image);
    ASSERT_FALSE(ink.isEmpty()) << c.what;
    switch (c.align & 6) {
      case 0:
        EXPECT_NEAR(ink.left(), at.x(), 3) << c.what;
        break;
      case 2:
        EXPECT_NEAR(ink.right(), at.x(), 3) << c.what;
        break;
      default:
        EXPECT_NEAR(ink.center().x(), at.x(), 3) << c.what;
    }
    switch (c.align & 24) {
      case 0:  // the cell's top: the capital's top a little below
        EXPECT_GT(ink.top(), at.y()) << c.what;
        EXPECT_LT(ink.top(), at.y() + 10) << c.what;
        break;
      case 8:  // the cell's bottom: the descender's end a little above
        EXPECT_LE(ink.bottom(), at.y()) << c.what;
        EXPECT_GT(ink.bottom(), at.y() - 8) << c.what;
        break;
      default:  // only the descender below the baseline
        EXPECT_GT(ink.bottom(), at.y() + 2) << c.what;
        EXPECT_LT(ink.top(), at.y() - 15) << c.what;
    }
  }
}

TEST(ImagingMetafileText, TextThatMovesTheCurrentPositionContinuesWhereTheLastEnded) {
  QByteArray move;
  LittleEndianWriter position;
  position.i32(10).i32(20);
  move = emfRecord(27, position.bytes);  // MOVETOEX
  const QByteArray font = selectFont(arial()) + transparent();
  const QImage pieces =
      drawn(font + move + textAlign(1) + textOut({{150, 80}, "AB"}) + textOut({{0, 0}, "CD"}));
  const QImage whole = drawn(font + textOut({{10, 20}, "ABCD"}));
  const QRect piecesInk = vxtest::inkBounds(pieces), wholeInk = vxtest::inkBounds(whole);
  ASSERT_FALSE(wholeInk.isEmpty());
  EXPECT_NEAR(piecesInk.left(), wholeInk.left(), 1);
  EXPECT_NEAR(piecesInk.right(), wholeInk.right(), 1);
  EXPECT_NEAR(piecesInk.top(), wholeInk.top(), 1);
  // Right-aligned, the position moves back: "CD" ends where "AB" began.
  position.bytes.clear();
  position.i32(190).i32(20);
  const QImage back = drawn(font + emfRecord(27, position.bytes) + textAlign(1 | 2) +
                            textOut({{0, 0}, "AB"}) + textOut({{0, 0}, "CD"}));
  EXPECT_NEAR(vxtest::inkBounds(back).right(), 190, 2);
  EXPECT_NEAR(vxtest::inkBounds(back).left(), 190 - wholeInk.width(), 4);
}

TEST(ImagingMetafileText, BackgroundRectangleClipAndAdvances) {
  const auto isGreen = [](QRgb p) { return qGreen(p) > 200 && qRed(p) < 80 && qBlue(p) < 80; };
  const QByteArray font = selectFont(arial()) + backgroundColour(0x00FF00);
  // Opaque by default: the text's cell is filled; transparent: not.
  const QRect cell = vxtest::inkBounds(drawn(font + textOut({{20, 20}, "Hi"})), isGreen);
  EXPECT_NEAR(cell.top(), 20, 1);
  EXPECT_NEAR(cell.left(), 20, 1);
  EXPECT_NEAR(cell.height(), 34, 2);  // ascent and descent of a 30-unit em
  EXPECT_EQ(vxtest::inkCount(drawn(font + transparent() + textOut({{20, 20}, "Hi"})), isGreen), 0);
  // ETO_OPAQUE fills its rectangle even when transparent; ETO_CLIPPED cuts.
  const QImage filled =
      drawn(font + transparent() + textOut({{20, 20}, "Hi", kOpaque, QRect(5, 5, 150, 80)}));
  EXPECT_EQ(vxtest::inkBounds(filled, isGreen), QRect(5, 5, 150, 80));
  const QImage clipped =
      drawn(font + transparent() + textOut({{20, 20}, "Hello", kClipped, QRect(0, 0, 40, 100)}));
  EXPECT_LT(vxtest::inkBounds(clipped).right(), 40);
  EXPECT_GT(vxtest::inkBounds(drawn(font + transparent() + textOut({{20, 20}, "Hello"}))).right(),
            60);
  // Advances place each character.
  const QImage spread =
      drawn(font + transparent() + textOut({{10, 20}, "III", 0, {}, {60, 60, 60}}));
  const QRect spreadInk = vxtest::inkBounds(spread);
  EXPECT_NEAR(spreadInk.right() - spreadInk.left(), 120 + 3, 4);
}

TEST(ImagingMetafileText, FontWeightStyleFaceAndEscapement) {
  const QByteArray transparentText = transparent();
  const auto inkOf = [&](const vxtest::LogFont& font, const QString& text) {
    return drawn(selectFont(font) + transparentText + textOut({{10, 20}, text}));
  };
  vxtest::LogFont bold = arial(), italic = arial(), underlined = arial(), courier = arial(),
                  turned = arial();
  bold.weight = 700;
  italic.italic = true;
  underlined.underline = true;
  courier.face = "Courier New";
  turned.escapement = 900;
  EXPECT_GT(vxtest::inkCount(inkOf(bold, "Hello")),
            vxtest::inkCount(inkOf(arial(), "Hello")) * 5 / 4);
  EXPECT_NE(inkOf(italic, "Hello"), inkOf(arial(), "Hello"));
  // The underline runs below the baseline, under the whole word.
  const QRect plain = vxtest::inkBounds(inkOf(arial(), "ab")),
              under = vxtest::inkBounds(inkOf(underlined, "ab"));
  EXPECT_GT(under.bottom(), plain.bottom());
  // A fixed-pitch face gives narrow letters the width of wide ones.
  EXPECT_GT(vxtest::inkBounds(inkOf(courier, "iiii")).width(),
            vxtest::inkBounds(inkOf(arial(), "iiii")).width() * 2);
  // Turned a quarter counter-clockwise, the word runs upwards from its reference.
  const QRect up =
      vxtest::inkBounds(drawn(selectFont(turned) + transparentText + textOut({{20, 90}, "Hello"})));
  EXPECT_GT(up.height(), up.width() * 2);
  EXPECT_LE(up.bottom(), 92);
  EXPECT_LE(up.right(), 20 + 36);
  EXPECT_GE(up.left(), 20);
}

TEST(ImagingMetafileText, AdvancedTextFollowsTheWorldTransformAndOddOnesDoNotBreakIt) {
  const QByteArray font = selectFont(arial()) + transparent();
  const QRect plain = vxtest::inkBounds(drawn(font + textOut({{10, 10}, "Hi"})));
  const QRect doubled =
      vxtest::inkBounds(drawn(font + vxtest::emfWorldTransform(QTransform::fromScale(2, 2)) +
                              textOut({{5, 5}, "Hi", 0, {}, {}, false, 2})));
  EXPECT_NEAR(doubled.height(), plain.height() * 2, 3);
  EXPECT_NEAR(doubled.width(), plain.width() * 2, 3);
  EXPECT_NEAR(doubled.left(), 10 + 2 * (plain.left() - 10), 2);  // the bearing doubles too
  // Nearly flattened glyphs, and glyphs far below a pixel.
  const QImage sheared =
      drawn(font + vxtest::emfWorldTransform(QTransform(103, -0.0048, 103, 0.0048, 0, 0)) +
            textOut({{0, 0}, "Hello", 0, {}, {}, false, 2}));
  EXPECT_FALSE(sheared.isNull());
  const QImage tiny = drawn(selectFont(arial(-8222)) + transparent() +
                            vxtest::emfWorldTransform(QTransform::fromScale(1, 0.00004)) +
                            textOut({{10, 10}, "Hello", 0, {}, {}, false, 2}));
  ASSERT_FALSE(tiny.isNull());
  EXPECT_EQ(vxtest::inkCount(tiny), 0);
}

// Upright glyphs far beyond what the font engine caches on the device (a
// picture's own font, then the frame's scale) are filled as outlines: the
// stem of an "l" larger than the picture still inks it, and nothing breaks.
TEST(ImagingMetafileText, UprightGlyphsScaledFarUpAreDrawnAsOutlines) {
  for (int height : {-5000, -65566}) {
    SCOPED_TRACE(height);
    const QImage huge = drawn(selectFont(arial(height)) + transparent() + textAlign(24) +
                                  textOut({{height / 10 + 20, 60}, "l"}),
                              {40, 100});
    ASSERT_FALSE(huge.isNull());
    EXPECT_GT(vxtest::inkCount(huge), 40 * 100 / 2);  // above the baseline at 60
  }
}

// The WMF records: TEXTOUT and EXTTEXTOUT with its rectangle and advances.
TEST(ImagingMetafileText, WmfTextRecords) {
  LittleEndianWriter font, select, mode;
  select.u32(4).u16(0x012D).u16(0);
  mode.u32(4).u16(0x0102).u16(1);
  const QByteArray setup = vxtest::wmfFont(arial()) + select.bytes + mode.bytes;
  LittleEndianWriter ext;
  ext.i16(20).i16(10).u16(3).u16(kClipped).i16(0).i16(0).i16(30).i16(100);
  ext.bytes.append("III", 3).append('\0');
  ext.i16(40).i16(40).i16(40);
  const QImage clippedSpread = vxtest::drawMetafile(
      vxtest::makeWmfOf(200, 100, setup + vxtest::wmfRecord(0x0A32, ext.bytes)));
  const QRect ink = vxtest::inkBounds(clippedSpread);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_LT(ink.right(), 30);  // only the first I is inside the rectangle
  EXPECT_GE(ink.left(), 10);
  LittleEndianWriter text;
  text.u16(5).bytes.append("Hello").append('\0');
  text.i16(20).i16(10);
  const QImage plain = vxtest::drawMetafile(
      vxtest::makeWmfOf(200, 100, setup + vxtest::wmfRecord(0x0521, text.bytes)));
  EXPECT_NEAR(vxtest::inkBounds(plain).left(), 10, 3);
  EXPECT_GT(vxtest::inkBounds(plain).width(), 50);
}

}  // namespace
