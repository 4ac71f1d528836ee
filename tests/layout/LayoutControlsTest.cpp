/*
 * Checks layout controls by drawing them off screen and reading pixels back. Most tests set
 * properties on a label, shape or image, paint it onto a white bitmap and look at single colours
 * or at where dark "ink" begins; a pixel is ink when its grey level is below 128. The rest check
 * control ownership in a panel and the reading of RTF into a text document. Each test creates its
 * own controls, so no state passes between tests, but within a test the order of calls matters,
 * because turning a label changes its size. Expected distances come from font metrics or allow a
 * few pixels, as glyph shapes depend on the installed fonts.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <QTextBlock>

#include "layout/ExShape.h"
#include "layout/Garotate.h"
#include "layout/LayoutImage.h"
#include "layout/LayoutPanel.h"
#include "layout/RtfReader.h"
#include "layout/TransparentRichEdit.h"

namespace {

// Renders a widget over a white background.
QImage renderOnWhite(QWidget& widget) {
  // The format has no alpha channel, so images can be compared pixel by pixel. DrawChildren
  // without DrawWindowBackground keeps the widget's own background out, and whatever the control
  // does not paint stays white.
  QImage image(widget.size(), QImage::Format_RGB888);
  image.fill(Qt::white);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// Columns (or rows) holding any pixel darker than mid grey.
QList<int> inkRuns(const QImage& image, bool columns) {
  // Holds the start of each unbroken run, not every inked column. Ink in columns 3, 4, 5 and 9
  // gives 3 and 9, so the size of the list is the number of separate runs.
  QList<int> starts;
  const int outer = columns ? image.width() : image.height();
  const int inner = columns ? image.height() : image.width();
  bool previous = false;
  for (int a = 0; a < outer; ++a) {
    bool ink = false;
    for (int b = 0; b < inner && !ink; ++b)
      ink = qGray(columns ? image.pixel(a, b) : image.pixel(b, a)) < 128;
    if (ink && !previous) starts.append(a);
    previous = ink;
  }
  return starts;
}

// A white picture of the widget's size: what an invisible widget renders as.
QImage whiteLike(const QWidget& widget) {
  QImage white(widget.size(), QImage::Format_RGB888);
  white.fill(Qt::white);
  return white;
}

// The grey level of the darkest pixel.
int darkestGrey(const QImage& image) {
  // An image without any darker pixel, or without pixels at all, gives 255.
  int darkest = 255;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  return darkest;
}

// Distance from the first to the last inked column, both included, with the gaps between letters
// counted. Ink in columns 3 to 5 and in 9 gives 9 - 3 + 1 = 7; a blank image gives 0.
int inkWidth(const QImage& image) {
  const QList<int> columns = inkRuns(image, true);
  int last = -1;
  for (int x = image.width() - 1; x >= 0 && last < 0; --x)
    for (int y = 0; y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 128) last = x;
  return columns.isEmpty() ? 0 : last - columns.first() + 1;
}

// Width and height change places only when the label goes between level (0, 180) and upright (90,
// 270). Going from 90 to 270 stays upright, so the size must not swap back.
TEST(LayoutLabel, QuarterTurnSwapsExtentOnce) {
  vx::TgaRotateLabel label;
  label.resize(200, 20);
  label.SetAngle(vx::ang90);
  EXPECT_EQ(label.size(), QSize(20, 200));
  label.SetAngle(vx::ang270);
  EXPECT_EQ(label.size(), QSize(20, 200));
  label.SetAngle(vx::ang180);
  EXPECT_EQ(label.size(), QSize(200, 20));
}

TEST(LayoutLabel, TwoLinesAtNinetyDegreesStepRight) {
  vx::TgaRotateLabel label;
  QFont font = label.font();
  font.setPixelSize(16);
  label.SetLabelFont(font);
  // Sized before the turn, so the box is 60 wide and 200 high when it is drawn.
  label.resize(200, 60);
  label.SetAngle(vx::ang90);
  label.SetCaption("IIII\r\nIIII");
  const QImage image = renderOnWhite(label);
  // Turned by 90 degrees, a text line becomes a vertical strip, so column runs count the text
  // lines.
  const QList<int> lines = inkRuns(image, true);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[1] - lines[0], QFontMetrics(font).height());
  // The text runs upwards from the bottom of the box.
  const QList<int> rows = inkRuns(image, false);
  ASSERT_FALSE(rows.isEmpty());
  // The box is 200 high and the text short, so ink that starts below row 100 shows that the text
  // begins at the bottom.
  EXPECT_GT(rows.first(), 100);
}

TEST(LayoutLabel, OpacityBlendsWithTheBackground) {
  vx::TgaRotateLabel label;
  QFont font = label.font();
  // A large font gives strokes wide enough for fully covered pixels. With thin strokes the darkest
  // pixel could be a smoothed edge, and the grey check below would measure that instead.
  font.setPixelSize(30);
  label.SetLabelFont(font);
  label.resize(120, 40);
  label.SetCaption("MMM");
  const QImage plain = renderOnWhite(label);
  label.SetOpacity(100);
  EXPECT_EQ(renderOnWhite(label), plain);
  label.SetOpacity(0);
  EXPECT_EQ(renderOnWhite(label), whiteLike(label));
  label.SetOpacity(50);
  const QImage half = renderOnWhite(label);
  // Fully covered text pixels keep alpha / 255 of the white background.
  EXPECT_NEAR(darkestGrey(half), vx::OpacityBlendAlpha(50), 3);
  EXPECT_EQ(vx::OpacityBlendAlpha(50), 127);  // 50 x 2.55 is just below 127.5
  EXPECT_EQ(vx::OpacityBlendAlpha(0), 255);
  EXPECT_EQ(vx::OpacityBlendAlpha(100), 0);
}

TEST(LayoutLabel, ExtraSpaceAndWrapping) {
  vx::TgaRotateLabel label;
  QFont font = label.font();
  font.setPixelSize(16);
  label.SetLabelFont(font);
  label.resize(300, 40);
  label.SetCaption("abcd");
  const int normal = inkWidth(renderOnWhite(label));
  label.SetExtraSpace(50);
  const int spaced = inkWidth(renderOnWhite(label));
  // The extra space is a percentage of the font height, rounded to whole pixels: with a height of
  // 20, 50 gives 10 pixels.
  const int letterSpacing = int(std::nearbyint(QFontMetrics(font).height() * 0.5));
  // Four letters have three gaps between them; space added after the last letter leaves no ink.
  EXPECT_NEAR(spaced - normal, 3 * letterSpacing, 2);

  // Left-aligned text wider than the box wraps; right-aligned does not.
  label.SetExtraSpace(0);
  label.resize(60, 60);
  label.SetCaption("word word word");
  EXPECT_GE(inkRuns(renderOnWhite(label), false).size(), 2);
  label.SetAlignment(vx::LabelAlignment::Right);
  EXPECT_EQ(inkRuns(renderOnWhite(label), false).size(), 1);
}

TEST(LayoutShape, KindsAndOpacity) {
  vx::TExShape shape;
  shape.resize(40, 20);
  // Despite its name this kind is expected to draw a level line at half height: black at y 10 of
  // 20, nothing at y 2.
  shape.SetShape(vx::ShapeType::stSquare);
  shape.SetPenColor(std::nullopt);  // the line is still drawn, in black
  shape.SetPenWidth(2);
  QImage image = renderOnWhite(shape);
  EXPECT_EQ(image.pixel(20, 10), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(20, 2), qRgb(255, 255, 255));

  shape.SetShape(vx::ShapeType::stRectangle);
  shape.SetBrushColor(QColor(255, 0, 0));
  shape.SetPenColor(QColor(0, 0, 255));
  image = renderOnWhite(shape);
  EXPECT_EQ(image.pixel(20, 10), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(0, 10), qRgb(0, 0, 255));  // outline inside the box
  shape.SetOpacity(0);
  EXPECT_EQ(renderOnWhite(shape).pixel(20, 10), qRgb(255, 255, 255));
  shape.SetOpacity(50);
  // Red over white has full red at any opacity, so only green and blue show the blending. Halfway
  // between 0 and 255 is about 128.
  const QColor blended = renderOnWhite(shape).pixelColor(20, 10);
  EXPECT_NEAR(blended.green(), 128, 2);
  EXPECT_EQ(blended.red(), 255);
}

TEST(LayoutPanelOwnership, BuildOrderSurvivesRaiseAndKeepsTag999) {
  vx::LayoutPanel panel;
  auto* a = new QWidget;
  auto* b = new QWidget;
  auto* keep = new QWidget;
  for (QWidget* w : {a, b, keep}) panel.own(w);
  vx::setControlTag(keep, vx::kKeepOnRebuildTag);
  // Qt moves a raised widget to the end of its parent's child list, which would give b, keep, a.
  // The build order therefore has to come from somewhere other than that list.
  a->raise();
  EXPECT_EQ(panel.ownedControls(), QList<QWidget*>({a, b, keep}));
  panel.freeOwnedControls();
  EXPECT_EQ(panel.ownedControls(), QList<QWidget*>({keep}));
  // The kept control is still a child of the panel, so the panel's destructor deletes it.
  EXPECT_EQ(keep->parentWidget(), &panel);
}

TEST(LayoutRichText, RtfFormattingIsRead) {
  QTextDocument document;
  const QString rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "\\f0\\fs20 plain {\\b bold} {\\cf1 red} caf\\'e9 \\u8364?\\par second{\\*\\unknown skip}"
      "\\tab x{\\pict 0102}}";
  ASSERT_TRUE(vx::ReadRtf(rtf, document));
  EXPECT_EQ(document.blockCount(), 2);
  EXPECT_EQ(document.firstBlock().text(), QString::fromUtf8("plain bold red café €"));
  EXPECT_EQ(document.lastBlock().text(), "second\tx");
  QTextCursor cursor(document.firstBlock());
  // charFormat describes the character before the cursor. "plain " takes 6 characters, so position
  // 8 reads the "o" of "bold", and position 13 reads the "e" of "red".
  cursor.setPosition(8);
  EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
  // \fs counts half points, so \fs20 is 10 points.
  EXPECT_DOUBLE_EQ(cursor.charFormat().fontPointSize(), 10);
  cursor.setPosition(13);
  // The colour table opens with an empty entry, number 0, which makes red number 1.
  EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(255, 0, 0));
}

TEST(LayoutRichText, PlainTextFallbackTabsAndParagraphs) {
  vx::TTransparentRichEdit edit;
  // Both U+00FF and CR LF start a new paragraph, giving "a\tb", "c" and "d". The written-out [TAB]
  // becomes a real tab.
  edit.LoadRichText(QString("a[TAB]b") + QChar(0xFF) + "c\r\nd");
  EXPECT_FALSE(edit.isRichText());
  EXPECT_EQ(edit.document().blockCount(), 3);
  EXPECT_EQ(edit.document().firstBlock().text(), "a\tb");

  QTextDocument document;
  EXPECT_FALSE(vx::ReadRtf("plain {\\b text}", document));
  EXPECT_FALSE(vx::ReadRtf(QString(300, '{').prepend("{\\rtf1"), document));
  edit.LoadRichText(QString(300, '{').prepend("{\\rtf1 deep"));
  EXPECT_FALSE(edit.isRichText());  // too deep: shown as plain text
  // Unbalanced or cut-off RTF still reads what is there.
  EXPECT_TRUE(vx::ReadRtf("{\\rtf1 cut \\b", document));
  // The space after \rtf1 ends the control word and disappears, while the one after "cut" is text
  // and stays. Nothing from the two failed reads into the same document may show up here.
  EXPECT_EQ(document.toPlainText(), "cut ");
}

TEST(LayoutRichText, RenderedObjectIsFramedAndShifted) {
  vx::LayoutImage image;
  image.resize(100, 40);
  // Fields of a record are separated by real TABs, so a tab inside the text has to be written as
  // [TAB] or it would end the field.
  vx::setControlRecord(&image, "typrtf\tdatW[TAB]W");
  ASSERT_TRUE(vx::RenderRichTextObject(image));
  const QImage picture = image.picture().bitmap;
  ASSERT_EQ(picture.size(), QSize(100, 40));
  EXPECT_EQ(picture.pixel(0, 0), qRgb(192, 192, 192));
  EXPECT_EQ(picture.pixel(99, 39), qRgb(192, 192, 192));
  // Setting the alpha bits changes nothing, so the pixel is fully opaque whatever its colour.
  // Transparency comes from the colour key checked below, not from alpha.
  EXPECT_EQ(picture.pixel(50, 20) | 0xFF000000, picture.pixel(50, 20));
  EXPECT_TRUE(image.isTransparent());
  EXPECT_EQ(image.picture().transparentColor, std::optional<QRgb>(vx::kRichTextBackground));
  // Text starts 3 pixels in; the two W are a tab stop apart.
  QImage inner = picture.copy(1, 1, 98, 38);
  const QList<int> columns = inkRuns(inner, true);
  ASSERT_EQ(columns.size(), 2);
  // Cutting off the one-pixel frame moves everything left by 1, so a text start of 3 is 2 here.
  // The upper limit leaves room for the blank edge of the glyph.
  EXPECT_GE(columns[0], 2);
  EXPECT_LE(columns[0], 4);
  // Adding 1 goes back to picture coordinates: the second W belongs 48 pixels after the text
  // start, near 3 + 48 = 51.
  EXPECT_NEAR(columns[1] + 1, 3 + 48, 3);

  vx::LayoutImage empty;
  empty.resize(0, 10);
  EXPECT_FALSE(vx::RenderRichTextObject(empty));
}

// A label with a 16-pixel font, box and text as given.
void setUpLabel(vx::TgaRotateLabel& label, QSize size, const QString& text) {
  QFont font = label.font();
  // A size in pixels does not depend on the screen resolution, unlike one in points.
  font.setPixelSize(16);
  label.SetLabelFont(font);
  label.resize(size);
  label.SetCaption(text);
}

TEST(LayoutLabel, SeveralLinesStepByTheirDirection) {
  const QString twoLines = "IIII\r\nIIII";
  vx::TgaRotateLabel label;
  setUpLabel(label, QSize(200, 60), twoLines);
  const int step = QFontMetrics(label.font()).height();

  // 270: the text runs downwards from the top right; the next line is to the left.
  label.SetAngle(vx::ang270);
  QList<int> columns = inkRuns(renderOnWhite(label), true);
  ASSERT_EQ(columns.size(), 2);
  EXPECT_EQ(columns[1] - columns[0], step);
  // Runs are listed from the left, so the last one is the first text line, at the right edge of
  // the 60-pixel-wide box.
  EXPECT_GT(columns[1], label.width() - step - 4);
  EXPECT_LT(inkRuns(renderOnWhite(label), false).first(), 20);

  // 180: upside down from the bottom right; the next line is above.
  label.SetAngle(vx::ang180);
  const QList<int> rows = inkRuns(renderOnWhite(label), false);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1] - rows[0], step);
  EXPECT_GT(inkRuns(renderOnWhite(label), true).first(), 100);

  // Level text: a line step of the height of "123", laid out from the bottom.
  label.SetAngle(vx::ang0);
  label.SetLayout(vx::LabelLayout::Bottom);
  const QList<int> level = inkRuns(renderOnWhite(label), false);
  ASSERT_EQ(level.size(), 2);
  EXPECT_EQ(level[1] - level[0], QFontMetrics(label.font()).boundingRect("123").height());
  // The step of level text is smaller than the full font height, so two full heights plus 4 pixels
  // are a loose upper limit for the space used above the bottom edge.
  EXPECT_GT(level[0], 60 - 2 * step - 4);
}

// Ink drawn by CustomPaint with the label's box at (100, 100) of a larger
// canvas: inside the box, and outside it.
struct BoxInk {
  int inside = 0, outside = 0;
};

// The margin around the box makes ink that leaves it countable, which a picture of just the
// label's size would cut off.
BoxInk paintAtHundred(vx::TgaRotateLabel& label) {
  QImage canvas(400, 400, QImage::Format_RGB888);
  canvas.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter painter(&canvas);
    label.CustomPaint(100, 100, painter, 1, 1, 1, 1);
  }
  const QRect box(QPoint(100, 100), label.size());
  BoxInk ink;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (qGray(canvas.pixel(x, y)) < 128) ++(box.contains(x, y) ? ink.inside : ink.outside);
  return ink;
}

TEST(LayoutLabel, ClipTextKeepsSingleLinesInsideTheBoxAtEveryAngle) {
  for (vx::TgaAngle angle : {vx::ang0, vx::ang90, vx::ang180, vx::ang270}) {
    SCOPED_TRACE(int(angle));
    vx::TgaRotateLabel label;
    label.SetAngle(angle);
    const bool upright = angle == vx::ang90 || angle == vx::ang270;
    // The angle is already set, so the size given here is the final box and is not swapped.
    setUpLabel(label, upright ? QSize(24, 160) : QSize(160, 24), QString(30, u'W'));
    label.SetAlignment(vx::LabelAlignment::Center);  // level left text wraps in its box anyway
    ASSERT_GT(paintAtHundred(label).outside, 0);     // unclipped, the long text runs past the box
    label.SetClipText(true);
    const BoxInk clipped = paintAtHundred(label);
    EXPECT_EQ(clipped.outside, 0);
    // Without this check, clipping that removes all the text would pass as well.
    EXPECT_GT(clipped.inside, 0);

    // A text that fits loses nothing to the clipping.
    label.SetCaption(QStringLiteral("WWW"));
    const BoxInk fitting = paintAtHundred(label);
    label.SetClipText(false);
    const BoxInk free = paintAtHundred(label);
    EXPECT_EQ(free.outside, 0);
    EXPECT_EQ(fitting.inside, free.inside);
  }
}

TEST(LayoutLabel, TurnedLinesAtOpacityZeroFiftyAndHundred) {
  vx::TgaRotateLabel label;
  setUpLabel(label, QSize(60, 200), "MMMM\r\nMMMM");
  label.SetAngle(vx::ang90);
  ASSERT_EQ(label.size(), QSize(200, 60));
  // The turn swapped the box to 200 x 60. A plain resize does not swap, so this restores the
  // narrow, high box that the upright lines need.
  label.resize(60, 200);
  const QImage full = renderOnWhite(label);
  ASSERT_EQ(inkRuns(full, true).size(), 2);
  label.SetOpacity(0);
  EXPECT_EQ(renderOnWhite(label), whiteLike(label));
  label.SetOpacity(50);
  const QImage half = renderOnWhite(label);
  // Each line is still there, at half strength where the full text is black.
  for (int y = 0; y < half.height(); ++y)
    for (int x = 0; x < half.width(); ++x)
      if (qGray(full.pixel(x, y)) == 255) {
        EXPECT_EQ(half.pixel(x, y), qRgb(255, 255, 255));
      }
  EXPECT_NEAR(darkestGrey(half), vx::OpacityBlendAlpha(50), 3);
}

TEST(LayoutLabel, OpaqueLabelAtOpacityZeroLeavesTheBackground) {
  vx::TgaRotateLabel label;
  setUpLabel(label, QSize(80, 30), "MM");
  label.SetTransparent(false);
  label.SetColor(QColor(0, 0, 255));
  // The point lies far right of and below the short text, so it shows the fill and not a letter.
  EXPECT_EQ(renderOnWhite(label).pixel(70, 25), qRgb(0, 0, 255));
  label.SetOpacity(0);
  EXPECT_EQ(renderOnWhite(label), whiteLike(label));
}

TEST(LayoutLabel, BlendingProcessesNoPendingEvents) {
  // Painting must not run queued work: that would paint again inside paint.
  vx::TgaRotateLabel label;
  setUpLabel(label, QSize(80, 30), "MM");
  label.SetOpacity(50);
  bool ran = false;
  // A queued call waits in the event queue, so the flag turns true only if something processes
  // events.
  QMetaObject::invokeMethod(
      &label, [&ran] { ran = true; }, Qt::QueuedConnection);
  const QImage drawn = renderOnWhite(label);
  EXPECT_FALSE(ran);
  QImage layer(80, 30, QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::black);
  QImage canvas(80, 30, QImage::Format_RGB888);
  canvas.fill(Qt::white);
  {
    QPainter painter(&canvas);
    // Opacity 0 draws nothing, yet it counts as success; false is for a painter that is not
    // active, as at the end of the test.
    EXPECT_TRUE(vx::DrawWithOpacity(0, canvas.rect(), painter, layer));
  }
  EXPECT_FALSE(ran);
  EXPECT_EQ(canvas.pixel(10, 10), qRgb(255, 255, 255));
  // Shows that the call really was waiting; otherwise the checks above would prove nothing.
  QCoreApplication::processEvents();
  EXPECT_TRUE(ran);
  QPainter inactive;
  EXPECT_FALSE(vx::DrawWithOpacity(50, canvas.rect(), inactive, layer));
}

TEST(LayoutLabel, AssignCopiesAllButWordWrapAndOpacity) {
  vx::TgaRotateLabel source;
  source.setGeometry(5, 6, 70, 20);
  setUpLabel(source, QSize(70, 20), "text");
  source.SetAngle(vx::ang90);
  source.SetClipText(true);
  source.SetExtraSpace(30);
  source.SetWordWrap(true);
  source.SetOpacity(20);
  source.SetAlignment(vx::LabelAlignment::Center);
  source.SetTransparent(false);
  vx::TgaRotateLabel copy;
  copy.Assign(source);
  // The source is 20 x 70 after its turn. The copy must take over both angle and box without
  // swapping the sides once more.
  EXPECT_EQ(copy.geometry(), source.geometry());
  EXPECT_EQ(copy.Caption(), "text");
  EXPECT_EQ(copy.font(), source.font());
  EXPECT_EQ(copy.Angle(), vx::ang90);
  EXPECT_TRUE(copy.ClipText());
  EXPECT_EQ(copy.ExtraSpace(), 30);
  EXPECT_EQ(copy.Alignment(), vx::LabelAlignment::Center);
  EXPECT_FALSE(copy.Transparent());
  // The source has word wrap on and opacity 20, so these values show that the copy kept its own
  // settings.
  EXPECT_FALSE(copy.WordWrap());
  EXPECT_EQ(copy.Opacity(), 100);
  EXPECT_DOUBLE_EQ(copy.DegToRad(), 0.017453292519943295);
}

TEST(LayoutImageControl, StretchAndTransparentColour) {
  // A 4 x 2 picture: the left half red, the right half blue; bottom-left is red.
  QImage picture(4, 2, QImage::Format_RGB888);
  picture.fill(QColor(0, 0, 255));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) picture.setPixel(x, y, qRgb(255, 0, 0));
  vx::LayoutImage image;
  image.resize(40, 20);
  image.setPictureBitmap(picture);
  QImage shown = renderOnWhite(image);
  EXPECT_EQ(shown.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(10, 10), qRgb(255, 255, 255));  // own size, not stretched
  image.setStretch(true);
  shown = renderOnWhite(image);
  // Stretched ten times each way, point (10, 10) shows picture pixel (1, 1), which is red, and
  // (30, 10) shows (3, 1), which is blue.
  EXPECT_EQ(shown.pixel(10, 10), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(30, 10), qRgb(0, 0, 255));
  // Transparent: the bottom-left colour is not drawn, unless another is fixed.
  image.setTransparent(true);
  shown = renderOnWhite(image);
  EXPECT_EQ(shown.pixel(10, 10), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(30, 10), qRgb(0, 0, 255));
  image.picture().transparentColor = qRgb(0, 0, 255);
  // The colour was written straight into the picture, so the control has to be told before it is
  // drawn again.
  image.pictureChanged();
  shown = renderOnWhite(image);
  EXPECT_EQ(shown.pixel(10, 10), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(30, 10), qRgb(255, 255, 255));
  image.clearPicture();
  EXPECT_EQ(renderOnWhite(image).pixel(10, 10), qRgb(255, 255, 255));
}

TEST(LayoutShape, AreasWithoutLineWidthAndEllipses) {
  vx::TExShape shape;
  shape.resize(40, 20);
  shape.SetBrushColor(QColor(0, 255, 0));
  shape.SetPenColor(QColor(0, 0, 255));
  shape.SetPenWidth(0);  // filled and outlined in the fill colour
  QImage image = renderOnWhite(shape);
  EXPECT_EQ(image.pixel(0, 10), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(20, 10), qRgb(0, 255, 0));
  shape.SetShape(vx::ShapeType::stEllipse);
  shape.SetPenWidth(1);
  image = renderOnWhite(shape);
  EXPECT_EQ(image.pixel(20, 10), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));  // outside the ellipse
  // Without a fill only the outline is left. It also keeps green out of the ink checks below:
  // qGray of pure green is 127, just under the limit of 128.
  shape.SetBrushColor(std::nullopt);
  EXPECT_EQ(renderOnWhite(shape).pixel(20, 10), qRgb(255, 255, 255));
  // Diagonals: falling from the top left (y 5 at x 10), rising from the
  // bottom left (y 15 at x 10).
  const auto inkNear = [](const QImage& drawn, int x, int y) {
    // Looks one row up and down as well, because a drawn diagonal may land a pixel beside its
    // exact position.
    for (int dy = -1; dy <= 1; ++dy)
      if (qGray(drawn.pixel(x, y + dy)) < 128) return true;
    return false;
  };
  shape.SetShape(vx::ShapeType::stRoundSquare);
  image = renderOnWhite(shape);
  EXPECT_TRUE(inkNear(image, 10, 5));
  EXPECT_FALSE(inkNear(image, 10, 15));
  shape.SetShape(vx::ShapeType::stRoundRect);
  image = renderOnWhite(shape);
  EXPECT_FALSE(inkNear(image, 10, 5));
  EXPECT_TRUE(inkNear(image, 10, 15));
  shape.SetShape(vx::ShapeType::stCircle);  // vertical line through the middle
  image = renderOnWhite(shape);
  EXPECT_EQ(image.pixel(20, 3), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(10, 3), qRgb(255, 255, 255));
}

}  // namespace
