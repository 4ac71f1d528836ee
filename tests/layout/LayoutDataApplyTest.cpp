// Applying the layout data list to built layouts: data texts, special texts,
// visibility, group flow, label fitting, data-bound pictures and barcode
// pictures.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>

#include "BarcodeReaders.h"
#include "fixtures/TestPaths.h"
#include "layout/Barcodes.h"
#include "layout/Garotate.h"
#include "layout/LayoutBuilder.h"
#include "layout/LayoutData.h"
#include "layout/LayoutImage.h"
#include "layout/LayoutPanel.h"
#include "layout/LayoutPictures.h"
#include "layout/LayoutReader.h"
#include "platform/Folders.h"
#include "util/lumutils.h"

using namespace vx;

namespace {

using vx::LayoutImage;
using vx::TgaRotateLabel;

// A record from its fields ("typdtx", "datTitle[DB]", ...), TAB separated.
QString Record(std::initializer_list<const char*> fields) {
  QString record;
  for (const char* field : fields) record += QString::fromUtf8(field) + u'\t';
  return record;
}

QString RecordValue(const QWidget* control, const char* key) {
  return vx::GetRecordValue(QString::fromLatin1(key), vx::controlRecord(control));
}

int FontPixels(const TgaRotateLabel& label) { return QFontInfo(label.font()).pixelSize(); }

int TextWidth(const TgaRotateLabel& label) {
  return QFontMetrics(label.font()).horizontalAdvance(label.Caption());
}

class LayoutDataApply : public ::testing::Test {
 protected:
  void SetUp() override {
    vx::ClearLayoutData();
    vx::SetLayoutZoom(100);
  }
  void TearDown() override { vx::ClearLayoutData(); }

  // Builds a record on a panel and returns its control.
  template <class Control = QWidget>
  Control* Add(const QString& record, vx::LayoutPanel* panel = nullptr) {
    vx::LayoutPanel& target = panel ? *panel : front;
    vx::CreateLayoutObject(record, target);
    return qobject_cast<Control*>(target.ownedControls().last());
  }

  // A label record: the fields of more come first, so they win over the
  // defaults (a record's first field of a key counts).
  TgaRotateLabel* Text(const char* typ, const QString& dat,
                       std::initializer_list<const char*> more) {
    QString record = QStringLiteral("typ") + QString::fromLatin1(typ) + u'\t';
    for (const char* field : more) record += QString::fromUtf8(field) + u'\t';
    record += QStringLiteral("dat") + dat + u'\t';
    record += Record({"lft0", "top0", "wid100", "hei10", "fst0", "fnmDejaVu Sans", "fsz3"});
    return Add<TgaRotateLabel>(record);
  }
  TgaRotateLabel* DataText(const char* dat, std::initializer_list<const char*> more = {}) {
    return Text("dtx", QString::fromUtf8(dat), more);
  }
  TgaRotateLabel* FixedText(const QString& dat, std::initializer_list<const char*> more = {}) {
    return Text("ftx", dat, more);
  }

  vx::LayoutPanel front;
  vx::LayoutPanel back;
};

TEST_F(LayoutDataApply, RefreshFillsDataTextsWithTheLengthRule) {
  struct Case {
    const char* dat;
    const char* expected;
  } cases[] = {
      {"Title[DB]", "Demo"},      {"title[db]", "Demo"},  // names and marker in any case
      {"Number[DB]6", "000042"},  {"Number[db]6", "42"},  // n only after "[DB]"
      {"Long[DB]6", "abcdef"},    {"Long[DB]", "abcdefgh"},
      {"Tabbed[DB]", "a\u00FEb"}, {"Missing[DB]", "kept"},  // no entry: not touched
  };
  std::vector<TgaRotateLabel*> labels;
  for (const Case& c : cases) {
    labels.push_back(DataText(c.dat));
    labels.back()->SetCaption(QStringLiteral("kept"));
  }
  vx::SetLayoutData(QStringLiteral("Title"), QStringLiteral("Demo"));
  vx::SetLayoutData(QStringLiteral("Number"), QStringLiteral("42"));
  vx::SetLayoutData(QStringLiteral("Long"), QStringLiteral("abcdefgh"));
  vx::SetLayoutData(QStringLiteral("Tabbed"), QStringLiteral("a\tb"));
  ASSERT_TRUE(vx::RefreshLayoutData(&front, nullptr));
  for (size_t i = 0; i < labels.size(); ++i)
    EXPECT_EQ(labels[i]->Caption(), QString::fromUtf8(cases[i].expected)) << cases[i].dat;
}

TEST_F(LayoutDataApply, RefreshOfAnEmptyListChangesNothing) {
  TgaRotateLabel* label = DataText("Title[DB]");
  label->SetCaption(QStringLiteral("before"));
  EXPECT_TRUE(vx::RefreshLayoutData(&front, &back));
  EXPECT_EQ(label->Caption(), QStringLiteral("before"));
  // An entry with an empty value is an entry: the label is emptied.
  vx::SetLayoutData(QStringLiteral("Title"), QString());
  EXPECT_TRUE(vx::RefreshLayoutData(&front, &back));
  EXPECT_EQ(label->Caption(), QString());
}

TEST_F(LayoutDataApply, FieldValuesReachOnlyDataTextsOfBothPanels) {
  TgaRotateLabel* onFront = DataText("Title[DB]");
  TgaRotateLabel* fixed = FixedText(QStringLiteral("Title[DB]"));
  auto* onBack = Add<TgaRotateLabel>(
      Record({"typdtx", "datTITLE[DB]3", "lft0", "top0", "wid50", "hei10", "fst0"}), &back);
  ASSERT_TRUE(onFront && fixed && onBack);
  EXPECT_TRUE(vx::ApplyFieldValue(QStringLiteral("Hello"), QStringLiteral("title"), &front, &back));
  EXPECT_EQ(onFront->Caption(), QStringLiteral("Hello"));
  EXPECT_EQ(onBack->Caption(), QStringLiteral("Hel"));
  EXPECT_EQ(fixed->Caption(), QStringLiteral("Title[DB]"));  // typ is not "dtx"
  // The raw entry value: U+00FF becomes a line break only with word wrap.
  TgaRotateLabel* wrapped = DataText("Two[DB]", {"wwp1"});
  TgaRotateLabel* plain = DataText("Two[DB]");
  vx::SetLayoutData(QStringLiteral("Two"), QStringLiteral("a\r\nb"));
  ASSERT_TRUE(vx::RefreshLayoutData(&front, &back));
  EXPECT_EQ(wrapped->Caption(), QStringLiteral("a\r\nb"));
  EXPECT_EQ(plain->Caption(), QStringLiteral("a\u00FFb"));
}

TEST_F(LayoutDataApply, SetAndRefreshUpdatesSpecialTextsButNotDataTexts) {
  TgaRotateLabel* special = FixedText(QStringLiteral("!!special:ft\"Version \"!kd\"Version\"!"));
  TgaRotateLabel* data = DataText("Version[DB]");
  vx::SetLayoutData(QStringLiteral("Version"), QStringLiteral("2.04"));
  ASSERT_TRUE(vx::RefreshLayoutData(&front, nullptr));
  EXPECT_EQ(special->Caption(), QStringLiteral("Version 2.04"));
  EXPECT_EQ(data->Caption(), QStringLiteral("2.04"));
  ASSERT_TRUE(vx::SetLayoutDataAndRefresh(QStringLiteral("version"), QStringLiteral("3.1"), &front,
                                          nullptr));
  EXPECT_EQ(special->Caption(), QStringLiteral("Version 3.1"));
  EXPECT_EQ(data->Caption(), QStringLiteral("2.04"));
  EXPECT_EQ(vx::Lookup(QStringLiteral("Version")), QStringLiteral("3.1"));
}

TEST_F(LayoutDataApply, SpecialLabelStepsRunInOrder) {
  vx::SetLayoutData(QStringLiteral("Nr"), QStringLiteral("7992739871"));
  vx::SetLayoutData(QStringLiteral("Answer"), QStringLiteral("yes"));
  vx::SetLayoutData(QStringLiteral("Lines"), QStringLiteral("one\r\ntwo\r\nthree"));
  struct Case {
    QString dat;
    const char* wwp;
    QString expected;
  } cases[] = {
      // The item text builds the call, the function then evaluates it.
      {QStringLiteral("!!special:ft\"No. function_mod10(+=\"!kd\"Nr\"!ft\")\"!"), "0",
       QStringLiteral("No. 79927398713")},
      {QStringLiteral("!!special:ft\"function_if(\"!kd\"Answer\"!ft\"=YES then on else off)\"!"),
       "0", QStringLiteral("on")},
      // With word wrap U+00FF in dat becomes CR LF before the items are read.
      {QStringLiteral("!!special:ft\"a\u00FFb\"!"), "1", QStringLiteral("a\r\nb")},
      {QStringLiteral("!!special:ft\"a\u00FFb\"!"), "0", QStringLiteral("a\u00FFb")},
      {QStringLiteral("!!SPECIAL:kd5\"Missing\"!"), "0", QStringLiteral("00000")},
      {QStringLiteral("plain dat"), "0", QStringLiteral("unchanged")},
  };
  std::vector<TgaRotateLabel*> labels;
  for (const Case& c : cases) {
    const QString wwp = QStringLiteral("wwp") + QString::fromLatin1(c.wwp);
    labels.push_back(FixedText(c.dat, {wwp.toUtf8().constData()}));
    if (c.expected == QLatin1String("unchanged")) labels.back()->SetCaption(c.expected);
  }
  ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
  for (size_t i = 0; i < labels.size(); ++i)
    EXPECT_EQ(labels[i]->Caption(), cases[i].expected) << cases[i].dat.toStdString();

  // Several lines make a low label as high as the lines need.
  TgaRotateLabel* lines = FixedText(QStringLiteral("!!special:kd\"Lines\"!"));
  const int lineHeight = QFontMetrics(lines->font()).height();
  lines->resize(lines->width(), lineHeight);
  ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
  EXPECT_EQ(lines->Caption(), QStringLiteral("one\r\ntwo\r\nthree"));
  EXPECT_EQ(lines->height(), 3 * lineHeight);
  lines->resize(lines->width(), 10 * lineHeight);  // a higher label stays
  ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
  EXPECT_EQ(lines->height(), 10 * lineHeight);
}

// A special text at the bound whose two functions each could double it.
TEST_F(LayoutDataApply, SpecialLabelCaptionsStayWithinTheBound) {
  vx::SetLayoutData(QStringLiteral("Nr"), QStringLiteral("7"));
  TgaRotateLabel* label = FixedText(QStringLiteral(
      "!!special:ft\"x) function_if(1=1 then function_mod10(+=\"!kd99990\"Nr\"!ft\")\"!"));
  ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
  EXPECT_EQ(label->Caption().size(), kMaxFormattedLength);
  EXPECT_TRUE(label->Caption().startsWith(QStringLiteral("x) 000")));
}

TEST_F(LayoutDataApply, DblShowsLabelsWithAValueOnly) {
  TgaRotateLabel* label = FixedText(QStringLiteral("!!special:kd\"Caption\"!"), {"dblShow[DB]"});
  TgaRotateLabel* always = FixedText(QStringLiteral("!!special:kd\"Caption\"!"));
  vx::SetLayoutData(QStringLiteral("Caption"), QStringLiteral("first"));
  ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
  EXPECT_TRUE(label->isHidden());
  EXPECT_EQ(label->Caption(), QStringLiteral("!!special:kd\"Caption\"!"));  // not shown: not set
  EXPECT_FALSE(always->isHidden());
  EXPECT_EQ(always->Caption(), QStringLiteral("first"));
  vx::SetLayoutData(QStringLiteral("show"), QStringLiteral("x"));
  ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
  EXPECT_FALSE(label->isHidden());
  EXPECT_EQ(label->Caption(), QStringLiteral("first"));
  vx::SetLayoutData(QStringLiteral("Show"), QString());
  ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
  EXPECT_TRUE(label->isHidden());
}

TEST_F(LayoutDataApply, GroupLabelsFollowOnOneBaselinePerPanel) {
  vx::SetLayoutData(QStringLiteral("A"), QStringLiteral("Small"));
  vx::SetLayoutData(QStringLiteral("B"), QStringLiteral("Large"));
  TgaRotateLabel* first =
      FixedText(QStringLiteral("!!special:kd\"A\"!"), {"grpg", "lft5", "top10"});
  TgaRotateLabel* second =
      FixedText(QStringLiteral("!!special:kd\"B\"!"), {"grpg", "lft80", "top50", "fsz6"});
  TgaRotateLabel* other =
      FixedText(QStringLiteral("!!special:kd\"B\"!"), {"grph", "lft7", "top70"});
  // The same group on the back panel starts again from its own first label.
  auto* onBack = Add<TgaRotateLabel>(Record({"typftx", "dat!!special:kd\"B\"!", "grpg", "lft3",
                                             "top33", "wid100", "hei10", "fst0"}),
                                     &back);
  ASSERT_TRUE(vx::ApplyLayoutData(&front, &back));
  const QFontMetrics m1(first->font()), m2(second->font());
  // Each label takes the extent of its text; the first stays in place.
  EXPECT_EQ(first->pos(), QPoint(20, 40));
  EXPECT_EQ(first->width(), m1.horizontalAdvance(QStringLiteral("Small")));
  EXPECT_EQ(second->x(), first->x() + first->width());
  EXPECT_EQ(second->y() + m2.ascent(), first->y() + m1.ascent());
  EXPECT_EQ(other->pos(), QPoint(28, 280));
  EXPECT_EQ(onBack->pos(), QPoint(12, 132));
}

TEST_F(LayoutDataApply, DataTextsOfAGroupChainAlongTheirPredecessorsText) {
  TgaRotateLabel* head = FixedText(QStringLiteral("Name: "), {"grpg", "lft10", "top10"});
  TgaRotateLabel* value = DataText("Name[DB]", {"grpg", "lft90", "top10"});
  TgaRotateLabel* foreign = DataText("Name[DB]", {"grpG", "lft90", "top20"});  // grp exact
  TgaRotateLabel* right = DataText("Name[DB]", {"grpg", "lft90", "top30", "aliRight", "wid20"});
  ASSERT_TRUE(vx::ApplyFieldValue(QStringLiteral("Anna"), QStringLiteral("Name"), &front, nullptr));
  EXPECT_EQ(value->x(), head->x() + TextWidth(*head));
  EXPECT_EQ(foreign->x(), 360);  // no predecessor in group "G"
  // A right-aligned label is placed from its predecessor (the value label, the
  // last one of the group before it): its right edge less the text width.
  EXPECT_EQ(right->Alignment(), vx::LabelAlignment::Right);
  EXPECT_EQ(right->x(), value->x() + value->width() - TextWidth(*value) - right->width());
}

TEST_F(LayoutDataApply, AutoFontSizeShrinksAndComesBack) {
  // A box of 25 units (100 pixels) and a text about twice as wide.
  TgaRotateLabel* label = DataText("Text[DB]", {"afs1", "wid25", "fsz5"});
  const int original = FontPixels(*label);
  QString wide = QStringLiteral("W");
  while (TextWidth(*label) < 200 && wide.size() < 100) {
    wide += u'W';
    label->SetCaption(wide);
  }
  ASSERT_TRUE(vx::ApplyFieldValue(wide, QStringLiteral("Text"), &front, nullptr));
  EXPECT_LE(TextWidth(*label), 100);
  EXPECT_NEAR(FontPixels(*label), original / 2.0, 2.0);
  EXPECT_EQ(label->Layout(), vx::LabelLayout::Center);
  EXPECT_EQ(GetIntValue(QStringLiteral("RealFontHeight"), vx::controlRecord(label), 0), -original);
  EXPECT_EQ(GetIntValue(QStringLiteral("LastTextLen"), vx::controlRecord(label), 0), wide.size());
  // A shorter text gets the stored height back first (and needs no shrinking).
  ASSERT_TRUE(vx::ApplyFieldValue(QStringLiteral("W"), QStringLiteral("Text"), &front, nullptr));
  EXPECT_EQ(FontPixels(*label), original);
  EXPECT_FALSE(HasKey(QStringLiteral("RealFontHeight"), vx::controlRecord(label)));
  // Word wrap switches the fitting off.
  TgaRotateLabel* wrapped = DataText("Text[DB]", {"afs1", "wwp1", "wid25", "fsz5"});
  ASSERT_TRUE(vx::ApplyFieldValue(wide, QStringLiteral("Text"), &front, nullptr));
  EXPECT_EQ(FontPixels(*wrapped), original);
}

TEST_F(LayoutDataApply, AutoFontSizeSkipsAZeroWideBox) {
  TgaRotateLabel* label = DataText("Text[DB]", {"afs1", "wid0", "fsz5"});
  const int original = FontPixels(*label);
  ASSERT_TRUE(
      vx::ApplyFieldValue(QStringLiteral("Some text"), QStringLiteral("Text"), &front, nullptr));
  EXPECT_EQ(label->Caption(), QStringLiteral("Some text"));
  EXPECT_EQ(FontPixels(*label), original);
  // Turned labels measure their height.
  TgaRotateLabel* turned = DataText("Text[DB]", {"afs1", "ang90", "wid5", "hei100"});
  const int before = FontPixels(*turned);
  ASSERT_TRUE(
      vx::ApplyFieldValue(QStringLiteral("Some text"), QStringLiteral("Text"), &front, nullptr));
  EXPECT_EQ(FontPixels(*turned), before);  // 400 pixels high: it fits
}

TEST_F(LayoutDataApply, LinesResizeTheLabelByItsAngle) {
  struct Case {
    const char* ang;
    bool vertical;
    bool movesBack;  // the first line stays where it was
  } cases[] = {{"0", false, false}, {"180", false, true}, {"90", true, false}, {"270", true, true}};
  for (const Case& c : cases) {
    vx::LayoutPanel panel;
    const QString ang = QStringLiteral("ang") + QString::fromLatin1(c.ang);
    auto* label = Add<TgaRotateLabel>(
        Record({"typdtx", "datText[DB]", "lft10", "top20", "wid50", "hei10", "fst0"}) + ang,
        &panel);
    ASSERT_TRUE(label);
    const int h = label->GetTxHeight();
    const QRect before = label->geometry();
    ASSERT_TRUE(vx::ApplyFieldValue(QStringLiteral("1\r\n2\r\n3\r\n"), QStringLiteral("Text"),
                                    &panel, nullptr));
    const QRect after = label->geometry();
    if (c.vertical) {
      EXPECT_EQ(after.width(), 3 * h) << c.ang;
      EXPECT_EQ(after.height(), before.height()) << c.ang;
      EXPECT_EQ(after.x(), c.movesBack ? 40 + h - 3 * h : before.x()) << c.ang;
    } else {
      EXPECT_EQ(after.height(), 3 * h) << c.ang;
      EXPECT_EQ(after.width(), before.width()) << c.ang;
      EXPECT_EQ(after.y(), c.movesBack ? 80 + h - 3 * h : before.y()) << c.ang;
    }
  }
}

// ---- Pictures ----

class LayoutDataPictures : public LayoutDataApply {
 protected:
  void SetUp() override {
    LayoutDataApply::SetUp();
    ASSERT_TRUE(dir.isValid());
  }

  QString Picture(const char* name, int w, int h) {
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(Qt::red);
    const QString path = dir.filePath(QString::fromLatin1(name));
    return image.save(path) ? path : QString();
  }

  // A data-bound picture in a box of 100 x 100 pixels at (40, 20).
  LayoutImage* BoundPicture(const char* pos = "", const char* ang = "") {
    return Add<LayoutImage>(
        Record({"typpho", "kndDB", "datPhoto[DB]", "lft10", "top5", "wid25", "hei25"}) +
        QStringLiteral("pos") + QString::fromLatin1(pos) + u'\t' + QStringLiteral("ang") +
        QString::fromLatin1(ang) + u'\t');
  }

  QTemporaryDir dir;
};

TEST_F(LayoutDataPictures, ApplyLoadsTheNamedFileAndFitsItInTheBox) {
  const QString wide = Picture("wide.png", 200, 100);
  const QString tall = Picture("tall.png", 50, 100);
  struct Case {
    const char* pos;
    QString file;
    QRect expected;
    const char* ang = "";
  } cases[] = {
      {"", wide, QRect(40, 20, 100, 50)},
      {"LowerRight", wide, QRect(40, 70, 100, 50)},
      {"center", wide, QRect(40, 45, 100, 50)},
      {"", tall, QRect(40, 20, 50, 100)},
      {"UpperRight", tall, QRect(90, 20, 50, 100)},
      {"CENTER", tall, QRect(65, 20, 50, 100)},
      {"LowerLeft", wide, QRect(40, 20, 50, 100), "270"},  // turned: relatively taller
      {"LowerLeft", tall, QRect(40, 70, 100, 50), "90"},
      {"", wide, QRect(40, 20, 100, 50), "180"},
  };
  for (const Case& c : cases) {
    LayoutImage* image = BoundPicture(c.pos, c.ang);
    vx::SetLayoutData(QStringLiteral("Photo"), c.file);
    ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
    EXPECT_EQ(image->geometry(), c.expected)
        << c.pos << " " << c.ang << " " << c.file.toStdString();
    EXPECT_FALSE(image->picture().isEmpty());
    EXPECT_EQ(RecordValue(image, "dsp"), c.file);
    EXPECT_TRUE(vx::controlRecord(image).endsWith(u'\t'));
    delete image;
  }
}

TEST_F(LayoutDataPictures, ApplyKeepsAnUnchangedPictureAndClearsAMissingOne) {
  const QString file = Picture("photo.bmp", 200, 100);
  LayoutImage* image = BoundPicture();
  vx::SetLayoutData(QStringLiteral("Photo"), file);
  ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
  EXPECT_EQ(image->geometry(), QRect(40, 20, 100, 50));
  image->setGeometry(1, 2, 3, 4);  // not placed again for the same file
  ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
  EXPECT_EQ(image->geometry(), QRect(1, 2, 3, 4));
  // A missing file clears the picture, is placed again and stored as empty.
  vx::SetLayoutData(QStringLiteral("Photo"), dir.filePath(QStringLiteral("none.png")));
  ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
  EXPECT_TRUE(image->picture().isEmpty());
  EXPECT_EQ(image->geometry(), QRect(40, 20, 100, 100));
  EXPECT_EQ(RecordValue(image, "dsp"), QString());
  // A name without extension is searched from the host folder with the
  // known extensions.
  vx::SetLayoutHostFolder(dir.path() + u'/');
  vx::SetLayoutData(QStringLiteral("Photo"), QStringLiteral("photo"));
  ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
  vx::SetLayoutHostFolder(QString());
  EXPECT_EQ(RecordValue(image, "dsp"), file);
  EXPECT_FALSE(image->picture().isEmpty());
}

TEST_F(LayoutDataPictures, FieldValuesLoadPhotosAndFitTheBoxToThem) {
  const QString wide = Picture("wide.png", 200, 100);
  const QString tall = Picture("tall.png", 50, 100);
  LayoutImage* image = BoundPicture();
  // ratio wid / hei = 1: a wide picture keeps the width, a tall one the height.
  ASSERT_TRUE(vx::ApplyFieldValue(wide, QStringLiteral("photo"), &front, nullptr));
  EXPECT_EQ(image->size(), QSize(100, 50));
  image->resize(100, 100);
  ASSERT_TRUE(vx::ApplyFieldValue(tall, QStringLiteral("photo"), &front, nullptr));
  EXPECT_EQ(image->size(), QSize(50, 100));
  EXPECT_FALSE(image->picture().isEmpty());
  // Not found is the empty path, which equals the empty dsp: nothing changes.
  const QString missing = dir.filePath(QStringLiteral("x.png"));
  ASSERT_TRUE(vx::ApplyFieldValue(missing, QStringLiteral("Photo"), &front, nullptr));
  EXPECT_FALSE(image->picture().isEmpty());
  // Once the apply pass stored a dsp, the same file is skipped and a missing
  // one clears the picture, leaving the box.
  vx::SetLayoutData(QStringLiteral("Photo"), wide);
  ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
  image->resize(7, 7);
  ASSERT_TRUE(vx::ApplyFieldValue(wide, QStringLiteral("Photo"), &front, nullptr));
  EXPECT_EQ(image->size(), QSize(7, 7));
  ASSERT_TRUE(vx::ApplyFieldValue(missing, QStringLiteral("Photo"), &front, nullptr));
  EXPECT_TRUE(image->picture().isEmpty());
  EXPECT_EQ(image->size(), QSize(7, 7));
}

TEST_F(LayoutDataPictures, ZeroSizesSkipTheFitting) {
  const QString wide = Picture("wide.png", 200, 100);
  // hei 0: no ratio for the box.
  auto* flat = Add<LayoutImage>(
      Record({"typpho", "kndDB", "datPhoto[DB]", "lft0", "top0", "wid25", "hei0"}));
  ASSERT_TRUE(vx::ApplyFieldValue(wide, QStringLiteral("Photo"), &front, nullptr));
  EXPECT_FALSE(flat->picture().isEmpty());
  EXPECT_EQ(flat->size(), QSize(100, 0));
  // A box without width or height: the picture is loaded, not fitted.
  vx::SetLayoutData(QStringLiteral("Photo"), wide);
  ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
  EXPECT_EQ(flat->geometry(), QRect(0, 0, 100, 0));
  EXPECT_FALSE(flat->picture().isEmpty());
}

// ---- Barcode pictures ----

class LayoutDataBarcodes : public LayoutDataApply {
 protected:
  // A barcode picture of 400 x 120 pixels.
  LayoutImage* Barcode(const char* dat, const char* btp, const char* chk,
                       std::initializer_list<const char*> more = {}) {
    QString record = Record({"typbam", "lft0", "top0", "wid100", "hei30"});
    record += QStringLiteral("dat") + QString::fromUtf8(dat) + u'\t';
    record += QStringLiteral("btp") + QString::fromUtf8(btp) + u'\t';
    record += QStringLiteral("chk") + QString::fromUtf8(chk) + u'\t';
    for (const char* field : more) record += QString::fromUtf8(field) + u'\t';
    return Add<LayoutImage>(record);
  }

  static QImage Drawn(const LayoutImage& image) { return image.picture().bitmap; }

  static QImage Expected(const QString& text, int code, QSize size = QSize(400, 120)) {
    return vx::RenderBarcodeBitmap(text, code, 0, size);
  }
};

TEST_F(LayoutDataBarcodes, ApplyDrawsTheValueWithCheckDigitAndPadding) {
  VX_REQUIRE_TOOL("zbarimg");
  vx::SetLayoutData(QStringLiteral("Nr"), QStringLiteral("12345"));
  vx::SetLayoutData(QStringLiteral("Code"), QStringLiteral("ab-1"));
  struct Case {
    const char* dat;
    const char* btp;
    const char* chk;
    const char* read;
  } cases[] = {
      {"Nr[DB]8", "code128", "1", "000123455"},  // the format pads, then Luhn
      {"Nr[DB]", "interleaved2of5", "2", "123457"},
      {"Nr[DB]4", "ean128", "0", "1234"},  // the format cuts, nothing to pad
      {"Code", "code39", "", "AB-1"},
      {"!!special:ft\"N\"!kd\"Nr\"!", "code128", "", "N12345"},
  };
  for (const auto& c : cases) {
    LayoutImage* image = Barcode(c.dat, c.btp, c.chk);
    ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
    const auto read = vxtest::ZbarDecode(Drawn(*image));
    ASSERT_TRUE(read) << c.dat;
    EXPECT_EQ(*read, QString::fromLatin1(c.read)) << c.dat;
    EXPECT_TRUE(image->isTransparent());
    delete image;
  }
}

TEST_F(LayoutDataBarcodes, FieldValuesDrawTheRawValueCutToTheBinding) {
  VX_REQUIRE_TOOL("zbarimg");
  LayoutImage* padded = Barcode("Nr[DB]8", "code128", "1");
  LayoutImage* cut = Barcode("Nr[DB]3", "code128", "3");
  ASSERT_TRUE(vx::ApplyFieldValue(QStringLiteral("12345"), QStringLiteral("nr"), &front, nullptr));
  // The length rule pads the value first, then the check digit follows.
  EXPECT_EQ(vxtest::ZbarDecode(Drawn(*padded)), QStringLiteral("000123455"));
  EXPECT_EQ(vxtest::ZbarDecode(Drawn(*cut)), QStringLiteral("1230"));  // 123, then its digit
  // An empty value gets no check digit, only the padding.
  ASSERT_TRUE(vx::ApplyFieldValue(QString(), QStringLiteral("Nr"), &front, nullptr));
  EXPECT_EQ(Drawn(*padded), Expected(QStringLiteral("00000000"), vx::kBarcodeCode128));
}

TEST_F(LayoutDataBarcodes, AnUnboundBarcodeDrawsItsFixedTextWhateverTheData) {
  VX_REQUIRE_TOOL("zbarimg");
  struct Case {
    const char* btp;
    const char* chk;
    const char* tdt;
    const char* fixedRead;
    const char* boundRead;
  } cases[] = {
      {"code39", "", "tdtHELLO", "HELLO", "1"},
      {"qrcode", "", "tdtHELLO", "HELLO", "1"},
      // A value like any other: its check digit follows.
      {"code128", "1", "tdt12345", "123455", "18"},
  };
  for (const auto& c : cases) {
    LayoutImage* fixed = Barcode("", c.btp, c.chk, {c.tdt});
    LayoutImage* bound = Barcode("X[DB]", c.btp, c.chk, {c.tdt});
    vx::SetLayoutData(QStringLiteral("X"), QStringLiteral("1"));
    ASSERT_TRUE(vx::RefreshLayoutData(&front, nullptr));
    EXPECT_EQ(vxtest::ZbarDecode(Drawn(*fixed)), QString::fromLatin1(c.fixedRead)) << c.btp;
    EXPECT_TRUE(fixed->isTransparent());
    EXPECT_EQ(vxtest::ZbarDecode(Drawn(*bound)), QString::fromLatin1(c.boundRead)) << c.btp;
    // Data without the barcode's name leaves the fixed text as well.
    vx::ClearLayoutData();
    vx::SetLayoutData(QStringLiteral("Other"), QStringLiteral("1"));
    ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
    EXPECT_EQ(vxtest::ZbarDecode(Drawn(*fixed)), QString::fromLatin1(c.fixedRead)) << c.btp;
    // No name reaches it, not even an empty one.
    ASSERT_TRUE(vx::ApplyFieldValue(QStringLiteral("1"), QString(), &front, nullptr));
    EXPECT_EQ(vxtest::ZbarDecode(Drawn(*fixed)), QString::fromLatin1(c.fixedRead)) << c.btp;
    delete fixed;
    delete bound;
  }
}

TEST_F(LayoutDataBarcodes, BarcodeFileDrawsNothingInApplyOnly) {
  LayoutImage* image = Barcode("Nr[DB]", "barcodefile", "");
  vx::SetLayoutData(QStringLiteral("Nr"), QStringLiteral("42"));
  ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
  EXPECT_EQ(Drawn(*image), Expected(QString(), vx::kBarcodeFile));  // white
  // The field pass does not know the name: Code 39, as every unknown one.
  ASSERT_TRUE(vx::ApplyFieldValue(QStringLiteral("42"), QStringLiteral("Nr"), &front, nullptr));
  EXPECT_EQ(Drawn(*image), Expected(QStringLiteral("42"), vx::kBarcodeCode39));
}

TEST_F(LayoutDataBarcodes, DataMatrixAndQrValues) {
  vx::ScopedModuleFolder module(vxtest::moduleDir());
  vx::SetLayoutData(QStringLiteral("Id"), QStringLiteral("1234567"));
  vx::SetLayoutData(QStringLiteral("Qr"), QStringLiteral("line 1\r\nline 2"));
  auto* matrix = Add<LayoutImage>(
      Record({"typbam", "datId[DB]", "btpDataMatrix", "lft0", "top0", "wid50", "hei50"}));
  auto* qr = Add<LayoutImage>(
      Record({"typbam", "datQr[DB]", "btpqrcode", "lft0", "top0", "wid50", "hei50"}));
  ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
  if (vxtest::HaveTool(QStringLiteral("dmtxread"))) {
    EXPECT_EQ(vxtest::DmtxDecode(Drawn(*matrix)), QStringLiteral("1234567"));
  }
  EXPECT_NE(Drawn(*matrix), Expected(QString(), vx::kBarcodeFile, QSize(200, 200)));
  if (vxtest::HaveTool(QStringLiteral("zbarimg"))) {
    EXPECT_EQ(vxtest::ZbarDecode(Drawn(*qr)), QStringLiteral("line 1\rline 2"));  // CR LF: CR
  }
  EXPECT_EQ(Drawn(*qr),
            Expected(QStringLiteral("line 1\u00FFline 2"), vx::kBarcodeQrCode, QSize(200, 200)));
}

TEST_F(LayoutDataBarcodes, ADataMatrixTextNoSymbolHoldsFailsItsRecordAndThePass) {
  vx::ScopedModuleFolder module(vxtest::moduleDir());
  const QString tooLong = QStringLiteral("a-").repeated(1000);
  const QImage white = Expected(QString(), vx::kBarcodeFile, QSize(200, 200));
  const QString record =
      Record({"typbam", "datId[DB]", "btpdatamatrix", "lft0", "top0", "wid50", "hei50"});
  // Built with it as its text: the record fails once the white bitmap is in place.
  EXPECT_THROW(vx::CreateLayoutObject(record + QStringLiteral("tdt") + tooLong, front),
               std::exception);
  const auto* failed = qobject_cast<LayoutImage*>(front.ownedControls().last());
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(Drawn(*failed), white);
  EXPECT_TRUE(vx::controlRecord(failed).isEmpty());
  // Given as its value: the drawing turns white and the pass ends there.
  auto* matrix = Add<LayoutImage>(record + QStringLiteral("tdt12"));
  TgaRotateLabel* after = FixedText(QStringLiteral("!!special:kd\"Id\"!"));
  vx::SetLayoutData(QStringLiteral("Id"), tooLong);
  EXPECT_FALSE(vx::ApplyLayoutData(&front, nullptr));
  EXPECT_EQ(Drawn(*matrix), white);
  EXPECT_EQ(after->Caption(), QStringLiteral("!!special:kd\"Id\"!"));
  EXPECT_FALSE(vx::ApplyFieldValue(tooLong, QStringLiteral("Id"), &front, nullptr));
  vx::SetLayoutData(QStringLiteral("Id"), QStringLiteral("A-A-A-A-A-A-A-A-A-A-A-A-A"));
  EXPECT_TRUE(vx::ApplyLayoutData(&front, nullptr));
  EXPECT_NE(Drawn(*matrix), white);
}

TEST_F(LayoutDataBarcodes, WithoutTheLibrariesNothingIsAdded) {
  // The test program's host folder has no "plugin" folder: Plessey values get
  // no check characters; a module folder without the DataMatrix library
  // leaves the bitmap white.
  QTemporaryDir empty;
  vx::ScopedModuleFolder module(empty.path() + u'/');
  LayoutImage* plessey = Barcode("Nr[DB]", "plessey", "1");
  LayoutImage* matrix = Barcode("Nr[DB]", "datamatrix", "");
  vx::SetLayoutData(QStringLiteral("Nr"), QStringLiteral("12AB"));
  ASSERT_TRUE(vx::ApplyLayoutData(&front, nullptr));
  EXPECT_EQ(Drawn(*plessey), Expected(QStringLiteral("12AB"), vx::kBarcodePlessey));
  EXPECT_EQ(Drawn(*matrix), Expected(QString(), vx::kBarcodeFile));
}

TEST_F(LayoutDataBarcodes, ABadAngleEndsThePassWithoutThrowing) {
  TgaRotateLabel* before = FixedText(QStringLiteral("!!special:kd\"Nr\"!"));
  // Such a record fails to build; a record copy changed later gets to the pass.
  LayoutImage* bad = Barcode("Nr[DB]", "code39", "");
  vx::setControlRecord(bad, vx::controlRecord(bad) + QStringLiteral("ang9O\t"));
  TgaRotateLabel* after = FixedText(QStringLiteral("!!special:kd\"Nr\"!"));
  auto* onBack = Add<TgaRotateLabel>(
      Record({"typftx", "dat!!special:kd\"Nr\"!", "lft0", "top0", "wid50", "hei10", "fst0"}),
      &back);
  vx::SetLayoutData(QStringLiteral("Nr"), QStringLiteral("42"));
  EXPECT_FALSE(vx::ApplyLayoutData(&front, &back));
  EXPECT_EQ(before->Caption(), QStringLiteral("42"));
  EXPECT_EQ(after->Caption(), QStringLiteral("!!special:kd\"Nr\"!"));
  EXPECT_EQ(onBack->Caption(), QStringLiteral("!!special:kd\"Nr\"!"));
  EXPECT_FALSE(vx::RefreshLayoutData(&front, &back));
  EXPECT_FALSE(vx::ApplyFieldValue(QStringLiteral("42"), QStringLiteral("Nr"), &front, nullptr));
  // Turned codes with an integer angle draw turned.
  QString record = vx::controlRecord(bad);
  vx::setControlRecord(bad,
                       vx::SetRecordValue(QStringLiteral("ang"), QStringLiteral("90"), record));
  EXPECT_TRUE(vx::ApplyLayoutData(&front, &back));
  EXPECT_EQ(Drawn(*bad),
            vx::RenderBarcodeBitmap(QStringLiteral("42"), vx::kBarcodeCode39, 90, QSize(400, 120)));
  EXPECT_EQ(after->Caption(), QStringLiteral("42"));
}

// ---- Values that could expand without end ----

TEST_F(LayoutDataApply, SelfGrowingValuesAndFormatsEnd) {
  vx::SetLayoutData(QStringLiteral("Loop"), QStringLiteral("<{Loop}{Loop}>"));
  vx::SetLayoutData(QStringLiteral("Fruit"), QStringLiteral("banana"));
  TgaRotateLabel* loop = FixedText(QStringLiteral("!!special:kd\"Loop\"!"));
  // A replacement that holds the searched text again.
  TgaRotateLabel* replace = FixedText(QStringLiteral("!!special:kd1,0&a,aa\"Fruit\"!"));
  // A replacement that never holds the searched text, yet brings it back
  // without end (ab -> bbaa on aab), on a barcode picture's format.
  vx::SetLayoutData(QStringLiteral("Rewrite"), QStringLiteral("aab"));
  auto* rewrite = Add<LayoutImage>(
      Record({"typbam", "datRewrite[DB]1,0&ab,bbaa", "lft0", "top0", "wid100", "hei30"}));
  TgaRotateLabel* data = DataText("Loop[DB]");
  ASSERT_TRUE(vx::RefreshLayoutData(&front, nullptr));
  EXPECT_FALSE(rewrite->picture().isEmpty());
  EXPECT_TRUE(loop->Caption().startsWith(QStringLiteral("<<")));
  EXPECT_EQ(replace->Caption(), QStringLiteral("baanaanaa"));
  EXPECT_EQ(data->Caption(), QStringLiteral("<{Loop}{Loop}>"));  // the raw value
}

}  // namespace
