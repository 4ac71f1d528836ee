// The demonstration card (LayoutDataDemo.vxb): built from its file, filled
// with data values, drawn, and its barcodes read back from the drawing.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>

#include "BarcodeReaders.h"
#include "fixtures/TestPaths.h"
#include "layout/Garotate.h"
#include "layout/LayoutBuilder.h"
#include "layout/LayoutData.h"
#include "layout/LayoutPanel.h"
#include "layout/LayoutReader.h"
#include "platform/Folders.h"
#include "util/lumutils.h"

using namespace vx;

namespace {

// Checks one layout end to end: for each test the fixture stores named data values, builds the
// panel from the layout file, refreshes it and paints it into an image. The tests then find
// controls by their exact dat text and compare either the label captions or the text an external
// barcode reader gets from a cropped part of that image. The order matters, because the refresh
// needs both the values and the built panel, and the image must be taken after the refresh. The
// layout is looked up beside this source file, so the source folder must be present at run time.
QString DemoFile() {
  return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("LayoutDataDemo.vxb"));
}

// The first owned control whose record has the given dat.
QWidget* ByDat(const vx::LayoutPanel& panel, const QString& dat) {
  for (QWidget* control : panel.ownedControls())
    if (vx::GetRecordValue(QStringLiteral("dat"), vx::controlRecord(control)) == dat)
      return control;
  return nullptr;
}

QString CaptionOf(const vx::LayoutPanel& panel, const QString& dat) {
  // qobject_cast passes null through, so a missing control and one of another type both end in the
  // marker text and fail the comparison instead of crashing.
  auto* label = qobject_cast<vx::TgaRotateLabel*>(ByDat(panel, dat));
  return label ? label->Caption() : QStringLiteral("<no label>");
}

// The drawing of the control's box, with a few pixels around it.
QImage Crop(const QImage& card, const vx::LayoutPanel& panel, const QString& dat) {
  // A missing control gives a null image, which callers can tell from a real crop with isNull().
  QWidget* control = ByDat(panel, dat);
  return control ? card.copy(control->geometry().adjusted(-4, -4, 4, 4)) : QImage();
}

class LayoutDataDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    vx::SetLayoutZoom(100);
    vx::ClearLayoutData();
    const char* entries[][2] = {{"Title", "Demo"},
                                {"Name", "Anna Andersson"},
                                {"Number", "42"},
                                {"Member", "yes"},
                                {"Url", "https://example.com/card?id=42"},
                                {"Hex", "12AB"}};
    for (const auto& e : entries)
      vx::SetLayoutData(QString::fromLatin1(e[0]), QString::fromLatin1(e[1]));
    vx::ShowLayout(DemoFile(), &front, nullptr, 100);
    // A fatal failure here skips the painting and the test body, but TearDown still clears the
    // shared data list.
    ASSERT_TRUE(vx::RefreshLayoutData(&front, nullptr));
    card = QImage(front.size(), QImage::Format_RGB888);
    // A new QImage holds uninitialised pixels, so it is filled before the panel is painted over
    // it.
    card.fill(Qt::white);
    front.render(&card);
  }
  void TearDown() override { vx::ClearLayoutData(); }

  // Declared before the panel, so it is constructed first and destroyed last.
  vx::ScopedModuleFolder module{vxtest::moduleDir()};
  vx::LayoutPanel front;
  QImage card;
};

TEST_F(LayoutDataDemo, TextsShowTheValues) {
  EXPECT_EQ(front.size(), QSize(600, 380));
  EXPECT_EQ(CaptionOf(front, QStringLiteral("!!special:ft\"Card \"!kd\"Title\"!")),
            QStringLiteral("Card Demo"));
  EXPECT_EQ(CaptionOf(front, QStringLiteral("Name[DB]")), QStringLiteral("Anna Andersson"));
  EXPECT_EQ(CaptionOf(front, QStringLiteral("Number[DB]6")), QStringLiteral("000042"));
  // The number is padded before the check digit is added: 42 becomes 000042, its Luhn sum is 4 + 4
  // = 8, the digit is 2, and the caption ends in 0000422.
  EXPECT_EQ(
      CaptionOf(front,
                QStringLiteral("!!special:ft\"Check: function_mod10(+=\"!kd6\"Number\"!ft\")\"!")),
      QStringLiteral("Check: 000042") + CheckDigitLuhn(QStringLiteral("000042")));
  // With the stored value the items join to function_if(yes=yes then Member else Guest), which
  // picks the first branch.
  EXPECT_EQ(CaptionOf(front, QStringLiteral("!!special:ft\"function_if(\"!kd\"Member\"!ft\"=yes "
                                            "then Member else Guest)\"!")),
            QStringLiteral("Member"));
  // The name follows its caption on the group's baseline.
  QWidget* caption = ByDat(front, QStringLiteral("Name: "));
  QWidget* name = ByDat(front, QStringLiteral("Name[DB]"));
  ASSERT_TRUE(caption && name);
  EXPECT_EQ(name->x(),
            caption->x() + caption->fontMetrics().horizontalAdvance(QStringLiteral("Name: ")));
}

TEST_F(LayoutDataDemo, LinearCodesReadBack) {
  VX_REQUIRE_TOOL("zbarimg");
  // Taken over the padded value, so the code reads back as nine characters, 000000422.
  const QString luhn = CheckDigitLuhn(QStringLiteral("00000042"));
  struct Case {
    QString dat, read;
  } cases[] = {
      {QStringLiteral("Number[DB]8"), QStringLiteral("00000042") + luhn},
      {QStringLiteral("!!special:ft\"ID-\"!kd\"Number\"!"), QStringLiteral("ID-42")},
      {QStringLiteral("Number[DB]5"),
       QStringLiteral("00042") + CheckDigitMod10(QStringLiteral("00042"), 2)},
      {QStringLiteral("123"), QStringLiteral("00001230")},  // the 2 of 5 control
  };
  for (const Case& c : cases) {
    const QImage code = Crop(card, front, c.dat);
    ASSERT_FALSE(code.isNull()) << c.dat.toStdString();
    EXPECT_EQ(vxtest::ZbarDecode(code), c.read) << c.dat.toStdString();
  }
}

TEST_F(LayoutDataDemo, MatrixCodesReadBack) {
  VX_REQUIRE_TOOL("zbarimg");
  VX_REQUIRE_TOOL("dmtxread");
  EXPECT_EQ(vxtest::ZbarDecode(Crop(card, front, QStringLiteral("Url[DB]"))),
            QStringLiteral("https://example.com/card?id=42"));
  // This dat has no length after the marker, so the value stays unpadded.
  EXPECT_EQ(vxtest::DmtxDecode(Crop(card, front, QStringLiteral("Number[DB]"))),
            QStringLiteral("42"));
}

}  // namespace
