// Device context state of EMF pictures: world transforms, saved and restored
// states, clip rectangles.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>

#include "imaging/MetafileDrawing.h"
#include "imaging/MetafileWriter.h"

namespace {

using vxtest::emfRecord;
using vxtest::LittleEndianWriter;

// Plays short EMF record sequences into a 100 x 100 picture and checks which pixels take the fill
// colour. Helpers encode one record each, and order matters: state records affect only the shapes
// that follow them. drawn() removes the outline first, so a rectangle covers just its fill and can
// be compared to the pixel. Two tests also draw with a painter of their own, to check that the
// caller's transform and clip are respected. Colours are compared exactly, with the full alpha
// that an RGB32 image reports.
constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

QByteArray setWorld(QTransform t) { return vxtest::emfWorldTransform(t); }
// The mode decides how the given transform joins the current one: 1 resets to identity and ignores
// it, 2 applies it before the current one, 3 after it, and 4 replaces the current one.
QByteArray modifyWorld(QTransform t, quint32 mode) {
  return vxtest::emfWorldTransform(t, 36, mode);
}

// Right and bottom are written one past QRect's inclusive edges: QRect(10, 10, 50, 50) becomes 10,
// 10, 60, 60.
QByteArray rectRecord(quint32 type, QRect r) {
  LittleEndianWriter w;
  w.i32(r.left()).i32(r.top()).i32(r.right() + 1).i32(r.bottom() + 1);
  return emfRecord(type, w.bytes);
}
QByteArray rectangle(QRect r) { return rectRecord(43, r); }
QByteArray intersectClip(QRect r) { return rectRecord(30, r); }
QByteArray excludeClip(QRect r) { return rectRecord(29, r); }
// The eight bytes are a region size of 0 and the copy mode, 5, in little-endian order. Copying an
// empty region description is how EMF drops the clip.
QByteArray resetClip() { return emfRecord(75, QByteArray(8, '\0').replace(4, 1, "\5")); }
QByteArray saveDc() { return emfRecord(33); }
// Negative numbers count back from the latest saved state, positive ones name a state from 1, the
// oldest.
QByteArray restoreDc(qint32 which) {
  LittleEndianWriter w;
  w.i32(which);
  return emfRecord(34, w.bytes);
}
// The high bit marks a stock object, so this needs no creating record and takes no handle.
QByteArray nullPen() {
  LittleEndianWriter w;
  w.u32(0x80000008);
  return emfRecord(37, w.bytes);
}

QImage drawn(const QByteArray& records) {
  return vxtest::drawMetafile(vxtest::makeEmfOf(100, 100, nullPen() + records));
}

// Gives bounds only, so holes go unnoticed. It is empty when nothing is red and also when the
// picture was refused, so comparing with a non-empty rectangle catches both.
QRect redArea(const QImage& image) {
  return vxtest::inkBounds(image, [](QRgb p) { return p == kRed; });
}

// Record colours are 0x00BBGGRR, so this is the same red as kRed, whose bytes run the other way.
const QByteArray red = vxtest::emfBrush(0x0000FF);

TEST(ImagingMetafileState, WorldTransformsMapTheShapes) {
  const QRect unit(0, 0, 10, 10);
  struct Case {
    const char* what;
    QByteArray records;
    QRect expected;
  };
  const QTransform scale = QTransform::fromScale(2, 3), move = QTransform::fromTranslate(20, 10);
  // With QTransform the left factor applies first. Scale then move takes x 0..10 to 0..20 and then
  // 20..40, hence QRect(20, 10, 20, 30); right multiply must give the same. The singular transform
  // would flatten the shape to a point; refusing it leaves the old transform, and the picture
  // still draws.
  for (const Case& c : {
           Case{"set", setWorld(scale * move), QRect(20, 10, 20, 30)},
           // Left multiply: the new transform applies first, so the move is scaled.
           Case{"left multiply", setWorld(scale) + modifyWorld(move, 2), QRect(40, 30, 20, 30)},
           Case{"right multiply", setWorld(scale) + modifyWorld(move, 3), QRect(20, 10, 20, 30)},
           Case{"identity", setWorld(scale) + modifyWorld(move, 1), unit},
           Case{"set by modify", setWorld(scale) + modifyWorld(move, 4), QRect(20, 10, 10, 10)},
           Case{"a singular transform is refused", setWorld(QTransform(0, 0, 0, 0, 5, 5)), unit},
       }) {
    EXPECT_EQ(redArea(drawn(red + c.records + rectangle(unit))), c.expected) << c.what;
  }
  // A quarter turn about the origin, then moved into the picture.
  const QRect turned = redArea(
      drawn(red + setWorld(QTransform().rotate(90) * move) + rectangle(QRect(0, 0, 30, 10))));
  // The turn takes (x, y) to (-y, x), so 30 x 10 becomes x -10..0, y 0..30; the move by (20, 10)
  // puts it at x 10..20, y 10..40.
  EXPECT_EQ(turned, QRect(10, 10, 10, 30));
}

TEST(ImagingMetafileState, RestoringBringsBackTransformsAndBrushes) {
  const QRect unit(0, 0, 10, 10);
  const QByteArray blue = vxtest::emfBrush(0xFF0000);
  const QTransform move = QTransform::fromTranslate(50, 50);
  // The last state, counted back, and the first state, by its number.
  const QImage relative =
      drawn(red + saveDc() + setWorld(move) + blue + restoreDc(-1) + rectangle(unit));
  // One comparison covers both states: a move left in place would shift the area by 50, and a blue
  // brush would leave it empty.
  EXPECT_EQ(redArea(relative), unit);
  // The second save already holds the move, so going back to it instead of to state 1 would put
  // the red square at (50, 50).
  const QImage absolute =
      drawn(red + saveDc() + setWorld(move) + saveDc() + blue + restoreDc(1) + rectangle(unit));
  EXPECT_EQ(redArea(absolute), unit);
  // Two levels back at once; a restore beyond the saved states is refused.
  EXPECT_EQ(redArea(drawn(red + saveDc() + saveDc() + setWorld(move) + restoreDc(-2) +
                          restoreDc(-1) + rectangle(unit))),
            unit);
  // A refused restore does not fail the picture: the move stays in force and the rectangle is
  // still drawn.
  EXPECT_EQ(redArea(drawn(red + setWorld(move) + restoreDc(-1) + rectangle(unit))),
            unit.translated(50, 50));
  // A picture that saves without restoring leaves the caller's painter as it was.
  QImage canvas(100, 100, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  const QTransform before = painter.transform();
  vx::Metafile::fromData(vxtest::makeEmfOf(100, 100, saveDc() + setWorld(move) + saveDc()))
      ->draw(painter, QRectF(0, 0, 50, 50));
  EXPECT_EQ(painter.transform(), before);
  EXPECT_FALSE(painter.hasClipping());
}

TEST(ImagingMetafileState, ClipRectanglesIntersectExcludeAndReset) {
  const QRect all(0, 0, 100, 100);
  struct Case {
    const char* what;
    QByteArray records;
    std::vector<QPoint> redAt, whiteAt;
  };
  // Each fill covers the whole picture, so red shows what the clip lets through. Intersecting
  // twice leaves x 30..59, y 10..39: (59, 39) is its last pixel, and each white point lies outside
  // one of the two rectangles. Under a scale of 2 the clip 0..10 reaches 20, between the points 19
  // and 21.
  for (const Case& c : {
           Case{"intersect twice",
                intersectClip({10, 10, 50, 50}) + intersectClip({30, 0, 70, 40}),
                {{35, 15}, {59, 39}},
                {{20, 20}, {65, 20}, {35, 45}}},
           Case{"exclude", excludeClip({10, 10, 50, 50}), {{5, 5}, {70, 70}}, {{20, 20}, {59, 59}}},
           Case{"reset", intersectClip({10, 10, 20, 20}) + resetClip(), {{5, 5}, {90, 90}}, {}},
           Case{"restored",
                saveDc() + intersectClip({10, 10, 20, 20}) + restoreDc(-1),
                {{5, 5}, {90, 90}},
                {}},
           Case{"under a transform",
                setWorld(QTransform::fromScale(2, 2)) + intersectClip({0, 0, 10, 10}),
                {{19, 19}},
                {{21, 21}}},
       }) {
    const QImage image = drawn(red + c.records + rectangle(all));
    for (QPoint at : c.redAt) EXPECT_EQ(image.pixel(at), kRed) << c.what << " " << at.x();
    for (QPoint at : c.whiteAt) EXPECT_EQ(image.pixel(at), kWhite) << c.what << " " << at.x();
  }
  // Reset goes back to the caller's clip, not past it.
  QImage canvas(100, 100, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  painter.setClipRect(QRect(0, 0, 50, 100));
  vx::Metafile::fromData(vxtest::makeEmfOf(100, 100,
                                           nullPen() + vxtest::emfBrush(0xFF0000) +
                                               intersectClip({0, 0, 10, 10}) + resetClip() +
                                               rectangle(all)))
      ->draw(painter, QRectF(0, 0, 100, 100));
  painter.end();
  // (40, 40) is outside the picture's small clip but inside the caller's, so blue shows that the
  // reset worked; (60, 40) staying white shows that it kept the caller's clip.
  EXPECT_EQ(canvas.pixel(40, 40), kBlue);
  EXPECT_EQ(canvas.pixel(60, 40), kWhite);
}

// Clips set under transforms of huge scale lie far outside the device, or
// cover it with device coordinates beyond any integer; later clips under
// ordinary transforms narrow them further.
TEST(ImagingMetafileState, ClipsUnderHugeTransformsDrawWhatTheyKeepOfTheDevice) {
  const QRect all(0, 0, 100, 100);
  // Goes back to the identity and cuts the top left 10 x 10 before filling, so even a case whose
  // own clip keeps the whole device ends with 9900 red pixels, not 10000.
  const QByteArray later =
      setWorld(QTransform()) + intersectClip(all) + excludeClip({0, 0, 10, 10}) + rectangle(all);
  // Built from its corners because its width, 2^31 + 1, does not fit an int. Each coordinate does,
  // until the scale of 4 takes it to 2^32.
  const QRect far(QPoint(-(1 << 30), -(1 << 30)), QPoint(1 << 30, 1 << 30));
  struct Case {
    const char* what;
    QByteArray records;
    int redPixels;
    std::vector<QPoint> whiteAt;
  };
  // In the third case the origin sits at (50, 50), so the first clip spans the device and the
  // excluded unit square covers everything right of and below the centre. That removes 2500
  // pixels, and the later cut 100 more, leaving 7400.
  for (const Case& c : {
           Case{"a turned clip a billion pixels away",
                setWorld(QTransform(-2.68e8, 2, -1.4, 1.21e8, -20, 20)) +
                    intersectClip({10, 10, 50, 50}) + excludeClip({20, 20, 10, 10}),
                0,
                {{50, 50}}},
           Case{"a scaled clip a billion pixels away",
                setWorld(QTransform::fromScale(1e8, 1e8)) + intersectClip({10, 10, 50, 50}) +
                    excludeClip({20, 20, 10, 10}),
                0,
                {{50, 50}}},
           Case{"a clip over the device cut at its centre",
                setWorld(QTransform(1e8, 0, 0, 1e8, 50, 50)) + intersectClip({-1, -1, 2, 2}) +
                    excludeClip({0, 0, 1, 1}),
                100 * 100 - 50 * 50 - 10 * 10,
                {{5, 5}, {50, 50}, {99, 99}}},
           Case{"a scaled clip far beyond the device on every side",
                setWorld(QTransform::fromScale(4, 4)) + intersectClip(far),
                100 * 100 - 10 * 10,
                {{5, 5}}},
       }) {
    const QImage image = drawn(red + c.records + later);
    // A refused picture would be a null image with no red pixels, and would pass the cases that
    // expect 0.
    ASSERT_EQ(image.size(), all.size()) << c.what;
    // Counting all pixels catches stray red anywhere, which the few white points could miss.
    EXPECT_EQ(vxtest::inkCount(image, [](QRgb p) { return p == kRed; }), c.redPixels) << c.what;
    for (QPoint at : c.whiteAt) EXPECT_EQ(image.pixel(at), kWhite) << c.what << " " << at.x();
  }
  // The fuzzed picture these come from: its clip leaves nothing of the device.
  const QString sample =
      QStringLiteral(VX_FUZZ_REGRESSIONS_DIR "/metafile/clip-read-back-after-a-huge-transform");
  QFile file(sample);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(sample);
  const QImage image = vxtest::drawMetafile(file.readAll());
  ASSERT_EQ(image.size(), all.size());
  // Counts everything that is not white, since the sample brings its own colours. The size check
  // above keeps a refused file from passing as an empty drawing.
  EXPECT_EQ(vxtest::inkCount(image, [](QRgb p) { return p != kWhite; }), 0);
}

}  // namespace
