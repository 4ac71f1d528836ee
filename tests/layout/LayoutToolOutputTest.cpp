// vxlayout's output: the format its extension names, PNG on standard output,
// names refused before anything is drawn, failed writes that leave what was
// there and say why, and the options.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "BarcodeReaders.h"
#include "fixtures/TestPaths.h"
#include "layout/LayoutTestSupport.h"

namespace {

// An exitCode of -1 means that the tool did not finish in time or did not end normally, which
// keeps it apart from the tool's own codes 0, 1 and 2.
struct ToolRun {
  int exitCode = -1;
  QByteArray out, err;
};

// A card of 60 x 20 units (240 x 80 pixels at zoom 100) with a Code 128 of
// 101 modules in a box 48 units wide.
class LayoutToolOutput : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running without its layout.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    layout = vxtest::writeFile(dir.filePath(QStringLiteral("card.vxb")),
                               "typcsz\twid60\thei20\r\n"
                               "typbam\tlft6\ttop4\twid48\thei12\tbtpcode128\ttdtHELLO!\r\n");
    ASSERT_FALSE(layout.isEmpty());
  }

  QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

  ToolRun run(const QStringList& args, QProcess* process = nullptr) const {
    QProcess own;
    QProcess& tool = process ? *process : own;
    tool.start(vxtest::moduleDir() + QStringLiteral("/vxlayout"), args);
    ToolRun result;
    if (!tool.waitForFinished(60000)) return result;
    result.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    result.out = tool.readAllStandardOutput();
    result.err = tool.readAllStandardError();
#ifdef _WIN32
    // The Windows C runtime ends each line of a text stream with CR LF; a
    // picture on standard output is binary and compared as it is.
    result.err.replace("\r\n", "\n");
    if (!result.out.startsWith("\x89PNG")) result.out.replace("\r\n", "\n");
#endif
    return result;
  }

  // A file that cannot be opened reads as empty, so checks need an expected content that is not.
  static QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // QDir::System adds pipes and other special files to the list. The names come sorted, so two
  // listings can be compared as text.
  QStringList entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
  }

  // Each test gets a new fixture and so a folder of its own, removed when the test ends.
  QTemporaryDir dir;
  QString layout;
};

TEST_F(LayoutToolOutput, TheExtensionNamesTheFormat) {
  // The first bytes prove that the content follows the extension and not just the name. JPG in
  // capitals must work as well.
  const struct {
    const char* name;
    QByteArray signature;
  } cases[] = {
      {"card.png", QByteArray("\x89PNG\r\n", 6)},
      {"card.JPG", QByteArray("\xFF\xD8\xFF", 3)},
      {"card.jpeg", QByteArray("\xFF\xD8\xFF", 3)},
      {"card.bmp", QByteArray("BM")},
  };
  for (const auto& c : cases) {
    const ToolRun result = run({layout, path(c.name)});
    ASSERT_EQ(result.exitCode, 0) << c.name << result.err.toStdString();
    EXPECT_EQ(result.out, path(c.name).toUtf8() + ": 240x80\n");
    EXPECT_TRUE(contents(path(c.name)).startsWith(c.signature)) << c.name;
    EXPECT_EQ(QImage(path(c.name)).size(), QSize(240, 80)) << c.name;
  }
  // "-": the same PNG on standard output, and nothing else there.
  const ToolRun piped = run({layout, QStringLiteral("-")});
  ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
  // Compares with the card.png written in the loop above, so this has to come after it, and two
  // runs must encode the same bytes.
  EXPECT_EQ(piped.out, contents(path("card.png")));
}

TEST_F(LayoutToolOutput, NamesThatCannotTakeThePictureAreRefused) {
  const QString before = entries().join(u' ');
  for (const char* name : {"card.gif", "card", "card.png.txt"}) {
    const ToolRun result = run({layout, path(name)});
    EXPECT_EQ(result.exitCode, 1) << name;
    EXPECT_EQ(result.err, "vxlayout: cannot write " + path(name).toUtf8() +
                              ": its extension names no picture format (.png, .jpg, .bmp)\n");
  }
  const ToolRun folder = run({layout, dir.path()});
  EXPECT_EQ(folder.exitCode, 1);
  EXPECT_EQ(folder.err, "vxlayout: cannot open " + dir.path().toUtf8() + ": is a folder\n");
  const ToolRun missing = run({layout, path("missing/card.png")});
  EXPECT_EQ(missing.exitCode, 1);
#ifdef _WIN32
  // The reason in the system's own words.
  EXPECT_TRUE(
      missing.err.startsWith("vxlayout: cannot open " + path("missing/card.png").toUtf8() + ": ") &&
      missing.err.endsWith("\n") && !missing.err.contains("no picture format"))
      << missing.err.toStdString();
#else
  EXPECT_EQ(missing.err, "vxlayout: cannot open " + path("missing/card.png").toUtf8() +
                             ": no such file or directory\n");
#endif
  EXPECT_EQ(entries().join(u' '), before);
}

// 30,000 records would be as many sibling widgets, which Qt paints one stack
// frame each (the tool died of it): the layout is refused with the reason.
TEST_F(LayoutToolOutput, ALayoutOfTooManyRecordsIsRefusedWithTheReason) {
  QByteArray records = "typcsz\twid60\thei20";
  for (int i = 0; i < 30000; ++i) records += "\r\ntypshp\twid9\thei9";
  const QString big = vxtest::writeFile(path("big.vxb"), records);
  ASSERT_FALSE(big.isEmpty());
  const ToolRun result = run({big, path("big.png")});
  EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
  EXPECT_EQ(result.err,
            "vxlayout: " + big.toUtf8() + ": layout holds 30001 records, more than 2000\n");
  EXPECT_FALSE(QFile::exists(path("big.png")));
}

#ifndef _WIN32
// Linux only: a file size limit, /dev/full and named pipes have no Windows
// counterpart a test could set up.
TEST_F(LayoutToolOutput, AWriteCutShortKeepsTheOldPictureAndSaysWhy) {
  // A file size limit cuts the picture short as a full disk does.
  const QString old = vxtest::writeFile(path("card.png"), "the old picture");
  const QString before = entries().join(u' ');
  QProcess limited;
  limited.setChildProcessModifier([] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{256, 256};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  const ToolRun cut = run({layout, old}, &limited);
  EXPECT_EQ(cut.exitCode, 1);
  EXPECT_EQ(cut.err, "vxlayout: cannot write " + old.toUtf8() + ": file too large\n");
  EXPECT_EQ(contents(old), "the old picture");
  EXPECT_EQ(entries().join(u' '), before);  // no temporary file left

  QProcess full;
  full.setStandardOutputFile(QStringLiteral("/dev/full"));
  const ToolRun piped = run({layout, QStringLiteral("-")}, &full);
  EXPECT_EQ(piped.exitCode, 1);
  EXPECT_EQ(piped.err, "vxlayout: cannot write to standard output: no space left on device\n");
}

// A named pipe is written to, not replaced by a file.
TEST_F(LayoutToolOutput, APipeGetsThePictureAndStaysAPipe) {
  const QString pipe = path("pipe.png");
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const int reader = open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  QProcess tool;
  tool.start(vxtest::moduleDir() + QStringLiteral("/vxlayout"), {layout, pipe});
  QByteArray received;
  char chunk[65536];
  for (bool finished = false;;) {
    const ssize_t n = read(reader, chunk, sizeof chunk);
    if (n > 0) {
      received.append(chunk, n);
    } else if (finished) {
      break;
    } else {
      finished = tool.waitForFinished(10);
    }
  }
  close(reader);
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  EXPECT_TRUE(received.startsWith("\x89PNG"));
  EXPECT_EQ(QImage::fromData(received).size(), QSize(240, 80));
  struct stat info {};
  ASSERT_EQ(lstat(QFile::encodeName(pipe).constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}
#endif

TEST_F(LayoutToolOutput, HelpVersionAndWrongArguments) {
  const ToolRun help = run({QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.contains("--zoom <PERCENT>")) << help.out.toStdString();
  EXPECT_TRUE(help.out.contains("FILE OUT [DATA]"));
  EXPECT_TRUE(help.err.isEmpty());
  const ToolRun version = run({QStringLiteral("--version")});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^vxlayout \\d+\\.\\d+\\n$"))
                  .match(QString::fromUtf8(version.out))
                  .hasMatch())
      << version.out.toStdString();

  const QString out = path("card.png");
  // Too few and too many arguments, zooms just outside the range of 1 to 1000, a zoom that is no
  // number, and an unknown option.
  const QList<QStringList> wrong = {
      {},
      {layout},
      {layout, out, QStringLiteral("A=1"), QStringLiteral("extra")},
      {QStringLiteral("--zoom"), QStringLiteral("0"), layout, out},
      {QStringLiteral("--zoom"), QStringLiteral("1001"), layout, out},
      {QStringLiteral("--zoom=abc"), layout, out},
      {QStringLiteral("--bogus"), layout, out},
  };
  for (const QStringList& args : wrong) {
    const ToolRun result = run(args);
    // Wrong arguments give 2, while a picture that cannot be written gives 1.
    EXPECT_EQ(result.exitCode, 2) << args.join(u' ').toStdString();
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_FALSE(result.err.isEmpty());
  }
  EXPECT_FALSE(QFile::exists(out));
}

TEST_F(LayoutToolOutput, ZoomDrawsAtThePanelsScale) {
  // At 300 the code's modules are 4.7 pixels wide: readable.
  const ToolRun result =
      run({QStringLiteral("--zoom"), QStringLiteral("300"), layout, path("print.png")});
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  const QImage print(path("print.png"));
  // 60 units * 4 pixels * 3 = 720, and 20 * 4 * 3 = 240. The size comes first because it can be
  // checked without zbarimg.
  EXPECT_EQ(print.size(), QSize(720, 240));
  VX_REQUIRE_TOOL("zbarimg");
  EXPECT_EQ(vxtest::ZbarDecode(print), QStringLiteral("HELLO!"));
}

}  // namespace
