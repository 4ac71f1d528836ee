// The run-time DataMatrix and Plessey libraries: found where they belong,
// loaded by absolute path, and the fallbacks when they are missing or broken.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#include "BarcodeReaders.h"
#include "fixtures/TestPaths.h"
#include "layout/Barcodes.h"
#include "layout/LayoutTestSupport.h"
#include "layout/LinearBarcodes.h"
#include "layout/PlesseyLibrary.h"
#include "platform/Environment.h"
#include "platform/Folders.h"

namespace {

QImage White(int w, int h) {
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(Qt::white);
  return image;
}

int DrawMatrix(const QString& text, QImage& image) {
  QPainter dc(&image);
  return vx::DrawDataMatrix(text, dc, image.width(), image.height());
}

// The length of the dark run down the symbol's solid left edge (module 1).
int LeftEdgeLength(const QImage& image, int module) {
  const vxtest::Runs runs = vxtest::RunsAlong(image, true, module + module / 2);
  for (const auto& r : runs)
    if (r.first) return r.second;
  return 0;
}

TEST(BarcodeDataMatrix, SymbolSizeFollowsTheCapacityTable) {
  struct Case {
    QString text;
    int size;
  } cases[] = {
      {QStringLiteral("123456"), 10},
      {QStringLiteral("1234567"), 12},
      {QStringLiteral("ABC"), 10},
      {QStringLiteral("ABCD"), 12},
      {QStringLiteral("abc-1"), 12},
      {QStringLiteral("Ab"), 12},  // mixed case: bytes
      {QString(3116, u'7'), 144},
      {QString(3117, u'7'), 0},
      {QString(1556, u'x').append(u'X'), 0},
      {QStringLiteral("åäö"), 12},   // 3 Latin-1 bytes
      {QStringLiteral("日本"), 14},  // 6 UTF-8 bytes
  };
  for (const Case& c : cases)
    EXPECT_EQ(vx::DataMatrixSymbolSize(c.text), c.size) << c.text.left(20).toStdString();
}

// The smallest square ECC 200 symbol zint makes of an ASCII text.
int ZintSquareSize(const QByteArray& text) {
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
  s->symbology = BARCODE_DATAMATRIX;
  s->option_3 = DM_SQUARE;
  if (ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(text.constData()),
                      int(text.size())) >= ZINT_ERROR)
    return 0;
  return s->rows;
}

TEST(BarcodeDataMatrix, TextsThePickedSizeCannotHoldTakeTheNextSizeThatDoes) {
  VX_REQUIRE_TOOL("dmtxread");
  vx::ScopedModuleFolder folder(vxtest::moduleDir());
  // Single-case texts with punctuation: the C40 column picks a size too small.
  for (const char* text :
       {"https://example.com/x", "WWW.EXAMPLE.COM", "A-A-A-A-A-A-A-A-A-A-A-A-A"}) {
    const int size = ZintSquareSize(text);
    ASSERT_GT(size, vx::DataMatrixSymbolSize(QString::fromLatin1(text))) << text;
    QImage image = White(300, 300);
    QPainter dc(&image);
    ASSERT_EQ(vx::PaintDataMatrix(QString::fromLatin1(text), dc, 300, 300),
              vx::DataMatrixOutcome::Drawn)
        << text;
    dc.end();
    const int module = 300 / (size + 2);
    EXPECT_EQ(LeftEdgeLength(image, module), size * module) << text;  // the smallest that holds
    EXPECT_EQ(vxtest::DmtxDecode(image), QString::fromLatin1(text));
  }
}

TEST(BarcodeDataMatrix, TextsBeyondLatin1AreUtf8UnderTheirEci) {
  VX_REQUIRE_TOOL("dmtxread");
  vx::ScopedModuleFolder folder(vxtest::moduleDir());
  // dmtxread writes an ECI as its number in one byte ahead of the text it
  // announces: 26 is UTF-8. Latin-1 texts need none.
  const QByteArray utf8Eci("\x1A");
  const struct {
    QString text;
    QByteArray read;
  } cases[] = {
      {QStringLiteral("日本"), utf8Eci + QStringLiteral("日本").toUtf8()},
      {QStringLiteral("Grüße aus 日本, 2024"),
       utf8Eci + QStringLiteral("Grüße aus 日本, 2024").toUtf8()},
      {QStringLiteral("Grüße"), QStringLiteral("Grüße").toLatin1()},
  };
  for (const auto& c : cases) {
    QImage image = White(300, 300);
    ASSERT_EQ(DrawMatrix(c.text, image), 0) << c.text.toStdString();
    const auto decoded = vxtest::DecodeBytesWith(QStringLiteral("dmtxread"), {"-N1"}, image);
    ASSERT_TRUE(decoded) << c.text.toStdString();
    EXPECT_EQ(*decoded, c.read) << c.text.toStdString();
  }
}

TEST(BarcodeDataMatrix, ATextNoSymbolHoldsIsRefused) {
  vx::ScopedModuleFolder folder(vxtest::moduleDir());
  // Within the Text column of 144 x 144, yet 2000 codewords in every mode.
  const QString punctuated = QStringLiteral("a-").repeated(1000);
  for (const QString& text : {punctuated, QString(3117, u'7')}) {
    QImage image = White(300, 300);
    QPainter dc(&image);
    EXPECT_EQ(vx::PaintDataMatrix(text, dc, 300, 300), vx::DataMatrixOutcome::NoSymbolHoldsText);
    dc.end();
    EXPECT_EQ(image, White(300, 300));
    bool refused = false;
    EXPECT_EQ(vx::RenderBarcodeBitmap(text, vx::kBarcodeDataMatrix, 0, QSize(300, 300), &refused),
              White(300, 300));
    EXPECT_TRUE(refused);
  }
  // A box too small for the symbol is no refusal of the text.
  QImage small = White(20, 20);
  QPainter dc(&small);
  EXPECT_EQ(vx::PaintDataMatrix(QStringLiteral("A-A-A-A-A-A-A-A-A-A-A-A-A"), dc, 20, 20),
            vx::DataMatrixOutcome::NotDrawn);
}

TEST(BarcodeDataMatrix, DrawsTheChosenSymbolFromTheModuleFolder) {
  vx::ScopedModuleFolder folder(vxtest::moduleDir());
  // 120 pixels for 10 + 2 modules: 10 pixels each; for 12 + 2: 8 pixels.
  QImage six = White(120, 120);
  ASSERT_EQ(DrawMatrix(QStringLiteral("123456"), six), 0);
  EXPECT_EQ(LeftEdgeLength(six, 10), 100);
  QImage seven = White(120, 120);
  ASSERT_EQ(DrawMatrix(QStringLiteral("1234567"), seven), 0);
  EXPECT_EQ(LeftEdgeLength(seven, 8), 96);
}

TEST(BarcodeDataMatrix, DmtxreadReadsTheSymbolsBack) {
  VX_REQUIRE_TOOL("dmtxread");
  vx::ScopedModuleFolder folder(vxtest::moduleDir());
  for (const QString& text : {QStringLiteral("1234567"), QStringLiteral("HELLO WORLD"),
                              QStringLiteral("Mixed Case text, 42!")}) {
    QImage image = White(200, 200);
    ASSERT_EQ(DrawMatrix(text, image), 0) << text.toStdString();
    const auto decoded = vxtest::DmtxDecode(image);
    ASSERT_TRUE(decoded) << text.toStdString();
    EXPECT_EQ(*decoded, text);
  }
}

TEST(BarcodeDataMatrix, NothingIsDrawnWithoutTextLibraryOrEntry) {
  QTemporaryDir empty;
  {
    vx::ScopedModuleFolder folder(vxtest::moduleDir());
    QImage image = White(60, 60);
    EXPECT_EQ(DrawMatrix(QStringLiteral("   "), image), -1);
    EXPECT_EQ(DrawMatrix(QString(3200, u'1'), image), -1);  // beyond 144 x 144
    EXPECT_EQ(image, White(60, 60));
  }
  {
    vx::ScopedModuleFolder folder(empty.path() + u'/');
    QImage image = White(60, 60);
    EXPECT_EQ(DrawMatrix(QStringLiteral("123"), image), -1);
    EXPECT_EQ(image, White(60, 60));
  }
  // A library without the entry, and a file that is no library at all.
  QTemporaryDir noEntry;
  ASSERT_TRUE(
      QFile::copy(vxtest::moduleDir() + QStringLiteral("/plugin/Plessey_redist/Dlsbarun.dll"),
                  noEntry.filePath(QStringLiteral("iec16022.dll"))));
  QTemporaryDir noLibrary;
  QFile junk(noLibrary.filePath(QStringLiteral("iec16022.dll")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a library");
  junk.close();
  for (const QString& dir : {noEntry.path(), noLibrary.path()}) {
    vx::ScopedModuleFolder folder(dir + u'/');
    QImage image = White(60, 60);
    EXPECT_EQ(DrawMatrix(QStringLiteral("123"), image), -1);
    EXPECT_EQ(image, White(60, 60));
  }
}

// A copy of vxlayout in a folder of its own: that folder is its module and
// host folder, so the later folders of the search are those of the copy.
class DataMatrixSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::copy(vxtest::moduleDir() + u'/' + vxtest::programName("vxlayout"), tool()));
#ifdef _WIN32
    // A Windows program finds Qt's platform plug-ins beside itself.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("platforms"))));
    ASSERT_TRUE(QFile::copy(vxtest::moduleDir() + QStringLiteral("/platforms/qoffscreen.dll"),
                            dir.filePath(QStringLiteral("platforms/qoffscreen.dll"))));
#endif
    QFile layout(dir.filePath(QStringLiteral("card.vxb")));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write(
        "typcsz\twid30\thei30\r\n"
        "typbam\tlft0\ttop0\twid30\thei30\tbtpdatamatrix\ttdt123456\r\n");
  }
  QString tool() const { return dir.filePath(vxtest::programName("vxlayout")); }
  // Puts the real library, or one without the entry, at folder/iec16022.dll.
  void place(const QString& folder, bool real) {
    QDir().mkpath(dir.filePath(folder));
    const QString source = real ? QStringLiteral("/iec16022.dll")
                                : QStringLiteral("/plugin/Plessey_redist/Dlsbarun.dll");
    ASSERT_TRUE(QFile::copy(vxtest::moduleDir() + source,
                            dir.filePath(folder + QStringLiteral("/iec16022.dll"))));
  }
  QImage render() {
    QProcess run;
    run.start(tool(), {dir.filePath(QStringLiteral("card.vxb")), dir.filePath("card.png")});
    if (!run.waitForFinished(60000) || run.exitCode() != 0) return {};
    return QImage(dir.filePath("card.png")).convertToFormat(QImage::Format_RGB888);
  }
  QTemporaryDir dir;
};

TEST_F(DataMatrixSearch, HostFolderComesBeforeItsPluginFolder) {
  const QImage blank = White(120, 120);
  EXPECT_EQ(render(), blank);  // no library anywhere: the white box stays

  place(QStringLiteral("Plugin"), true);
  QImage symbol;
  {
    vx::ScopedModuleFolder folder(vxtest::moduleDir());
    symbol = White(120, 120);
    ASSERT_EQ(DrawMatrix(QStringLiteral("123456"), symbol), 0);
  }
  EXPECT_EQ(render(), symbol);

  // A library of the host folder is taken first, even one without the entry.
  place(QStringLiteral("."), false);
  EXPECT_EQ(render(), blank);
}

// The later folders hold system libraries that a test must not write to, so
// there the order is read from the file probes of the copy, traced.
TEST_F(DataMatrixSearch, SystemAndWindowsFoldersComeLastInOrder) {
  VX_REQUIRE_TOOL("strace");
  const QString trace = dir.filePath(QStringLiteral("trace"));
  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
  run.setProcessEnvironment(environment);
  run.start(QStringLiteral("strace"),
            {QStringLiteral("-f"), QStringLiteral("-e"), QStringLiteral("trace=%file"),
             QStringLiteral("-o"), trace, tool(), dir.filePath(QStringLiteral("card.vxb")),
             dir.filePath(QStringLiteral("card.png"))});
  ASSERT_TRUE(run.waitForFinished(60000));
  QFile file(trace);
  if (!file.open(QIODevice::ReadOnly) || !file.readAll().contains("card.vxb"))
    GTEST_SKIP() << "strace cannot trace here";
  file.seek(0);
  QStringList probed;
  const QRegularExpression probe(QStringLiteral("\"([^\"]*/iec16022\\.dll)\""));
  while (!file.atEnd()) {
    const QRegularExpressionMatch match = probe.match(QString::fromUtf8(file.readLine()));
    if (match.hasMatch()) probed.append(match.captured(1));
  }
  const QString host = QDir(dir.path()).absolutePath() + u'/';
  const QString name = QStringLiteral("iec16022.dll");
  // The module folder of the copy is its host folder: probed twice.
  EXPECT_EQ(probed, QStringList({host + name, host + name, host + QStringLiteral("Plugin/") + name,
                                 vx::systemFolder() + name, vx::windowsFolder() + name}));
}

TEST(BarcodeDataMatrix, TooSmallBoxDrawsNothing) {
  vx::ScopedModuleFolder folder(vxtest::moduleDir());
  QImage image = White(11, 11);  // 12 modules with the quiet zone do not fit
  EXPECT_EQ(DrawMatrix(QStringLiteral("1"), image), -1);
  EXPECT_EQ(image, White(11, 11));
}

QString PlesseyFolder() { return vxtest::moduleDir() + QStringLiteral("/plugin/"); }

// The bits of the Plessey bars: wide 1, narrow 0.
std::vector<int> LayoutBits(const vx::LinearCode& code, size_t count) {
  std::vector<int> bits;
  for (const auto& e : code.elements)
    if (e.bar && bits.size() < count) bits.push_back(e.width > 2 ? 1 : 0);
  return bits;
}

std::vector<int> ZintBits(const QByteArray& text, size_t count) {
  std::vector<int> bits;
  const auto runs = vxtest::ZintRuns(BARCODE_PLESSEY, text);
  if (!runs) return bits;
  for (const auto& r : *runs)
    if (r.first && bits.size() < count) bits.push_back(r.second > 1 ? 1 : 0);
  return bits;
}

TEST(BarcodePlessey, CheckCharactersAreTheStandardCrc) {
  const vx::PlesseyLibrary library(PlesseyFolder());
  ASSERT_TRUE(library.loaded());
  for (const char* text : {"1", "1234", "0123456789ABCDEF", "c0ffee"}) {
    const QString check = library.Check(QString::fromLatin1(text));
    ASSERT_EQ(check.size(), 2) << text;
    // Start, data and check bits as drawn agree with zint's Plessey.
    const size_t count = 4 * (std::strlen(text) + 1) + 8;
    const vx::LinearCode drawn = vx::PlesseyLayout(QString::fromLatin1(text) + check);
    EXPECT_EQ(LayoutBits(drawn, count), ZintBits(QByteArray(text).toUpper(), count)) << text;
  }
  EXPECT_EQ(library.Check(QStringLiteral("12G")), QString());
  EXPECT_EQ(library.Check(QString()), QString());
  EXPECT_EQ(library.Check(QString(300, u'1')).size(), 2);  // cut to 255 characters
}

TEST(BarcodePlessey, FolderGoesInFrontOfTheWholePath) {
  const QString old = vx::pathVariable();
  const QString longPath = QString(300, u'x');
  vx::setPathVariable(longPath);
  {
    const vx::PlesseyLibrary library(PlesseyFolder());
    EXPECT_TRUE(library.loaded());
  }
  const QString folder = QDir::toNativeSeparators(QDir(PlesseyFolder()).absolutePath());
  EXPECT_EQ(vx::pathVariable(), folder + vx::pathListSeparator() + longPath);
  vx::setPathVariable(old);
}

TEST(BarcodePlessey, MissingLibraryOrRedistributableGivesNoCheckCharacters) {
  QTemporaryDir empty;
  EXPECT_FALSE(vx::PlesseyLibrary(empty.path()).loaded());
  EXPECT_EQ(vx::PlesseyLibrary(empty.path()).Check(QStringLiteral("12")), QString());
  // The library without "Plessey_redist/Dlsbarun.dll" beside it is not used.
  QTemporaryDir alone;
  ASSERT_TRUE(QFile::copy(PlesseyFolder() + QStringLiteral("vxPlessey.dll"),
                          alone.filePath(QStringLiteral("vxPlessey.dll"))));
  EXPECT_FALSE(vx::PlesseyLibrary(alone.path()).loaded());
  // The host folder of the test program has no plugin folder.
  EXPECT_EQ(vx::PlesseyCheck(QStringLiteral("12")), QString());
}

}  // namespace
