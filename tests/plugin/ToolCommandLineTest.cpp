// The command lines of vxhost and vxlayout: the same options and forms, one
// wording for a wrong command line (what was wrong, then the usage line),
// arguments that are not UTF-8 refused, "-" read from standard input, and
// vxhost's exit status telling a call that answered non-zero (1) from a
// plug-in that could not be used (3).
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "HostProcess.h"
#include "HostRun.h"
#include "fixtures/TestPaths.h"
#include "gtest/gtest.h"

namespace {

using vxtest::HostRun;
using vxtest::runHost;

const QString kHostUsage =
    "usage: vxhost [OPTION ...] [--] COMMAND TEXT [COMMAND TEXT ...]\n"
    "       vxhost --help | --version\n"
    "(vxhost --help tells more)\n";
const QString kLayoutUsage =
    "usage: vxlayout [OPTION ...] [--] FILE OUT [DATA]\n(vxlayout --help tells more)\n";

QString layoutTool() { return vxtest::moduleDir() + "/vxlayout"; }
const QString kDemo = QStringLiteral(VX_SOURCE_DIR "/tests/layout/LayoutDataDemo.vxb");

// A tool run through the shell, for bytes a QString cannot carry and for
// standard input.
HostRun runShell(const QString& script, const QStringList& args = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  vxtest::SuppressLibraryLeaks(env);
  QProcess shell;
  shell.setProcessEnvironment(env);
  shell.start("/bin/sh", QStringList{"-c", script, "sh"} + args);
  EXPECT_TRUE(shell.waitForFinished(60000)) << script.toStdString();
  return {shell.exitCode(), QString::fromUtf8(shell.readAllStandardOutput()),
          QString::fromUtf8(shell.readAllStandardError())};
}

TEST(ToolCommandLine, WrongCommandLinesSayWhatWasWrongThenTheUsage) {
  const struct {
    QString program;
    QStringList args;
    QString what;
  } cases[] = {
      {VX_HOST_PROGRAM, {}, "no COMMAND TEXT pair"},
      {VX_HOST_PROGRAM, {"99"}, "COMMAND 99 has no TEXT"},
      {VX_HOST_PROGRAM, {"abc", "x"}, "not a command number: abc"},
      {VX_HOST_PROGRAM, {"--later", "99", "x"}, "Unknown option 'later'."},
      {VX_HOST_PROGRAM, {"-x", "99", "x"}, "Unknown option 'x'."},
      {VX_HOST_PROGRAM, {"--plugin"}, "Missing value after '--plugin'."},
      {VX_HOST_PROGRAM,
       {"--timeout=0", "99", "x"},
       "--timeout needs a positive number of seconds: 0"},
      {VX_HOST_PROGRAM, {"-v", "--quiet", "99", "x"}, "--verbose and --quiet exclude each other"},
      {VX_HOST_PROGRAM,
       {"99", "-", "7", "-"},
       "only one TEXT can be read from standard input (\"-\")"},
      {layoutTool(), {}, "FILE and OUT are needed"},
      {layoutTool(), {"--bogus", kDemo, "a.png"}, "Unknown option 'bogus'."},
      {layoutTool(),
       {"--zoom=0", kDemo, "a.png"},
       "--zoom takes a percentage from 1 to 1000, not 0"},
      {layoutTool(), {kDemo, "a.png", "A=1", "x"}, "more than FILE, OUT and DATA: x"},
  };
  for (const auto& c : cases) {
    const HostRun r = runHost(c.args, c.program);
    const bool host = c.program == VX_HOST_PROGRAM;
    const QString expected =
        (host ? "vxhost: " : "vxlayout: ") + c.what + "\n" + (host ? kHostUsage : kLayoutUsage);
    EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
    EXPECT_EQ(r.err.toStdString(), expected.toStdString());
    EXPECT_TRUE(r.out.isEmpty());
  }
}

// A byte that is not UTF-8 would have been replaced and the file written under
// another name: such an argument is refused, and nothing is written.
TEST(ToolCommandLine, ArgumentsThatAreNotUtf8AreRefused) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const HostRun host = runShell(R"(exec "$1" 1 "File=$2/p$(printf '\377').jpg\tAuto=1")",
                                {VX_HOST_PROGRAM, dir.path()});
  EXPECT_EQ(host.exitCode, 2);
  EXPECT_TRUE(host.err.startsWith("vxhost: argument 2 is not valid UTF-8: File="))
      << host.err.toStdString();
  EXPECT_TRUE(host.err.endsWith(kHostUsage));
  const HostRun layout =
      runShell(R"(exec "$1" "$3" "$2/c$(printf '\351').png")", {layoutTool(), dir.path(), kDemo});
  EXPECT_EQ(layout.exitCode, 2);
  EXPECT_TRUE(layout.err.startsWith("vxlayout: argument 2 is not valid UTF-8: "))
      << layout.err.toStdString();
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(ToolCommandLine, OptionFormsVerboseQuietAndLog) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString log = dir.filePath("vxhost.log");
  const QString missing = "File=" + dir.filePath("missing/p.jpg") + "\\tAuto=1";
  const struct {
    QStringList args;
    int exitCode;
    QString out;
    QString errHas;
  } cases[] = {
      {{"--", "99", "-x"}, 0, "0\t-x hopp\n", ""},
      {{"--plugin=" VX_PLUGIN_MODULE, "99", "x"}, 0, "0\tx hopp\n", ""},
      {{"--timeout=5", "--json", "99", "x"},
       0,
       "{\"command\":99,\"result\":0,\"text\":\"x hopp\",\"values\":{}}\n",
       ""},
      {{"-v", "99", "x"},
       0,
       "0\tx hopp\n",
       "vxhost: loaded " VX_PLUGIN_MODULE "\nvxhost: call 99 x\n"},
      {{"--verbose", "98", ""}, 0, "", "vxhost: command 98 answered 0 after "},
      {{"--quiet", "99", "x"}, 0, "", ""},
      {{"--quiet", "1", missing}, 1, "", ""},
      {{"--log", log, "99", "x", "1", missing}, 1, "", ""},
  };
  for (const auto& c : cases) {
    const HostRun r = runHost(c.args);
    const std::string call = c.args.join(' ').toStdString();
    const bool quiet = c.args.first() == "--quiet";
    EXPECT_EQ(r.exitCode, c.exitCode) << call << r.err.toStdString();
    if (!c.out.isEmpty() || quiet) {
      EXPECT_EQ(r.out, c.out) << call;
    }
    EXPECT_TRUE(r.err.contains(c.errHas)) << call << r.err.toStdString();
    if (quiet) {
      EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
  }
  // The log has every message, the notes of --verbose too, with the time.
  QFile file(log);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
  const QRegularExpression stamp("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d vxhost: ");
  for (const QString& line : lines) EXPECT_TRUE(stamp.match(line).hasMatch()) << line.toStdString();
  EXPECT_TRUE(lines[1].endsWith("call 99 x"));
  EXPECT_TRUE(lines[4].endsWith("command 1 answered -1 after ") ||
              lines[4].contains("command 1 answered -1"));
  // A log that cannot be opened is a wrong command line.
  const HostRun bad = runHost({"--log", dir.filePath("missing/log.txt"), "99", "x"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_TRUE(bad.err.startsWith("vxhost: cannot open the log ")) << bad.err.toStdString();
}

// "-" takes the text from standard input as it is: TABs and line breaks
// stay, escapes are not read, one final line break goes.
TEST(ToolCommandLine, DashReadsTheTextFromStandardInput) {
  const HostRun echo =
      runShell(R"(printf 'a\tb\\tc\r\nd\n' | exec "$1" 99 - 7 'e\tf')", {VX_HOST_PROGRAM});
  EXPECT_EQ(echo.exitCode, 0) << echo.err.toStdString();
  EXPECT_EQ(echo.out, "0\ta\\tb\\\\tc\\r\\nd hopp\n0\te\\tf\n");
  const HostRun invalid = runShell(R"(printf 'a\377' | exec "$1" 99 -)", {VX_HOST_PROGRAM});
  EXPECT_EQ(invalid.exitCode, 2);
  EXPECT_TRUE(invalid.err.startsWith("vxhost: standard input is not valid UTF-8\n"))
      << invalid.err.toStdString();

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const HostRun piped =
      runShell(R"(printf 'Title=Piped\tNumber=7\n' | exec "$1" -v "$2" "$3/a.png" -)",
               {layoutTool(), kDemo, dir.path()});
  ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
  EXPECT_TRUE(piped.err.contains("vxlayout: wrote " + dir.filePath("a.png")))
      << piped.err.toStdString();
  const HostRun given =
      runHost({"--quiet", kDemo, dir.filePath("b.png"), "Title=Piped\\tNumber=7"}, layoutTool());
  ASSERT_EQ(given.exitCode, 0) << given.err.toStdString();
  EXPECT_TRUE(given.out.isEmpty());
  EXPECT_EQ(QImage(dir.filePath("a.png")), QImage(dir.filePath("b.png")));
  const HostRun plain = runHost({kDemo, dir.filePath("c.png")}, layoutTool());
  EXPECT_NE(QImage(dir.filePath("a.png")), QImage(dir.filePath("c.png")));
}

}  // namespace
