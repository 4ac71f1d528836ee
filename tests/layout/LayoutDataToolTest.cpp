// vxlayout with a data list: the demonstration card drawn by the tool, whose
// host folder holds the Plessey library, so Plessey values get their check
// characters there.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "BarcodeReaders.h"
#include "fixtures/TestPaths.h"
#include "layout/Barcodes.h"
#include "layout/LayoutReader.h"
#include "layout/PlesseyLibrary.h"
#include "util/lumutils.h"

using namespace vx;

namespace {

QString DemoFile() {
  return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("LayoutDataDemo.vxb"));
}

// The box in pixels of the demonstration card's record with the given dat.
QRect BoxOf(const QString& dat) {
  QFile file(DemoFile());
  if (!file.open(QIODevice::ReadOnly)) return {};
  for (const QString& record : vx::DecodeRecordText(file.readAll())) {
    if (vx::GetRecordValue(QStringLiteral("dat"), record) != dat) continue;
    auto pixels = [&record](const char* key) {
      return vx::LayoutToPixels(vx::GetRecordValue(QString::fromLatin1(key), record));
    };
    return QRect(pixels("lft"), pixels("top"), pixels("wid"), pixels("hei"));
  }
  return {};
}

// The data list as written on a command line: "\t" between the entries.
const char kData[] =
    "Title=Demo\\tName=Anna Andersson\\tNumber=42\\tMember=yes\\t"
    "Url=https://example.com/card?id=42\\tHex=12AB";

TEST(LayoutDataTool, DrawsTheCardWithItsDataValues) {
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("card.png"));
  QProcess tool;
  tool.start(vxtest::moduleDir() + QStringLiteral("/vxlayout"),
             {DemoFile(), png, QString::fromLatin1(kData)});
  ASSERT_TRUE(tool.waitForFinished(60000));
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  const QImage card = QImage(png).convertToFormat(QImage::Format_RGB888);
  ASSERT_EQ(card.size(), QSize(600, 380));

  // Plessey: the value with the check characters of the library beside the tool.
  const vx::PlesseyLibrary library(vxtest::moduleDir() + QStringLiteral("/plugin/"));
  ASSERT_TRUE(library.loaded());
  const QString check = library.Check(QStringLiteral("12AB"));
  ASSERT_EQ(check.size(), 2);
  const QRect plessey = BoxOf(QStringLiteral("Hex[DB]"));
  ASSERT_FALSE(plessey.isEmpty());
  EXPECT_EQ(card.copy(plessey), vx::RenderBarcodeBitmap(QStringLiteral("12AB") + check,
                                                        vx::kBarcodePlessey, 0, plessey.size()));

  if (!vxtest::HaveTool(QStringLiteral("zbarimg"))) GTEST_SKIP() << "zbarimg is not installed";
  const QRect code128 = BoxOf(QStringLiteral("Number[DB]8"));
  EXPECT_EQ(vxtest::ZbarDecode(card.copy(code128.adjusted(-4, -4, 4, 4))),
            QStringLiteral("00000042") + CheckDigitLuhn(QStringLiteral("00000042")));
  const QRect qr = BoxOf(QStringLiteral("Url[DB]"));
  EXPECT_EQ(vxtest::ZbarDecode(card.copy(qr.adjusted(-4, -4, 4, 4))),
            QStringLiteral("https://example.com/card?id=42"));
}

}  // namespace
