// `cmake --install` into a temporary prefix, then the product used from there
// as a user would, from a working folder outside the source and build trees.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "ProcessRun.h"

namespace installtest {
namespace {

// The whole suite shares one install into a temporary prefix, and the tests start its programs, or
// ordinary tools on its files, through run() and judge exit code, output and files. Where the
// origin of the libraries matters, a test sets LD_DEBUG=libs and passes the standard error to
// loadedFiles(), because a correct result alone would not show which copy was loaded. The prefix
// is common to the tests, so they leave it unchanged and write to the working folder of their
// fixture or to a temporary folder of their own. Install paths such as this one are relative until
// path() puts the prefix in front.
const QString kModule = QStringLiteral(VX_INSTALL_MODULE_DIR);

// gtest makes a new fixture object for each test, so work_ starts empty every time, while the
// static prefix_ is filled once for the suite.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(prefix_->isValid());
    // The product must already be built: `cmake --install` copies what stands in the build folder
    // and compiles nothing.
    const ProcessResult install =
        run(VX_CMAKE_COMMAND, {"--install", VX_BUILD_DIR, "--prefix", prefix_->path()});
    ASSERT_EQ(install.exitCode, 0) << install.out.toStdString() << install.err.toStdString();
  }
  // Deletes the installed tree when the suite ends, not only when static objects are destroyed at
  // program exit.
  static void TearDownTestSuite() { prefix_.reset(); }
  // A fatal failure here keeps the test body from running on an incomplete install. The pointer is
  // tested first because path() dereferences it.
  void SetUp() override { ASSERT_TRUE(prefix_ && QFileInfo(path("bin/vxhost")).exists()); }

  static QString path(const QString& relative) { return prefix_->filePath(relative); }

  // No display, a settings store, runtime folder and working folder of its own.
  QProcessEnvironment userEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With LD_LIBRARY_PATH left in, the loader could find libraries through the caller's folders,
    // and an installed file that cannot locate its own would go unnoticed.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "EDSDK_SIM_SCENARIO", "EDSDK_SIM_CONFIG",
                             "VXPLUGIN_LOG", "LD_LIBRARY_PATH"})
      env.remove(name);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", work_.filePath("config"));
    // QTemporaryDir creates its folder with access for the owner only, as a runtime folder
    // requires.
    env.insert("XDG_RUNTIME_DIR", work_.path());
    return env;
  }
  // The shared objects a run loaded, from the dynamic loader's own report.
  static QStringList loadedFiles(const QString& loaderReport) {
    QStringList files;
    for (const QString& line : loaderReport.split('\n'))
      if (line.contains("calling init: ")) files << line.section("calling init: ", 1).trimmed();
    return files;
  }

  static inline std::unique_ptr<QTemporaryDir> prefix_;
  QTemporaryDir work_;
};

TEST_F(Installed, PutsTheModuleFolderToolsHeaderAndDocumentsUnderThePrefix) {
  // Relative to the prefix. isFile() follows links, so a link to a file passes and a dangling one
  // fails.
  const QString files[] = {
      kModule + "/vxPlugin_CanonEOS.so",
      kModule + "/vxhost",
      kModule + "/vxlayout",
      kModule + "/iec16022.dll",
      kModule + "/plugin/vxPlessey.dll",
      kModule + "/plugin/Plessey_redist/Dlsbarun.dll",
      kModule + "/Canon_EOS_SDK_redist/EDSDK.DLL",
      kModule + "/Canon_EOS_SDK_redist/EdsImage.dll",
      kModule + "/Canon_EOS_SDK_Skin/Slate.vxb",
      kModule + "/Canon_EOS_SDK_Skin/Pebble.vxb",
      "include/vxbstr.h",
      VX_INSTALL_LIB_DIR "/pkgconfig/vxplugin-canoneos.pc",
      "share/man/man1/vxhost.1.gz",
      "share/man/man1/vxlayout.1.gz",
      "share/bash-completion/completions/vxhost",
      "share/bash-completion/completions/vxlayout",
      "share/doc/vxplugin-canoneos/README.md",
      "share/doc/vxplugin-canoneos/docs/REFERENCE.md",
      "share/doc/vxplugin-canoneos/LICENSE",
      "share/doc/vxplugin-canoneos/copyright",
      "share/doc/vxplugin-canoneos/changelog.Debian.gz",
      "share/doc/vxplugin-canoneos-dev/copyright",
  };
  for (const QString& file : files)
    EXPECT_TRUE(QFileInfo(path(file)).isFile()) << file.toStdString();
  // The tools in bin/ are programs of their own, not links.
  for (const char* tool : {"vxhost", "vxlayout"}) {
    const std::filesystem::path file =
        QFile::encodeName(path(QString("bin/") + tool)).toStdString();
    // is_symlink() looks at the entry itself; the QFileInfo check below follows links and would
    // accept one.
    EXPECT_FALSE(std::filesystem::is_symlink(file)) << tool;
    EXPECT_TRUE(QFileInfo(path(QString("bin/") + tool)).isExecutable()) << tool;
  }
  // No installed file still looks for libraries in the build.
  for (const QString& binary :
       {kModule + "/vxPlugin_CanonEOS.so", kModule + "/vxhost", kModule + "/vxlayout",
        kModule + "/plugin/vxPlessey.dll", QString("bin/vxhost"), QString("bin/vxlayout")}) {
    // The dynamic section holds the needed libraries and the run path. A build folder left there
    // would work on this machine and fail on one without the build tree.
    const ProcessResult dynamic = run("readelf", {"-d", path(binary)});
    // Checked first, since a failed readelf prints no build path either and would pass the next
    // check.
    ASSERT_EQ(dynamic.exitCode, 0) << dynamic.err.toStdString();
    EXPECT_FALSE(dynamic.out.contains(VX_BUILD_DIR))
        << binary.toStdString() << dynamic.out.toStdString();
  }
}

TEST_F(Installed, HostTakesAPictureWithTheInstalledCameraLibrary) {
  QProcessEnvironment env = userEnvironment();
  env.insert("LD_DEBUG", "libs");
  const QString picture = work_.filePath("pic.jpg");
  // Two pairs of a number and a text, each answered by one output line. The doubled backslash
  // passes a backslash and a "t" to the host, not a tab; in the answer below, a real tab follows
  // the leading 0 and the same two characters follow the file name.
  const ProcessResult host =
      run(path("bin/vxhost"), {"1", "File=" + picture + "\\tAuto=1", "98", ""}, env, work_.path());
  // Standard error also carries the long loader report, so a failure shows just its last 2000
  // characters.
  ASSERT_EQ(host.exitCode, 0) << host.err.right(2000).toStdString();
  const QStringList lines = host.out.split('\n', Qt::SkipEmptyParts);
  // Fatal, because both lines are indexed below. SkipEmptyParts has dropped the empty piece after
  // the last newline.
  ASSERT_EQ(lines.size(), 2) << host.out.toStdString();
  EXPECT_TRUE(lines[0].startsWith("0\tFil=" + picture + "\\t")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains("SDKVersion=2.14.0.3")) << lines[1].toStdString();
  QFile file(picture);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // A JPEG file starts with the marker FF D8 and ends with FF D9, so a picture cut short fails
  // here.
  EXPECT_TRUE(bytes.startsWith("\xFF\xD8") && bytes.endsWith("\xFF\xD9"));

  const QStringList loaded = loadedFiles(host.err);
  // Loaded files are compared as whole strings, so symbolic links in the path of the temporary
  // folder are resolved first.
  const QString module = QFileInfo(path(kModule)).canonicalFilePath();
  for (const QString& file :
       {module + "/vxPlugin_CanonEOS.so", module + "/Canon_EOS_SDK_redist/EDSDK.DLL",
        module + "/Canon_EOS_SDK_redist/EdsImage.dll"})
    EXPECT_TRUE(loaded.contains(file)) << file.toStdString() << "\n"
                                       << loaded.join('\n').toStdString();
  // The list holds system libraries too. One object from the build tree fails the test even if the
  // installed libraries were loaded as well.
  for (const QString& file : loaded)
    EXPECT_FALSE(file.startsWith(VX_BUILD_DIR)) << file.toStdString();
}

// The demonstration card has DataMatrix and Plessey codes: the installed tool
// draws it as the build's does only when it finds both libraries where it
// was installed.
TEST_F(Installed, LayoutToolDrawsWithTheInstalledBarcodeLibraries) {
  const QString layout = VX_SOURCE_DIR "/tests/layout/LayoutDataDemo.vxb";
  const QString data = "Title=Demo\\tName=Anna\\tNumber=42\\tMember=yes\\tUrl=x\\tHex=12AB";
  QProcessEnvironment env = userEnvironment();
  // The build's own tool draws the picture to compare with, from the same data and in the same
  // environment. Both runs get work_ as their working folder, so the bare file names end up there.
  const ProcessResult reference =
      run(VX_BUILD_DIR "/bin/vxlayout", {layout, "ref.png", data}, env, work_.path());
  ASSERT_EQ(reference.exitCode, 0) << reference.err.toStdString();
  env.insert("LD_DEBUG", "libs");
  const ProcessResult installed =
      run(path("bin/vxlayout"), {layout, "card.png", data}, env, work_.path());
  ASSERT_EQ(installed.exitCode, 0) << installed.err.right(2000).toStdString();
  EXPECT_TRUE(installed.out.startsWith("card.png: ")) << installed.out.toStdString();
  const QImage card(work_.filePath("card.png"));
  // Two null images compare equal, so without this check two unreadable pictures would pass the
  // comparison.
  ASSERT_FALSE(card.isNull());
  EXPECT_EQ(card, QImage(work_.filePath("ref.png")));

  const QStringList loaded = loadedFiles(installed.err);
  const QString module = QFileInfo(path(kModule)).canonicalFilePath();
  for (const QString& file : {module + "/iec16022.dll", module + "/plugin/vxPlessey.dll",
                              module + "/plugin/Plessey_redist/Dlsbarun.dll"})
    EXPECT_TRUE(loaded.contains(file)) << file.toStdString() << "\n"
                                       << loaded.join('\n').toStdString();
}

// The tools in bin/ find the module folder from where they are, also when
// the prefix is moved; a copy anywhere else is told to name the plug-in.
TEST_F(Installed, ToolsFindTheModuleFolderFromWhereTheyAre) {
  QTemporaryDir moved;
  ASSERT_TRUE(moved.isValid());
  // A copy stands in for the move, since other tests still need the original prefix. The "."
  // copies the contents of the prefix, and -a keeps links and permissions.
  const ProcessResult copy = run("cp", {"-a", path("."), moved.filePath("prefix")});
  ASSERT_EQ(copy.exitCode, 0) << copy.err.toStdString();
  const QString module = moved.filePath("prefix/" + kModule);
  const ProcessResult version =
      run(moved.filePath("prefix/bin/vxhost"), {"--version"}, userEnvironment());
  EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
  // The original prefix still exists, so success alone proves little: the path printed must be the
  // one in the copied tree.
  EXPECT_TRUE(version.out.contains(module + "/vxPlugin_CanonEOS.so: Version=2.04"))
      << version.out.toStdString();
  // QFile::copy() keeps the permissions, so the copy can be started. Its folder has no module
  // folder in reach.
  ASSERT_TRUE(QFile::copy(path("bin/vxhost"), work_.filePath("vxhost")));
  const ProcessResult alone = run(work_.filePath("vxhost"), {"99", "x"}, userEnvironment());
  EXPECT_EQ(alone.exitCode, 3);
  EXPECT_TRUE(alone.err.contains("name the plug-in with --plugin FILE")) << alone.err.toStdString();
}

// The installed documents are written for the installed layout: every link
// between them leads to an installed file, and none points into the source
// tree's build/, scripts/ or pictures.
TEST_F(Installed, DocumentsLinkOnlyWhatIsInstalled) {
  const QString doc = path("share/doc/vxplugin-canoneos");
  // Captures the target without its anchor: "[x](docs/REFERENCE.md#exit)" gives
  // "docs/REFERENCE.md". A link that is just an anchor, "(#exit)", does not match, as the first
  // group needs a character before the "#".
  const QRegularExpression link(R"(\]\(([^)#\s]+)(#[^)]*)?\))");
  int links = 0;
  QDirIterator files(doc, {"*.md"}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString file = files.next();
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(in.readAll());
    for (const QRegularExpressionMatch& m : link.globalMatch(text)) {
      const QString target = m.captured(1);
      if (target.startsWith("http")) continue;
      ++links;
      // A relative link counts from the folder of the document that holds it: "../README.md" in
      // docs/ leads to the README.md above.
      EXPECT_TRUE(QFileInfo::exists(QFileInfo(file).absolutePath() + "/" + target))
          << file.toStdString() << " links " << target.toStdString();
    }
  }
  // Without this, a missing folder or a pattern that matches nothing would pass with no link
  // checked.
  EXPECT_GT(links, 0);
  QFile readme(doc + "/README.md");
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(readme.readAll());
  // A plain search of the text, so a mention in prose or in an example fails as a link does.
  for (const char* sourceOnly : {"build/", "scripts/", ".png", "cmake "})
    EXPECT_FALSE(text.contains(sourceOnly)) << sourceOnly;
}

TEST_F(Installed, PkgConfigGivesTheHeaderForAHostAndThePlugin) {
  QProcessEnvironment env = userEnvironment();
  // pkg-config searches this folder before its default ones, so a copy of the package installed on
  // the system is not taken instead.
  env.insert("PKG_CONFIG_PATH", path(VX_INSTALL_LIB_DIR "/pkgconfig"));
  const ProcessResult cflags = run("pkg-config", {"--cflags", "vxplugin-canoneos"}, env);
  ASSERT_EQ(cflags.exitCode, 0) << cflags.err.toStdString();
  const QString include = cflags.out.trimmed();
  // The prefix itself, not a way round through the pkg-config folder.
  EXPECT_EQ(include, "-I" + path("include"));
  const ProcessResult plugin = run("pkg-config", {"--variable=plugin", "vxplugin-canoneos"}, env);
  // Any spelling of the plug-in's path will do here, as both sides are resolved; the include flag
  // above must match exactly.
  EXPECT_EQ(QFileInfo(plugin.out.trimmed()).canonicalFilePath(),
            QFileInfo(path(kModule + "/vxPlugin_CanonEOS.so")).canonicalFilePath());

  // A host's source that copies a text through the header's routines.
  QFile source(work_.filePath("host.c"));
  ASSERT_TRUE(source.open(QIODevice::WriteOnly));
  // The array has no terminator of its own, so copy[2] == 0 shows that the allocation added one.
  // The program returns 0 only if the length, the second character and the terminator are right.
  source.write(
      "#include <vxbstr.h>\n"
      "int main(void) {\n"
      "  const VXOLECHAR text[] = {'h', 'i'};\n"
      "  VXBSTR copy = vxSysAllocStringLen(text, 2);\n"
      "  int ok = copy && vxSysStringLen(copy) == 2 && copy[1] == 'i' && copy[2] == 0;\n"
      "  vxSysFreeString(copy);\n"
      "  return ok ? 0 : 1;\n"
      "}\n");
  // Closing writes out the buffered text before the compiler reads the file.
  source.close();
  // The command names no library, so the header itself must bring what the routines need beyond
  // the C library.
  const ProcessResult compile =
      run("cc", {include, "-o", work_.filePath("host"), source.fileName()});
  ASSERT_EQ(compile.exitCode, 0) << compile.err.toStdString();
  EXPECT_EQ(run(work_.filePath("host"), {}).exitCode, 0);
}

TEST_F(Installed, ManPagesRenderAndCompletionsOfferTheCommands) {
  QProcessEnvironment env = userEnvironment();
  // Fixes the line width, which man would otherwise take from its surroundings.
  env.insert("MANWIDTH", "80");
  for (const char* tool : {"vxhost", "vxlayout"}) {
    const ProcessResult man =
        run("man", {"-l", path(QString("share/man/man1/%1.1.gz").arg(tool))}, env);
    EXPECT_EQ(man.exitCode, 0) << man.err.toStdString();
    EXPECT_TRUE(man.out.contains(QString("%1 - ").arg(tool))) << man.out.toStdString();
    EXPECT_TRUE(man.out.contains("EXIT STATUS")) << tool;
  }
  // Bash fills COMP_WORDS and COMP_CWORD when Tab is pressed; here they are set by hand.
  // COMP_CWORD is the index of the word to complete: 2 is "9", which gives "9 98 99", and 1 is
  // "--z", which gives "--zoom". extglob goes on before the files are sourced because bash needs
  // it when it parses extended patterns.
  const QString script = QString(
                             "shopt -s extglob; source %1/vxhost; source %1/vxlayout; "
                             "COMP_WORDS=(vxhost --json 9); COMP_CWORD=2; _vxhost; "
                             "echo \"${COMPREPLY[*]}\"; "
                             "COMP_WORDS=(vxlayout --z); COMP_CWORD=1; _vxlayout; "
                             "echo \"${COMPREPLY[*]}\"")
                             .arg(path("share/bash-completion/completions"));
  const ProcessResult completion = run("bash", {"-c", script}, env);
  EXPECT_EQ(completion.out, "9 98 99\n--zoom\n") << completion.err.toStdString();
}

// The real-camera folder: its host, through the installed camera library on
// libgphoto2, takes the picture of a virtual EOS body (vxeosbody of the build).
TEST_F(Installed, RealCameraFolderTakesThePictureOfAVirtualBody) {
  const QString camera = QStringLiteral(VX_INSTALL_CAMERA_MODULE_DIR);
  for (const QString& file :
       {camera + "/vxPlugin_CanonEOS.so", camera + "/vxhost", camera + "/iec16022.dll",
        camera + "/Canon_EOS_SDK_redist/EDSDK.DLL", camera + "/Canon_EOS_SDK_redist/EdsImage.dll",
        camera + "/Canon_EOS_SDK_Skin/Pebble.vxb"})
    EXPECT_TRUE(QFileInfo(path(file)).isFile()) << file.toStdString();
  // Unlike the tools checked above, this one must be a link.
  ASSERT_TRUE(
      std::filesystem::is_symlink(QFile::encodeName(path("bin/vxhost-camera")).toStdString()));

  QProcess body;
  // Port 0 lets the system choose a free port, so the test does not collide with one already in
  // use.
  body.start(VX_EOSBODY, {"--port", "0", "--journal", work_.filePath("body.log")});
  // The line announcing the port also shows that the body is listening; started earlier, the host
  // could find nobody there.
  ASSERT_TRUE(body.waitForReadyRead(10000));
  const QString listening = QString::fromUtf8(body.readAllStandardOutput()).trimmed();
  const QString port = listening.section(':', -1);
  ASSERT_TRUE(listening.startsWith("listening on 127.0.0.1:")) << listening.toStdString();
  QProcessEnvironment env = userEnvironment();
  // libgphoto2 keeps settings under the home folder; this way the user's own are neither read nor
  // changed.
  env.insert("HOME", work_.path());
  env.insert("EDSDK_GP2_CAMERA", "Canon EOS (WLAN)@ptpip:127.0.0.1:" + port + ":" + port);
  env.insert("LD_DEBUG", "libs");
  // The real libgphoto2's leaks are named only by the slow unwinder (lsan.supp).
  if (env.contains("ASAN_OPTIONS"))
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":fast_unwind_on_malloc=0");
  const QString picture = work_.filePath("pic.jpg");
  const ProcessResult host = run(path("bin/vxhost-camera"), {"1", "File=" + picture + "\\tAuto=1"},
                                 env, work_.path(), 120000);
  // Stopped before the host's result is asserted, so a failed run does not leave the test with the
  // body still running.
  body.terminate();
  body.waitForFinished(10000);
  ASSERT_EQ(host.exitCode, 0) << host.out.toStdString() << host.err.right(2000).toStdString();
  EXPECT_TRUE(host.out.startsWith("0\tFil=" + picture)) << host.out.toStdString();
  QFile file(picture);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("\xFF\xD8"));
  const QString module = QFileInfo(path(camera)).canonicalFilePath();
  const QStringList loaded = loadedFiles(host.err);
  EXPECT_TRUE(loaded.contains(module + "/Canon_EOS_SDK_redist/EDSDK.DLL"))
      << loaded.join('\n').toStdString();
  for (const QString& file : loaded)
    EXPECT_FALSE(file.startsWith(VX_BUILD_DIR)) << file.toStdString();
}

}  // namespace
}  // namespace installtest
