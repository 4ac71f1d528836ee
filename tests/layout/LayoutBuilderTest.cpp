/*
 * Builds panels from tab-separated layout records and checks the resulting controls, from single
 * records up to whole files and the vxlayout program. Records go either one by one to
 * CreateLayoutObject or, written to a file with or without embedded pictures, through ShowLayout,
 * which reads, caches and builds them. Both ways share a global store, zoom and host folder, so
 * state left by one test could change the next and is put back around them. Message boxes go to a
 * recorder, which lets a test compare the warnings as texts. The last tests start the program as a
 * process and judge its exit code, error output and PNG.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "fixtures/TestPaths.h"
#include "imaging/JpegCodec.h"
#include "imaging/MetafileWriter.h"
#include "layout/ExShape.h"
#include "layout/Ga2of5.h"
#include "layout/Garotate.h"
#include "layout/LayoutBuilder.h"
#include "layout/LayoutImage.h"
#include "layout/LayoutPanel.h"
#include "layout/LayoutPictures.h"
#include "layout/LayoutReader.h"
#include "layout/LayoutTestSupport.h"
#include "platform/CodePage.h"

namespace {

using vx::LayoutImage;
using vx::LayoutPanel;
using vx::TExShape;
using vx::TgaRotateLabel;

// The fill sets every pixel, which a new QImage leaves undefined.
QImage solid(int w, int h, QColor colour) {
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(colour);
  return image;
}

QByteArray bmpBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

// Record lines joined with CR LF, in Windows-1252 as the host writes them.
QByteArray layoutText(const QStringList& records) {
  // The last record gets its own CR LF too, since join only puts separators between records.
  return vx::toWindows1252(records.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Returns nullptr for an index past the end and for a control of another type, so a non-null
// result also proves the type. The index must not be negative.
template <typename T>
T* controlAt(const LayoutPanel& panel, qsizetype index) {
  const QList<QWidget*> controls = panel.ownedControls();
  if (index >= controls.size()) return nullptr;
  return qobject_cast<T*>(controls[index]);
}

// The member order matters: scopedBoxes is built from boxes and, as members are destroyed in
// reverse, goes away before it.
class LayoutBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The store outlives a test, and a key left in it could let ShowLayout skip reading a file.
    vx::layoutStore().reset();
    vx::SetLayoutZoom(100);
  }
  void TearDown() override {
    vx::layoutStore().reset();
    vx::SetLayoutHostFolder(QString());
  }
  // Returns the full path. Writing a name again replaces the file, which the cache tests use to
  // change a layout in place.
  QString write(const QString& name, const QByteArray& bytes) {
    return vxtest::writeFile(dir.filePath(name), bytes);
  }
  // Adds to the front panel without clearing it, so repeated calls pile up controls. An exception
  // ends only its own record; a control made before the failure stays in the panel.
  void build(const QStringList& records) {
    for (const QString& record : records) {
      try {
        vx::CreateLayoutObject(record, front);
      } catch (const std::exception&) {
        // a failing record is skipped, as ShowLayout does
      }
    }
  }

  QTemporaryDir dir;
  vxtest::RecordingBoxes boxes;
  vx::ScopedMessageBoxService scopedBoxes{boxes};
  LayoutPanel front;
  LayoutPanel back;
};

TEST_F(LayoutBuild, EveryKindBuildsItsControlWithItsTag) {
  const QStringList records = {
      "typcsz\twid100\thei50",
      "typftx\tlft1\ttop2\twid30\thei5\tfst1\tcol255\taliRIGHT\tvalBottom\tfsz4\tdatHello",
      QString::fromUtf8("typftx\tfst0\tdatMAGKORTfält spår 1"),
      QString::fromUtf8("typftx\tfst0\tdatdatafält3"),
      "typftx\tfst0\tdatDATABAK2",
      "typftx\tfst0\tdatbaksida5",
      QString::fromUtf8("typftx\tfst0\tdatdatafältx"),
      "typdtx\tfst0\tdatTitle[db]6",
      QString::fromUtf8("typdtx\tfst3\tdatlöpnummer[DB]"),
      QString::fromUtf8("typdtx\tfst2\tdatfält7[DB]"),
      "typrtf\twid25\thei10\tdat{\\rtf1 x}",
      "typshp\tknd1\tbcl65280\tpcl-1\twid5\thei5",
      "typpho\ttrp1\twid10\thei10",
      "typbar\tdig6\ttic1\ttin0,5\tang0\tdat123",
      "typbam\tbtpcode128\ttdtABC123\twid60\thei10",
      "typxyz\tdatnothing",
      "",
      "typFTX\tfst0\tdatupper-case kind",
  };
  build(records);
  // At zoom 100 one layout unit is four pixels: 100 x 50 becomes 400 x 200.
  EXPECT_EQ(vx::LayoutSize(), QSize(400, 200));
  EXPECT_EQ(front.headerRecord(), records[0]);

  const QList<QWidget*> controls = front.ownedControls();
  // Of the 18 records, the size record, the unknown kind and the empty record make no control.
  ASSERT_EQ(controls.size(), 15);
  // Plain text gets 101, and MAGKORT and löpnummer get 9991. A numbered data field takes its
  // number, as 3 and 7 do, and a back side field 1000 plus its number, as 1002 and 1005 do.
  // Another [DB] name gets -1, and rich text stays 0.
  const int tags[] = {101, 9991, 3, 1002, 1005, 101, -1, 9991, 7, 0, 106, 105, 103, 113, 101};
  for (qsizetype i = 0; i < controls.size(); ++i) {
    EXPECT_EQ(vx::controlTag(controls[i]), tags[i]) << i;
    EXPECT_EQ(controls[i]->parentWidget(), &front) << i;
    EXPECT_FALSE(controls[i]->isHidden()) << i;
    // The control index runs one behind the record index because the size record makes none. The
    // last control skips two more records and so belongs to record 17.
    EXPECT_EQ(vx::controlRecord(controls[i]), records[i + 1 < 15 ? i + 1 : 17]) << i;
  }

  auto* hello = controlAt<TgaRotateLabel>(front, 0);
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello->geometry(), QRect(4, 8, 120, 20));
  EXPECT_EQ(hello->Caption(), "Hello");
  // The lowest byte of a colour number is red, so 255 is pure red and 65280, used for the shape
  // below, is pure green.
  EXPECT_EQ(hello->FontColor(), QColor(255, 0, 0));
  EXPECT_EQ(hello->Alignment(), vx::LabelAlignment::Right);
  EXPECT_EQ(hello->Layout(), vx::LabelLayout::Bottom);
  // Font sizes scale like lengths: 4 units are 16 pixels.
  EXPECT_EQ(hello->font().pixelSize(), 16);
  EXPECT_TRUE(hello->font().bold());
  EXPECT_TRUE(hello->Transparent());
  EXPECT_EQ(hello->Opacity(), 100);
  // Placeholders are emptied; a placeholder name without a number keeps its text.
  for (int i : {1, 2, 3, 4, 6, 7, 8})
    EXPECT_TRUE(controlAt<TgaRotateLabel>(front, i)->Caption().isEmpty()) << i;
  EXPECT_EQ(controlAt<TgaRotateLabel>(front, 5)->Caption(), QString::fromUtf8("datafältx"));
  // The style number is a set of bits, 1 for bold and 2 for italic. This label has 3 and shows
  // both; the next has 2 and is only italic.
  EXPECT_TRUE(controlAt<TgaRotateLabel>(front, 7)->font().bold());
  EXPECT_TRUE(controlAt<TgaRotateLabel>(front, 7)->font().italic());
  EXPECT_FALSE(controlAt<TgaRotateLabel>(front, 8)->font().bold());
  EXPECT_TRUE(controlAt<TgaRotateLabel>(front, 8)->font().italic());

  auto* rich = controlAt<LayoutImage>(front, 9);
  ASSERT_NE(rich, nullptr);
  // The bitmap is made in the size of the box, 25 x 10 units, and not in that of its text.
  EXPECT_EQ(rich->picture().bitmap.size(), QSize(100, 40));
  EXPECT_TRUE(rich->isStretched());

  auto* shape = controlAt<TExShape>(front, 10);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Shape(), vx::ShapeType::stEllipse);
  EXPECT_EQ(shape->BrushColor(), std::optional(QColor(0, 255, 0)));
  // A colour of -1 means none, so the ellipse has no outline, while its width still has the
  // default of 1.
  EXPECT_EQ(shape->PenColor(), std::nullopt);
  EXPECT_EQ(shape->PenWidth(), 1);
  EXPECT_EQ(shape->geometry(), QRect(0, 0, 20, 20));

  auto* photo = controlAt<LayoutImage>(front, 11);
  ASSERT_NE(photo, nullptr);
  EXPECT_TRUE(photo->isTransparent());
  EXPECT_TRUE(photo->isStretched());
  EXPECT_TRUE(photo->picture().isEmpty());

  auto* code = controlAt<vx::Tga2of5>(front, 12);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->MaxSiffror(), 6);
  // tic1 gives 4 pixels and tin0,5, with a decimal comma, gives 2. The control keeps both, because
  // 2.2 times 2 rounds to 4.
  EXPECT_EQ(code->ThickBar(), 4);
  EXPECT_EQ(code->ThinBar(), 2);
  EXPECT_EQ(code->Orientation(), vx::BarcodeOrientation::bcHorizontal);

  auto* barcode = controlAt<LayoutImage>(front, 13);
  ASSERT_NE(barcode, nullptr);
  EXPECT_EQ(barcode->picture().bitmap.size(), QSize(240, 40));
  EXPECT_TRUE(barcode->isTransparent());
  // The white ground of the barcode bitmap is the colour that becomes transparent.
  EXPECT_EQ(barcode->picture().transparentColor, std::optional<QRgb>(qRgb(255, 255, 255)));
}

TEST_F(LayoutBuild, FailingRecordsKeepWhatWasMadeSoFar) {
  build({
      "typcsz",
      "typftx\tlft1\twid10\thei5\tdatno style",  // no fst
      "typftx\tfst1.5\tdatnot an integer", QString::fromUtf8("typdtx\tfst0\tdatfältx[DB]"),
      "typshp\tknd2\tpcl255\tlft2\twid5\thei5",  // no bcl
      "typbar\ttic1\tdat12",                     // no dig
      "typftx\tlftabc\tfst0\tdatbad length", "typftx\tfst0\tdatshown",
      "typbam\tbtpcode39\ttdtABC\twid10\thei5\tang9O",   // angle not an integer
      "typbam\tbtpqrcode\ttdtABC\twid10\thei10\tang9O",  // its drawing reads no angle
  });
  EXPECT_EQ(vx::LayoutSize(), QSize(0, 0));  // no wid, no hei
  const QList<QWidget*> controls = front.ownedControls();
  // Each record after the size leaves one control, failed or not, because the control joins the
  // panel before its settings are read.
  ASSERT_EQ(controls.size(), 9);
  // Labels and the 2 of 5 control stay hidden, with the settings made so far.
  for (int i : {0, 1, 2, 4, 5}) EXPECT_TRUE(controls[i]->isHidden()) << i;
  // Position and size were applied before the missing style stopped the record: 1, 10 and 5 units
  // are 4, 40 and 20 pixels.
  EXPECT_EQ(controls[0]->geometry(), QRect(4, 0, 40, 20));
  EXPECT_EQ(vx::controlRecord(controls[0]), "typftx\tlft1\twid10\thei5\tdatno style");
  // The shape shows with its settings up to the failing key.
  auto* shape = qobject_cast<TExShape*>(controls[3]);
  ASSERT_NE(shape, nullptr);
  EXPECT_FALSE(shape->isHidden());
  EXPECT_EQ(shape->Shape(), vx::ShapeType::stRectangle);
  // The tag is given after the colours, so a shape that stops at its missing brush colour keeps 0.
  EXPECT_EQ(vx::controlTag(shape), 0);
  // The records after the failures still build.
  auto* last = qobject_cast<TgaRotateLabel*>(controls[6]);
  ASSERT_NE(last, nullptr);
  EXPECT_FALSE(last->isHidden());
  EXPECT_EQ(last->Caption(), "shown");
  // The barcode picture shows its white bitmap, neither transparent nor tagged.
  auto* barcode = qobject_cast<LayoutImage*>(controls[7]);
  ASSERT_NE(barcode, nullptr);
  EXPECT_FALSE(barcode->isHidden());
  QImage white(40, 20, QImage::Format_RGB888);
  white.fill(Qt::white);
  // The bitmap is filled with white before the code is drawn, so a failed drawing leaves an even
  // white area of 10 x 5 units.
  EXPECT_EQ(barcode->picture().bitmap, white);
  EXPECT_FALSE(barcode->isTransparent());
  EXPECT_EQ(vx::controlTag(barcode), 0);
  EXPECT_TRUE(vx::controlRecord(barcode).isEmpty());
  // This record has the same unreadable angle as the one before, yet it gets its tag and
  // transparency because nothing asks for the angle.
  EXPECT_EQ(vx::controlTag(controls[8]), vx::kTagBarcodePicture);
  EXPECT_TRUE(qobject_cast<LayoutImage*>(controls[8])->isTransparent());
}

TEST_F(LayoutBuild, TextOptionsAndRotatedLabels) {
  build({
      QString("typftx\tang90\twid5\thei25\tfst0\twwp1\tfxs50\topa40\tdatone") + QChar(0xFF) + "two",
      QString("typftx\tang270\twid5\thei25\tfst0\tfxsx\topa\tdatone") + QChar(0xFF) + "two",
      "typftx\tang45\twid25\thei5\tfst0\tfnmDejaVu Serif\tdatx",
  });
  auto* turned = controlAt<TgaRotateLabel>(front, 0);
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(turned->Angle(), vx::ang90);
  EXPECT_EQ(turned->size(), QSize(20, 100));  // the box, whatever the direction
  EXPECT_TRUE(turned->WordWrap());
  // With word wrap on, the character 0xFF stands for a line break and becomes CR LF.
  EXPECT_EQ(turned->Caption(), "one\r\ntwo");
  EXPECT_EQ(turned->ExtraSpace(), 50);
  EXPECT_EQ(turned->Opacity(), 40);
  auto* other = controlAt<TgaRotateLabel>(front, 1);
  EXPECT_EQ(other->Angle(), vx::ang270);
  EXPECT_EQ(other->Caption(), QString("one") + QChar(0xFF) + "two");  // no wwp: kept
  // A value without a number falls back to its default: fxsx to 0 here, and the empty opa to 100
  // below.
  EXPECT_EQ(other->ExtraSpace(), 0);
  EXPECT_EQ(other->Opacity(), 100);
  auto* level = controlAt<TgaRotateLabel>(front, 2);
  // 45 is not a quarter turn, so the label stays level.
  EXPECT_EQ(level->Angle(), vx::ang0);
  EXPECT_EQ(level->font().family(), "DejaVu Serif");
}

TEST_F(LayoutBuild, ShapeKindsAndLines) {
  // Each row gives the expected shape, fill, outline and outline width. A missing or unknown knd
  // falls back to the rectangle. 16711680 has only its highest byte set and so is blue. Without
  // psz the outline is 1 pixel; psz1 is one unit, 4 pixels, and psz0 is 0.
  const struct {
    const char* record;
    vx::ShapeType shape;
    std::optional<QColor> brush;
    std::optional<QColor> pen;
    int penWidth;
  } cases[] = {
      {"typshp\tbcl255\tpcl0", vx::ShapeType::stRectangle, QColor(255, 0, 0), QColor(0, 0, 0), 1},
      {"typshp\tknd0\tbcl-1\tpcl16711680\tpsz1", vx::ShapeType::stRectangle, std::nullopt,
       QColor(0, 0, 255), 4},
      {"typshp\tknd1\tbcl0\tpcl-1\tpsz0", vx::ShapeType::stEllipse, QColor(0, 0, 0), std::nullopt,
       0},
      {"typshp\tknd2\tbcl-1\tpcl-1", vx::ShapeType::stSquare, std::nullopt, std::nullopt, 1},
      {"typshp\tknd3\tbcl-1\tpcl0", vx::ShapeType::stCircle, std::nullopt, QColor(0, 0, 0), 1},
      {"typshp\tknd4\tbcl-1\tpcl0", vx::ShapeType::stRoundSquare, std::nullopt, QColor(0, 0, 0), 1},
      {"typshp\tknd5\tbcl-1\tpcl0", vx::ShapeType::stRoundRect, std::nullopt, QColor(0, 0, 0), 1},
      {"typshp\tknd9\tbcl-1\tpcl0", vx::ShapeType::stRectangle, std::nullopt, QColor(0, 0, 0), 1},
  };
  for (const auto& c : cases) {
    build({QString(c.record) + "\twid10\thei4"});
    // The shapes pile up in the panel, so the one just built is the last.
    auto* shape = qobject_cast<TExShape*>(front.ownedControls().last());
    ASSERT_NE(shape, nullptr) << c.record;
    EXPECT_EQ(shape->Shape(), c.shape) << c.record;
    EXPECT_EQ(shape->BrushColor(), c.brush) << c.record;
    EXPECT_EQ(shape->PenColor(), c.pen) << c.record;
    EXPECT_EQ(shape->PenWidth(), c.penWidth) << c.record;
    EXPECT_EQ(vx::controlTag(shape), vx::kTagShape) << c.record;
  }
  // knd 2 with pcl -1: a horizontal line through the middle, in black.
  auto* line = qobject_cast<TExShape*>(front.ownedControls()[3]);
  QImage drawn = solid(40, 16, Qt::white);
  // Without the window background flag the widget paints only its shape, so the white of the image
  // stays where nothing is drawn.
  line->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
  // The control is 40 x 16 pixels, so row 8 is its middle and row 3 lies well above the line.
  EXPECT_EQ(drawn.pixel(20, 8), qRgb(0, 0, 0));
  EXPECT_EQ(drawn.pixel(20, 3), qRgb(255, 255, 255));
}

// A container with embedded JPEG, BMP and metafiles, and file pictures.
TEST_F(LayoutBuild, EmbeddedAndFilePictures) {
  // Its path goes into a record whose picture is not embedded, so the picture has to come from
  // disk.
  const QString onDisk = write("disk/photo.jpg", vx::encodeJpeg(solid(12, 8, Qt::blue)));
  // Embedded pictures belong to the typfim records in order. The container holds eight, so the
  // first eight of the eleven records use them and the last three look for files.
  const QStringList records = {
      "typcsz\twid50\thei50",
      "typfim\tdatlogo.jpg\twid10\thei10",
      "typfim\tdatTurned.BMP\tang90\twid10\thei10",
      "typfim\tdatart.wmf\twid25\thei25\ttrp1",
      "typfim\tdatturned.wmf\tang90\twid25\thei50",
      "typfim\tdatpic.png\twid5\thei5",
      "typfim\tdatbroken.bmp\twid5\thei5",
      "typfim\tdatbroken.jpg\twid5\thei5",
      "typfim\tdatempty.jpg\twid5\thei5",
      "typfim\tdat" + onDisk + "\twid5\thei5",
      "typfim\tdat" + dir.filePath("missing.jpg") + "\twid5\thei5",
      "typfim\tdat" + dir.filePath("missing.wmf") + "\tang90\twid5\thei5",
  };
  // The metafile is four times as wide as high, with a red square in its left quarter, so both its
  // scale and its place can be checked.
  const QByteArray wmf = vxtest::makeWmf(400, 100, QRect(0, 0, 100, 100), 0x0000FF);
  const QString path = write(
      "pictures.vxb",
      vxtest::makeContainer(layoutText(records), {vx::encodeJpeg(solid(30, 20, Qt::red)),
                                                  bmpBytes(solid(30, 20, Qt::green)), wmf, wmf,
                                                  "PNG?", "BM broken", "not a jpeg", ""}));
  vx::ShowLayout(path, &front, nullptr, 100);
  EXPECT_EQ(front.size(), QSize(200, 200));
  ASSERT_EQ(front.ownedControls().size(), 11);
  const auto image = [&](int i) { return controlAt<LayoutImage>(front, i); };

  EXPECT_EQ(image(0)->picture().bitmap.size(), QSize(30, 20));
  EXPECT_TRUE(image(0)->isStretched());
  EXPECT_EQ(image(0)->geometry(), QRect(0, 0, 40, 40));
  // The quarter turn swaps 30 x 20 into 20 x 30. The bitmap keeps its own size and is not scaled
  // to the box.
  EXPECT_EQ(image(1)->picture().bitmap.size(), QSize(20, 30));  // turned a quarter
  // A metafile is drawn fitted into the box.
  EXPECT_EQ(image(2)->picture().bitmap.size(), QSize(100, 25));
  EXPECT_TRUE(image(2)->isTransparent());
  // Drawn at 100 x 25, the red square covers the first 25 x 25 pixels, and this point lies inside
  // it.
  EXPECT_EQ(image(2)->picture().bitmap.pixel(10, 10), qRgb(255, 0, 0));
  // Turned: fitted into the swapped 200 x 100 box, then turned.
  EXPECT_EQ(image(3)->picture().bitmap.size(), QSize(50, 200));
  EXPECT_TRUE(image(4)->picture().isEmpty());  // .png: nothing, no message
  EXPECT_TRUE(image(5)->picture().isEmpty());
  EXPECT_TRUE(image(6)->picture().isEmpty());  // bad JPEG: no message
  EXPECT_TRUE(image(7)->picture().isEmpty());
  EXPECT_EQ(image(8)->picture().bitmap.size(), QSize(12, 8));
  EXPECT_TRUE(image(9)->picture().isEmpty());
  EXPECT_TRUE(image(10)->picture().isEmpty());
  // The order is that of the records. A broken BMP and an empty JPEG are reported; the missing
  // files and the other unreadable pictures stay silent.
  EXPECT_EQ(boxes.texts(), QStringList({"Failed to open broken.bmp", "Failed to open empty.jpg"}));
}

TEST_F(LayoutBuild, SameFileIsReadOnceUntilItsTimeChanges) {
  const QString path =
      write("card.vxb", layoutText({"typcsz\twid10\thei10", "typftx\tfst0\tdatA"}));
  QFile file(path);
  // Setting a file time needs an open file, and ReadWrite opens it without emptying it as
  // WriteOnly would.
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // A minute in the past, so that a plain rewrite could not get the same time by chance and the
  // test has to set it on purpose.
  const QDateTime stamp = QDateTime::currentDateTime().addSecs(-60);
  ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
  file.close();
  vx::ShowLayout(path, &front, nullptr, 100);
  const QString key = vx::layoutStore().frontKey;
  EXPECT_EQ(key, vx::LayoutCacheKey(path));

  auto* kept = new QWidget;
  front.own(kept);
  // A control with this tag survives the clearing that comes before each build.
  vx::setControlTag(kept, vx::kKeepOnRebuildTag);
  // Rewritten with the same time: not read again, but built again.
  write("card.vxb", layoutText({"typcsz\twid20\thei10", "typftx\tfst0\tdatB"}));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
  file.close();
  vx::ShowLayout(path, &front, nullptr, 100);
  // The kept widget and one new label: the first label was freed and not left beside its
  // successor.
  ASSERT_EQ(front.ownedControls().size(), 2);
  EXPECT_EQ(front.ownedControls()[0], kept);
  // The file now says B and 20 units, but with path and time unchanged the records come from the
  // store.
  EXPECT_EQ(controlAt<TgaRotateLabel>(front, 1)->Caption(), "A");
  EXPECT_EQ(front.size(), QSize(40, 40));

  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // A different time changes the key, and only that makes the file be read again.
  ASSERT_TRUE(file.setFileTime(stamp.addSecs(5), QFileDevice::FileModificationTime));
  file.close();
  vx::ShowLayout(path, &front, nullptr, 100);
  EXPECT_NE(vx::layoutStore().frontKey, key);
  EXPECT_EQ(controlAt<TgaRotateLabel>(front, 1)->Caption(), "B");
  EXPECT_EQ(front.size(), QSize(80, 40));
}

TEST_F(LayoutBuild, BackSideAndZoom) {
  // The bak key holds the back side's name without folder or extension; rear leads to rear.vxc
  // beside the front file.
  const QString frontPath = write(
      "card.vxb", layoutText({"typcsz\twid10\thei10\tbakrear", "typftx\twid4\thei2\tfst0\tdatF"}));
  write("rear.vxc", vxtest::makeContainer(
                        layoutText({"typcsz\twid20\thei5", "typfim\tdatrear.bmp\twid5\thei5"}),
                        {bmpBytes(solid(3, 3, Qt::red))}));
  // Hidden first, so that the later check proves ShowLayout shows the panel.
  back.hide();
  vx::ShowLayout(frontPath, &front, &back, 100);
  EXPECT_EQ(front.size(), QSize(40, 40));
  EXPECT_EQ(back.size(), QSize(80, 20));
  EXPECT_FALSE(back.isHidden());
  ASSERT_EQ(back.ownedControls().size(), 1);
  EXPECT_EQ(controlAt<LayoutImage>(back, 0)->picture().bitmap.size(), QSize(3, 3));
  // Embedded names are found whatever their case: the record says rear.bmp.
  EXPECT_TRUE(vx::layoutStore().FindEmbeddedFile("REAR.bmp"));

  // A changed back side replaces its embedded pictures; the front stays read.
  const QString frontKey = vx::layoutStore().frontKey;
  const QString rear = write(
      "rear.vxc", vxtest::makeContainer(layoutText({"typcsz\twid20\thei5", "typfim\tdatrear.bmp"}),
                                        {bmpBytes(solid(5, 4, Qt::red))}));
  QFile rearFile(rear);
  ASSERT_TRUE(rearFile.open(QIODevice::ReadWrite));
  // Set ahead of the clock so that the time surely differs from that of the first write, even if
  // both fall in the same tick.
  ASSERT_TRUE(rearFile.setFileTime(QDateTime::currentDateTime().addSecs(30),
                                   QFileDevice::FileModificationTime));
  rearFile.close();
  vx::ShowLayout(frontPath, &front, &back, 100);
  EXPECT_EQ(vx::layoutStore().frontKey, frontKey);
  EXPECT_EQ(controlAt<LayoutImage>(back, 0)->picture().bitmap.size(), QSize(5, 4));
  // Still one entry: the old picture of the back side was dropped when the new one came in.
  EXPECT_EQ(vx::layoutStore().embeddedIndex().size(), 1);

  // Without a back panel only the front is built; zoom scales the geometry.
  LayoutPanel alone;
  vx::ShowLayout(frontPath, &alone, nullptr, 50);
  // At zoom 50 a unit is two pixels, so 10 units become 20 and the label of 4 x 2 units becomes 8
  // x 4.
  EXPECT_EQ(alone.size(), QSize(20, 20));
  EXPECT_EQ(alone.ownedControls()[0]->size(), QSize(8, 4));
  vx::SetLayoutZoom(100);

  // A back side named but missing hides the back panel.
  QFile::remove(dir.filePath("rear.vxc"));
  vx::ShowLayout(frontPath, &front, &back, 100);
  EXPECT_TRUE(back.isHidden());
}

TEST_F(LayoutBuild, ReadFailuresEndTheBuildAndMissingFilesDoNothing) {
  // This label serves as a marker: as long as it is there, a failed call has not cleared the
  // panel.
  build({"typftx\tfst0\tdatearlier"});
  vx::ShowLayout(dir.filePath("none.vxb"), &front, nullptr, 100);
  EXPECT_EQ(front.ownedControls().size(), 1);
  EXPECT_TRUE(boxes.texts().isEmpty());

  const QByteArray records = layoutText({"typcsz\twid10\thei10", "typfim\tdatx.jpg"});
  // Each entry breaks the container in another way. The size list ends at the byte 0xFE and the
  // records follow it; the twenty nines do not fit in 64 bits.
  const QByteArray broken[] = {
      vxtest::makeContainer(records, {"abc"}).chopped(2),  // truncated
      "-5\t\xFE" + records,                                // signed size
      "99999999999999999999\xFE" + records,                // huge size
      vxtest::makeContainer(records, {"abc", "def"}),      // more files than fim records
  };
  for (const QByteArray& bytes : broken) {
    const QString path = write("broken.vxb", bytes);
    EXPECT_THROW(vx::ShowLayout(path, &front, nullptr, 100), vx::LayoutError);
    // Reading has to finish before the old controls are freed, or a broken file would leave an
    // empty panel.
    EXPECT_EQ(front.ownedControls().size(), 1);  // nothing freed, nothing built
    // An empty key makes the next call read the file again instead of taking half-read contents
    // from the store.
    EXPECT_TRUE(vx::layoutStore().frontKey.isEmpty());
  }
  // Once mended, the same path reads again.
  const QString path = write("broken.vxb", vxtest::makeContainer(records, {"abc"}));
  vx::ShowLayout(path, &front, nullptr, 100);
  // The count is one again, but it is now the picture: a successful build has freed the marker
  // label.
  EXPECT_EQ(front.ownedControls().size(), 1);
  EXPECT_NE(controlAt<LayoutImage>(front, 0), nullptr);
}

TEST_F(LayoutBuild, HugeSizesFailCleanly) {
  build({
      "typcsz\twid99999999\thei99999999",
      "typrtf\twid9999999\thei9999999\tdatbig",
      "typbam\tbtpqrcode\ttdtX\twid9999999\thei9999999",
      "typftx\tfsz9999999\tfst0\tdatbig font",
      "typfim\tdat" + dir.filePath("none.wmf") + "\twid9999999\thei1",
      "typbar\tdig1000000000\ttic1\ttin0,5\tang0\tdat12",
      "typbar\tdig6\ttic3000\ttin3000\tang0\tdat12",
      "typftx\tlft500000000\twid500000000\tfst0\tdatfar away",
  });
  // One control for each record but the size. The asserted count also lets the lines below use
  // fixed indices.
  ASSERT_EQ(front.ownedControls().size(), 7);
  // 9999999 units would be almost 40 million pixels each way, so no bitmap is made and the picture
  // stays empty.
  EXPECT_TRUE(controlAt<LayoutImage>(front, 0)->picture().isEmpty());
  EXPECT_TRUE(controlAt<LayoutImage>(front, 1)->picture().isEmpty());
  // The font size is capped, not refused, so this label is still built.
  EXPECT_LE(controlAt<TgaRotateLabel>(front, 2)->font().pixelSize(), 4096);
  // A digit count no code holds fails the record; bars too wide keep their widths.
  auto* refused = controlAt<vx::Tga2of5>(front, 4);
  ASSERT_NE(refused, nullptr);
  EXPECT_TRUE(refused->isHidden());
  // The digit count is set before the text, so the record stopped before its data arrived.
  EXPECT_TRUE(refused->Text().isEmpty());
  auto* wide = controlAt<vx::Tga2of5>(front, 5);
  ASSERT_NE(wide, nullptr);
  EXPECT_FALSE(wide->isHidden());
  // 3000 units are 12000 pixels, which is beyond the bar limit, so the starting widths of 2 and 6
  // remain.
  EXPECT_EQ(wide->ThinBar(), 2);
  EXPECT_EQ(wide->ThickBar(), 6);
  // The padding fills all six places, which means no place is kept for a check digit here.
  EXPECT_EQ(wide->Text(), "000012");
  // Lengths beyond a control's coordinates fail the record.
  EXPECT_TRUE(controlAt<TgaRotateLabel>(front, 6)->isHidden());
}

TEST(LayoutPicturePaths, ResolveAndSearchFromTheHostFolder) {
  QTemporaryDir dir;
  const QString root = dir.path() + '/';
  // Two folders below the root, so that a path with two steps up still ends inside the temporary
  // folder.
  const QString host = root + "programs/host/";
  vx::SetLayoutHostFolder(host);
  // The two functions differ only on steps up. The image form drops the two leading dots and joins
  // the rest to the host folder as it is, while the layout form climbs: ..\..\pics\a goes up two
  // folders to the root.
  const struct {
    const char* path;
    QString image;
    QString layout;
  } cases[] = {
      {"\\\\server\\share\\a.jpg", "//server/share/a.jpg", "//server/share/a.jpg"},
      {"\\pics\\a.jpg", host + "pics/a.jpg", host + "pics/a.jpg"},
      {"..pics\\a.jpg", host + "pics/a.jpg", host + "pics/a.jpg"},
      {"..\\..\\pics\\a", host + "\\..\\pics/a", root + "pics/a"},
      {"..\\\\pics\\a", host + "\\\\pics/a", root + "programs/pics/a"},
      {"c:\\a.jpg", "c:/a.jpg", "c:/a.jpg"},
      {"plain.jpg", "plain.jpg", "plain.jpg"},
  };
  for (const auto& c : cases) {
    // The table writes some separators as backslashes, so the expected text is turned to forward
    // slashes before comparing.
    EXPECT_EQ(vx::ResolveImagePath(c.path), QString(c.image).replace('\\', '/')) << c.path;
    EXPECT_EQ(vx::ResolveLayoutPath(c.path), c.layout) << c.path;
  }

  // Two steps up to pics/a, no extension: the extensions in their order.
  vxtest::writeFile(root + "pics/a.bmp", "x");
  vxtest::writeFile(root + "pics/a.jpeg", "x");
  // With .bmp and .jpeg both present .jpeg wins, and once .jpg exists it comes before both.
  EXPECT_EQ(vx::FindLayoutImage("..\\..\\pics\\a"), root + "pics/a.jpeg");
  vxtest::writeFile(root + "pics/a.jpg", "x");
  EXPECT_EQ(vx::FindLayoutImage("..\\..\\pics\\a"), root + "pics/a.jpg");
  // Names with an extension are looked for in dblogo, logo and the host folder.
  vxtest::writeFile(host + "logo/b.emf", "x");
  EXPECT_EQ(vx::FindLayoutImage("b.emf"), host + "logo/b.emf");
  vxtest::writeFile(host + "dblogo/b.emf", "x");
  // The copy in logo is still there, so this proves that dblogo is searched first.
  EXPECT_EQ(vx::FindLayoutImage("b.emf"), host + "dblogo/b.emf");
  vxtest::writeFile(host + "c", "x");
  // A relative name without extension is tried only with extensions added, so the bare file c does
  // not count.
  EXPECT_EQ(vx::FindLayoutImage("c"), QString());          // no extension matches
  EXPECT_EQ(vx::FindLayoutImage(host + "c"), host + "c");  // exists as written
  // This test has no fixture to clear the global host folder, so it does so itself.
  vx::SetLayoutHostFolder(QString());
}

// vxlayout FILE OUT.png [DATA], run as authors run it.
class LayoutTool : public ::testing::Test {
 protected:
  // Returns the program's exit code, or -1 if it could not start, did not finish within a minute
  // or crashed. errors is replaced only by a finished run, so it belongs to the latest one that
  // ended.
  int run(const QStringList& args) {
    QProcess tool;
    tool.setProgram(vxtest::moduleDir() + "/vxlayout");
    tool.setArguments(args);
    tool.start();
    if (!tool.waitForFinished(60000)) return -1;
    errors = QString::fromLocal8Bit(tool.readAllStandardError());
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
  }
  QTemporaryDir dir;
  QString errors;
};

TEST_F(LayoutTool, DrawsTheLayoutWithItsDataAsPng) {
  const QString layout = vxtest::writeFile(
      dir.filePath("card.vxb"),
      layoutText({"typcsz	wid20	hei10",
                  "typshp	knd0	lft0	top0	wid10	hei10	bcl255	pcl255	psz0",
                  "typdtx	lft10	top0	wid10	hei10	fsz8	fst1	datName[DB]"}));
  const QString png = dir.filePath("card.png");
  ASSERT_EQ(run({layout, png}), 0) << errors.toStdString();
  QImage plain(png);
  ASSERT_EQ(plain.size(), QSize(80, 40));
  // The red shape fills the left 40 pixels, and the corner checked next belongs to the empty label
  // on the right.
  EXPECT_EQ(plain.pixel(20, 20), qRgb(255, 0, 0));
  EXPECT_EQ(plain.pixel(79, 39), qRgb(255, 255, 255));
  // Counts dark pixels from column 40 on. The left half must stay out, because pure red has a grey
  // value of 87 and would count as ink.
  const auto inkRight = [](const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 40; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128;
    return ink;
  };
  EXPECT_EQ(inkRight(plain), 0);  // a data text shows nothing without its value

  // The data list with the escapes of vxhost: TAB between entries.
  ASSERT_EQ(run({layout, png, "Other=x\tName=WW"}), 0) << errors.toStdString();
  EXPECT_GT(inkRight(QImage(png)), 20);

  // The sample of the documentation.
  const QString sample = vxtest::fixtureDir() + "/../../tools/vxlayout/sample/card.vxb";
  ASSERT_EQ(run({sample, png, "Name=Anna Andersson"}), 0) << errors.toStdString();
  // That is 86 x 54 units at four pixels each.
  EXPECT_EQ(QImage(png).size(), QSize(344, 216));
}

TEST_F(LayoutTool, FailuresExitWithAMessage) {
  const QString png = dir.filePath("out.png");
  // Wrong arguments end with 2, while a layout that cannot be read or drawn ends with 1.
  EXPECT_EQ(run({}), 2);
  EXPECT_EQ(run({dir.filePath("none.vxb"), png}), 1);
  EXPECT_TRUE(errors.contains("cannot open")) << errors.toStdString();
  // The header promises 99 bytes of embedded data, but the file ends after the record.
  const QString broken =
      vxtest::writeFile(dir.filePath("broken.vxb"), QByteArray("99\t\xFE", 4) + "typcsz");
  EXPECT_EQ(run({broken, png}), 1);
  EXPECT_TRUE(errors.contains("broken.vxb")) << errors.toStdString();
  // A size record without wid and hei gives 0 x 0, which leaves nothing to draw on.
  const QString empty = vxtest::writeFile(dir.filePath("empty.vxb"), "typcsz\r\n");
  EXPECT_EQ(run({empty, png}), 1);
  EXPECT_TRUE(errors.contains("no size")) << errors.toStdString();
  // One check for all runs above, since they share the same output path.
  EXPECT_FALSE(QFile::exists(png));
}

TEST_F(LayoutTool, DataAnObjectRefusesFailsWithAMessage) {
  const QString layout = vxtest::writeFile(
      dir.filePath("card.vxb"), layoutText({"typcsz	wid40	hei10",
                                            "typbam	lft0	top0	wid40	hei40	"
                                            "datNr[DB]	btpqrcode	chk	ang9O"}));
  const QString png = dir.filePath("card.png");
  // Without data the bad angle goes unnoticed; the same layout fails only when a value is put into
  // the barcode.
  ASSERT_EQ(run({layout, png}), 0) << errors.toStdString();
  // Removed so that the last check proves the second run wrote no picture of its own.
  QFile::remove(png);
  EXPECT_EQ(run({layout, png, "Nr=42"}), 1);
  EXPECT_TRUE(errors.contains("could not be applied")) << errors.toStdString();
  EXPECT_FALSE(QFile::exists(png));
}

}  // namespace
