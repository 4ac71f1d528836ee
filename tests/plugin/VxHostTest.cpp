/*
 * Runs the vxhost program as a child process and checks what a caller can observe: exit status,
 * standard output, standard error and the files left behind. Status 0 stands for calls that all
 * answered zero, 1 for a call that answered otherwise, 2 for a wrong command line and 3 for a
 * plug-in that cannot be used. Tests that depend on files beside the program copy it to a
 * temporary folder, and those that could touch a user's settings or need a particular camera set
 * environment variables for the child. The closing tests skip vxhost and load the module straight
 * into the test process, to check its exports and its lifetime.
 */
#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include "HostRun.h"
#include "fixtures/TestPaths.h"
#include "gtest/gtest.h"
#include "platform/FileVersion.h"

namespace {

using vxtest::HostRun;
using vxtest::runHost;

// The arguments hold a backslash and a letter, not a real TAB: vxhost turns \t into a TAB for the
// plug-in and escapes the answer again, so that each call stays on one line. In the path case \p
// and \a are no escapes and the last backslash has nothing after it, so each stays a backslash and
// is printed doubled. The pair 4 and 3 also shows that calls in one process share state: 3 with an
// empty text gives back what 4 was handed.
TEST(PluginVxHost, PrintsOneEscapedLinePerCallInOrder) {
  struct Case {
    QStringList args;
    QString out;
  };
  const Case cases[] = {
      {{"99", "abc"}, "0\tabc hopp\n"},
      {{"7", "xyz"}, "0\txyz\n"},
      {{"4", "a=1\\tb=2", "3", ""}, "0\ta=1\\tb=2\n0\ta=1\\tb=2\n"},
      {{"7", "a\\\\b\\tc\\rd\\ne"}, "0\ta\\\\b\\tc\\rd\\ne\n"},
      {{"7", "c:\\pics\\a.jpg\\"}, "0\tc:\\\\pics\\\\a.jpg\\\\\n"},  // lone backslashes stay
      {{"7", "åäö €"}, "0\tåäö €\n"},
      {{"99", "", "3", "", "99", "x"}, "0\t hopp\n0\t\n0\tx hopp\n"},
      {{"--plugin", VX_PLUGIN_MODULE, "99", "p"}, "0\tp hopp\n"},
  };
  for (const Case& c : cases) {
    const HostRun run = runHost(c.args);
    EXPECT_EQ(run.exitCode, 0) << c.args.join(' ').toStdString() << run.err.toStdString();
    EXPECT_EQ(run.out, c.out) << c.args.join(' ').toStdString();
  }
}

TEST(PluginVxHost, VersionCommandReportsTheVendorLibraryWhenPresent) {
  // The expected text depends on the module folder: SDKVersion is in the answer just when the
  // vendor library lies there. Its number is read from the file itself, so another release of the
  // library needs no change here.
  const QString vendor = vxtest::moduleDir() + "/Canon_EOS_SDK_redist/EDSDK.DLL";
  QString expected = "0\tVersion=2.04\\t";
  if (QFile::exists(vendor)) {
    const auto version = vx::readFileVersion(vendor);
    ASSERT_TRUE(version) << "the vendor library carries no version record";
    expected += "SDKVersion=" + version->text() + "\\t";
  }
  expected += "CamRemoteVersion=7.4\\t\n";
  EXPECT_EQ(runHost({"98", ""}).out, expected);
}

// The values of a text of Name=Value entries separated by TAB.
QString valueOf(const QString& text, const QString& name) {
  // The first entry with the name wins, and its value is everything after the first equals sign,
  // so "a=b=c" gives "b=c" for a. A missing name gives a null string.
  for (const QString& entry : text.split('\t'))
    if (entry.section('=', 0, 0) == name) return entry.section('=', 1);
  return {};
}

TEST(PluginVxHost, HelpAndVersionGoToStandardOutput) {
  for (const char* option : {"--help", "-h"}) {
    const HostRun help = runHost({option});
    EXPECT_EQ(help.exitCode, 0) << option;
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith("usage: vxhost")) << help.out.toStdString();
    const QStringList lines = help.out.split('\n');
    for (const char* command : {"1", "11", "2", "3", "4", "5", "6", "9", "98", "99"}) {
      // The number is padded to three characters, so the start for command 1 is two spaces, "1"
      // and three spaces. The line for command 11 cannot pass for it, nor that of 9 for 98 or 99.
      const QString start = QString("  %1 ").arg(command, -3);
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                              [&](const QString& line) { return line.startsWith(start); }))
          << "no line for command " << command;
    }
    for (const char* mentioned : {"File=",
                                  "Auto=1",
                                  "HideSettings=1",
                                  "HideFocus=1",
                                  "HideTakePicture=1",
                                  "Timeout=",
                                  "Fil=",
                                  "SettingsChanged=1",
                                  "Quality",
                                  "ExpComp",
                                  "Angle=",
                                  "Mirror=",
                                  "Delay=",
                                  "AfterMode=",
                                  "Skin=",
                                  "Width",
                                  "VXPLUGIN_UNATTENDED",
                                  "VXPLUGIN_LOG",
                                  "EDSDK_SIM_CONFIG",
                                  "EDSDK_SIM_SCENARIO",
                                  "EDSDK_SIM_JOURNAL",
                                  "XDG_CONFIG_HOME",
                                  "Exit status",
                                  "--json",
                                  "--verbose",
                                  "--quiet",
                                  "--log FILE"})
      EXPECT_TRUE(help.out.contains(mentioned)) << mentioned;
  }
  // vxhost's own version, then the one the plug-in reports to a host; only
  // the first when the plug-in cannot be used.
  const QString reported = runHost({"98", ""}).out.trimmed().section('\t', 1).replace("\\t", "\t");
  // The answer to 98 was cut at its one real TAB, after the result, and its escaped TABs were made
  // real, which gives entries such as Version=2.04. The last entry ends in a TAB too, so empty
  // parts are skipped before joining; otherwise the expected line would end in a space.
  const HostRun version = runHost({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, QString("vxhost %1\n%2: %3\n")
                             .arg(valueOf(reported, "Version"), VX_PLUGIN_MODULE,
                                  reported.split('\t', Qt::SkipEmptyParts).join(' ')));
  // This file exists but is no shared library, so the load itself fails. The program's own version
  // still goes to standard output, while the reason goes to standard error.
  const HostRun other = runHost({"--plugin", "/etc/passwd", "--version"});
  EXPECT_EQ(other.exitCode, 3);
  EXPECT_EQ(other.out, QString("vxhost %1\n").arg(valueOf(reported, "Version")));
  EXPECT_TRUE(other.err.startsWith("vxhost: cannot load /etc/passwd")) << other.err.toStdString();
}

// A picture path in a missing folder is refused before the camera is touched:
// a quick call that returns -1.
TEST(PluginVxHost, ExitStatusSaysWhetherEveryCallReturnedZero) {
  QTemporaryDir dir;
  // The folder "missing" is never made, which makes the refusal certain without any camera
  // scenario.
  const QString refused = "File=" + dir.filePath("missing/p.jpg") + "\\tAuto=1";
  const QString refusal = "-1\tBilden kan inte sparas som " + dir.filePath("missing/p.jpg");
  const struct {
    QStringList args;
    int exitCode;
    // Just the start of each line is compared, because the refusal goes on with its reason. The
    // third case has a good call after the refused one: it is still answered, and the status stays
    // 1 although the last call returned 0.
    QStringList lineStarts;
  } cases[] = {
      {{"99", "x", "3", ""}, 0, {"0\tx hopp", "0\t"}},
      {{"1", refused}, 1, {refusal}},
      {{"99", "x", "1", refused, "99", "y"}, 1, {"0\tx hopp", refusal, "0\ty hopp"}},
      {{"--json", "1", refused}, 1, {"{\"command\":1,\"result\":-1,"}},
  };
  for (const auto& c : cases) {
    const HostRun run = runHost(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // Must stop the test on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(lines.size(), c.lineStarts.size()) << run.out.toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i)
      EXPECT_TRUE(lines[i].startsWith(c.lineStarts[i])) << lines[i].toStdString();
  }
}

TEST(PluginVxHost, JsonGivesOneObjectPerCallWithTheTextsEntries) {
  QTemporaryDir dir;
  const QString missing = dir.filePath("missing/p.jpg");
  // Once the escapes are read, the first text has the entries a=1, q="x" \, å=, a=2 and plain. In
  // "values" the first a wins, å is kept with an empty value, and "plain hopp" is left out because
  // it has no equals sign. The quotes and the backslash check that the JSON is escaped properly.
  const HostRun run = runHost({"--json", "99", "a=1\\tq=\"x\" \\\\\\tå=\\ta=2\\tplain", "7", "name",
                               "1", "File=" + missing + "\\tAuto=1"});
  const QJsonObject expected[] = {
      QJsonObject{{"command", 99},
                  {"result", 0},
                  {"text", "a=1\tq=\"x\" \\\tå=\ta=2\tplain hopp"},
                  {"values", QJsonObject{{"a", "1"}, {"q", "\"x\" \\"}, {"å", ""}}}},
      QJsonObject{{"command", 7}, {"result", 0}, {"text", "name"}, {"values", QJsonObject{}}},
      QJsonObject{{"command", 1},
                  {"result", -1},
                  {"text", "Bilden kan inte sparas som " + missing + ": mappen finns inte"},
                  {"values", QJsonObject{}}},
  };
  const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), std::size(expected)) << run.out.toStdString();
  for (size_t i = 0; i < std::size(expected); ++i) {
    QJsonParseError error{};
    const QJsonDocument line = QJsonDocument::fromJson(lines[qsizetype(i)].toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << lines[qsizetype(i)].toStdString();
    // Parsed objects are compared, so the order of the keys in the printed line does not matter
    // here.
    EXPECT_EQ(line.object(), expected[i]) << lines[qsizetype(i)].toStdString();
  }
}

// Without a session's runtime folder and on the offscreen platform, which
// cannot cut the Pebble skin's window to its mask, Qt warns about both; those
// warnings are not the plug-in's and stay out, while Qt's other messages
// (here its platform log, switched on) still come through.
TEST(PluginVxHost, HeadlessRunPrintsNoneOfQtsSessionWarnings) {
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("QT_LOGGING_RULES", "qt.qpa.plugin=true");
  // Command 4 changes settings, so the configuration folder is a temporary one.
  env.insert("XDG_CONFIG_HOME", home.path());
  const QString picture = home.filePath("p.jpg");
  const HostRun run =
      runHost({"4", "Skin=Pebble", "1", "File=" + picture + "\\tAuto=1"}, VX_HOST_PROGRAM, env);
  EXPECT_TRUE(run.out.contains("0\tFil=" + picture)) << run.out.toStdString();
  EXPECT_FALSE(run.err.contains("XDG_RUNTIME_DIR")) << run.err.toStdString();
  EXPECT_FALSE(run.err.contains("window masks")) << run.err.toStdString();
  // Proves that standard error was not simply silenced: without a message that does come through,
  // the two checks above would also pass on empty output.
  EXPECT_TRUE(run.err.contains("qt.qpa.plugin: Successfully loaded Qt platform plugin"))
      << run.err.toStdString();
}

// A module folder of its own: vxhost and the plug-in copied into a fresh folder.
class PluginVxHostFolder : public ::testing::Test {
 protected:
  // The copy must have this module name, as vxhost looks for it in its own folder when --plugin is
  // not given. QFile::copy keeps the permissions, so the copied program can be run. A fresh folder
  // holds neither a log nor the vendor library, whatever the build folder contains.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QFile::copy(VX_HOST_PROGRAM, host()));
    ASSERT_TRUE(QFile::copy(VX_PLUGIN_MODULE, dir_.filePath("vxPlugin_CanonEOS.so")));
  }
  QString host() const { return dir_.filePath("vxhost"); }
  QString log() const { return dir_.filePath("eoslog.txt"); }
  QTemporaryDir dir_;
};

TEST_F(PluginVxHostFolder, VersionCommandRestartsAnExistingLogWithInit) {
  // An empty file is enough to switch the log on; without it nothing would be written.
  QFile f(log());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // Anchored at both ends, so a line left from the previous process or one added by command 99
  // would fail the match. The time is checked for its shape alone, as the child uses the real
  // clock.
  const QRegularExpression oneInitLine(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d Init\r\n$)");
  for (int run = 0; run < 2; ++run) {  // every process starts the log again
    const HostRun r = runHost({"98", "", "99", "x"}, host());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(f.readAll());
    // The same QFile is opened again in the next round, and opening one that is still open fails.
    f.close();
    EXPECT_TRUE(oneInitLine.match(content).hasMatch()) << content.toStdString();
  }
}

TEST_F(PluginVxHostFolder, NoLogFileIsCreatedAndNoVendorVersionWithoutItsFiles) {
  const HostRun r = runHost({"98", ""}, host());
  EXPECT_EQ(r.out, "0\tVersion=2.04\\tCamRemoteVersion=7.4\\t\n");
  EXPECT_FALSE(QFile::exists(log()));
}

TEST(PluginVxHost, FailsClearlyWhenThePluginCannotBeLoaded) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile junk(dir.filePath("junk.so"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a library");
  junk.close();
  Dl_info info{};
  // Finds the file of the library that holds qVersion: a genuine library that loads well but lacks
  // the plug-in's entry point. dladdr returns 0 on failure.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&qVersion), &info), 0);

  struct Case {
    QString plugin;
    QString message;
  };
  // One case for each step at which loading can fail: no file, a file that is no library, and a
  // library without the function.
  const Case cases[] = {
      {dir.filePath("missing.so"), "no plug-in file"},
      {junk.fileName(), "cannot load"},
      {QString::fromLocal8Bit(info.dli_fname), "does not export Dll_ParamsW"},
  };
  for (const Case& c : cases) {
    const HostRun r = runHost({"--plugin", c.plugin, "99", "x"});
    EXPECT_EQ(r.exitCode, 3) << c.plugin.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
  }
  // Without --plugin, the module beside vxhost: none beside this copy.
  ASSERT_TRUE(QFile::copy(VX_HOST_PROGRAM, dir.filePath("vxhost")));
  const HostRun alone = runHost({"99", "x"}, dir.filePath("vxhost"));
  EXPECT_EQ(alone.exitCode, 3);
  EXPECT_EQ(alone.err, "vxhost: no plug-in file at " + dir.filePath("vxPlugin_CanonEOS.so") +
                           " (name the plug-in with --plugin FILE)\n");
}

TEST(PluginVxHost, RejectsMalformedCommandLines) {
  // The line is checked as a whole before the first call: in "99 x 7" the first pair is good, yet
  // nothing is printed. 99999999999 does not fit a 32-bit int. In "--timeout 99 x" the option
  // takes 99 as its value, which leaves x without a partner.
  const QStringList cases[] = {{},
                               {"99"},
                               {"abc", "x"},
                               {"99", "x", "7"},
                               {"--plugin"},
                               {"1.5", "x"},
                               {"99999999999", "x"},
                               {"--timeout", "99", "x"},
                               {"--timeout", "0", "99", "x"},
                               {"--timeout", "soon", "99", "x"},
                               {"--later", "1", "99", "x"}};
  for (const QStringList& args : cases) {
    const HostRun r = runHost(args);
    EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("usage: vxhost")) << args.join(' ').toStdString();
  }
}

// --timeout adds the bound to every capture that has none of its own; other
// commands are passed on as they are.
TEST(PluginVxHost, TimeoutOptionBoundsEachCapture) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString picture = home.filePath("p.jpg");
  // A shutter far slower than the bounds: the automatic release never
  // reaches its picture in time, however fast the rest is.
  const QString scenario = home.filePath("slow-shutter.json");
  QFile slow(scenario);
  ASSERT_TRUE(slow.open(QIODevice::WriteOnly));
  slow.write(R"({"cameras": [{"shutterDelayMs": 5000}]})");
  // Closing flushes the text to disk before a child reads it.
  slow.close();
  // The first capture has no bound and gets 0.4 from the option. The second brings its own 0.2,
  // which wins over the option's 5. The third shows that the text of command 99 gets no Timeout
  // added, as the answer would repeat it.
  const struct {
    QStringList args;
    QString out;
  } cases[] = {
      {{"--timeout", "0.4", "1", picture}, "-1\tTagningen avbröts efter 0.4 sekunder\n"},
      {{"--timeout", "5", "11", "File=" + picture + "\\tTimeout=0.2"},
       "-1\tTagningen avbröts efter 0.2 sekunder\n"},
      {{"--timeout", "0.4", "99", "x"}, "0\tx hopp\n"},
  };
  for (const auto& c : cases) {
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.path());
    env.insert("EDSDK_SIM_SCENARIO", scenario);
    host.setProcessEnvironment(env);
    host.start(VX_HOST_PROGRAM, c.args);
    ASSERT_TRUE(host.waitForFinished(60000)) << c.args.join(' ').toStdString();
    EXPECT_EQ(QString::fromUtf8(host.readAllStandardOutput()), c.out)
        << c.args.join(' ').toStdString();
  }
  EXPECT_FALSE(QFile::exists(picture));
}

// A disk that fills up while the picture arrives (files limited to 8 KiB, so
// a write beyond fails as on a full disk): -1 with the reason, the old picture
// kept and nothing left beside it.
TEST(PluginVxHost, FullDiskDuringTheDownloadKeepsTheOldPicture) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString picture = home.filePath("p.jpg");
  {
    QFile old(picture);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  QProcess host;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The configuration goes to a subfolder, so that the listing of files at the end sees just the
  // picture and anything the download left beside it.
  env.insert("XDG_CONFIG_HOME", home.filePath("config"));
  host.setProcessEnvironment(env);
  // By default SIGXFSZ ends a process that writes past the limit. Ignored, it lets the write fail
  // with an error instead, and both the ignored signal and the limit survive exec. The words after
  // the script become $0, the program, and $1, the picture. Inside the shell's double quotes \t
  // stays as two characters, for vxhost to read.
  host.start("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 8; exec \"$0\" 1 \"File=$1\\tAuto=1\"",
                         VX_HOST_PROGRAM, picture});
  ASSERT_TRUE(host.waitForFinished(60000));
  EXPECT_EQ(QString::fromUtf8(host.readAllStandardOutput()),
            "-1\tBilden kunde inte hämtas: EdsDownload errorcode 0x00000028, File write error\n");
  QFile kept(picture);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("old"));
  // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
  EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"p.jpg"});
}

TEST(PluginModule, ExportsOnlyDllParamsW) {
  // RTLD_NOW resolves every function at once, so a module with an undefined symbol fails here and
  // not at some later call.
  void* module = dlopen(VX_PLUGIN_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  EXPECT_NE(dlsym(module, "Dll_ParamsW"), nullptr);
  dlclose(module);

  QProcess nm;
  nm.start("nm", {"-D", "--defined-only", VX_PLUGIN_MODULE});
  // Also true when nm could not be started. The dlsym check above has run by then, so a skip loses
  // just the comparison of the export list.
  if (!nm.waitForFinished(30000) || nm.exitStatus() != QProcess::NormalExit) {
    GTEST_SKIP() << "nm is not available";
  }
  QStringList exported;
  for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split('\n')) {
    const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
    // A defined symbol is printed as address, type and name; the address changes between builds
    // and is dropped. T marks a global function in the code section.
    if (fields.size() == 3) exported << fields[1] + " " + fields[2];
  }
  EXPECT_EQ(exported, QStringList({"T Dll_ParamsW"}));
}

// What the module keeps for the life of the process (an application object it
// created, the slots late camera callbacks look up) needs its code: a host's
// unload leaves it mapped.
TEST(PluginModule, StaysLoadedWhenTheHostUnloadsIt) {
  void* module = dlopen(VX_PLUGIN_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  ASSERT_EQ(dlclose(module), 0);
  // RTLD_NOLOAD gives a handle only if the module is still in the process and never loads it anew,
  // so a non-null result proves that it stayed.
  void* again = dlopen(VX_PLUGIN_MODULE, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  EXPECT_NE(again, nullptr);
  // A successful dlopen adds a reference even with RTLD_NOLOAD, and this gives it back.
  if (again) dlclose(again);
}

}  // namespace
