// `cpack -G DEB` builds the Debian package of the installed product; its
// contents and the dependencies read from the libraries its files link.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "../ProcessRun.h"

namespace installtest {
namespace {

// cpack builds the packages once for the suite into a temporary folder; deb() finds one there by
// its name, and entriesOf() and field() read its paths and control fields through dpkg-deb.
// Nothing is installed on the system, so the tests need no root rights; one of them unpacks the
// development package into a folder of its own. A package that is not found is recorded as a
// failure and gives an empty path, with which the test goes on. field() returns just the trimmed
// output, so a query that prints nothing reads as an empty value.
QString field(const QString& deb, const char* name) {
  return run("dpkg-deb", {"-f", deb, name}).out.trimmed();
}

// "./usr/..." entries of a package, without a link's target.
QStringList entriesOf(const QString& deb) {
  const ProcessResult contents = run("dpkg-deb", {"-c", deb});
  // The fatal ASSERT_ macros need a function returning void, so a failure is recorded here and
  // whatever was listed is still returned.
  EXPECT_EQ(contents.exitCode, 0) << contents.err.toStdString();
  QStringList entries;
  // The first section drops mode, owner, size and time, and prepend() restores the "./" that the
  // separator took away. A link listed as "./usr/bin/a -> ../lib/a" becomes "./usr/bin/a".
  for (const QString& line : contents.out.split('\n', Qt::SkipEmptyParts))
    entries << line.section(" ./", 1).section(" -> ", 0, 0).prepend("./");
  return entries;
}

class DebianPackages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    out_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(out_->isValid());
    // cpack takes the built files through the build folder's configuration, so the product must be
    // built first. -B keeps the packages out of the build tree.
    const ProcessResult cpack =
        run(VX_CPACK_COMMAND,
            {"-G", "DEB", "--config", VX_BUILD_DIR "/CPackConfig.cmake", "-B", out_->path()});
    ASSERT_EQ(cpack.exitCode, 0) << cpack.out.toStdString() << cpack.err.toStdString();
  }
  static void TearDownTestSuite() { out_.reset(); }
  static QString deb(const QString& package) {
    // The underscore ends the package name in the file name: "foo_*.deb" does not take
    // "foo-dev_1_amd64.deb".
    const QStringList debs = QDir(out_->path()).entryList({package + "_*.deb"}, QDir::Files);
    EXPECT_EQ(debs.size(), 1) << package.toStdString();
    return debs.isEmpty() ? QString() : out_->filePath(debs.first());
  }
  static inline std::unique_ptr<QTemporaryDir> out_;
};

TEST_F(DebianPackages, RuntimeHoldsTheProductAndDependsOnTheLibrariesItLinks) {
  const QString runtime = deb(VX_PACKAGE_NAME);
  const QStringList entries = entriesOf(runtime);
  // The same module folder as in an install to a prefix, with /usr as the prefix.
  const QString module = "./usr/" VX_INSTALL_MODULE_DIR "/";
  const QString expected[] = {
      module + "vxPlugin_CanonEOS.so",
      module + "Canon_EOS_SDK_redist/EDSDK.DLL",
      module + "Canon_EOS_SDK_redist/EdsImage.dll",
      module + "iec16022.dll",
      module + "plugin/vxPlessey.dll",
      module + "plugin/Plessey_redist/Dlsbarun.dll",
      module + "Canon_EOS_SDK_Skin/Pebble.vxb",
      module + "vxhost",
      module + "vxlayout",
      "./usr/bin/vxhost",
      "./usr/bin/vxlayout",
      "./usr/share/man/man1/vxhost.1.gz",
      "./usr/share/man/man1/vxlayout.1.gz",
      "./usr/share/doc/vxplugin-canoneos/copyright",
      "./usr/share/doc/vxplugin-canoneos/changelog.Debian.gz",
      "./usr/share/doc/vxplugin-canoneos/docs/REFERENCE.md",
  };
  // Whole entries are compared, so "./usr/bin/vxhost-camera" would not pass for
  // "./usr/bin/vxhost".
  for (const QString& entry : expected)
    EXPECT_TRUE(entries.contains(entry)) << entry.toStdString() << "\n"
                                         << entries.join('\n').toStdString();
  // The host's files are in the -dev package only.
  for (const QString& entry : entries)
    EXPECT_FALSE(entry.contains("include") || entry.endsWith(".pc")) << entry.toStdString();

  EXPECT_EQ(field(runtime, "Package"), VX_PACKAGE_NAME);
  const QString depends = field(runtime, "Depends");
  for (const char* library : {"libc6", "libqt6core6", "libqt6widgets6", "libzint",
                              "libjpeg62-turbo", "libturbojpeg0", "libxcb1"})
    EXPECT_TRUE(depends.contains(library)) << library << " in " << depends.toStdString();
}

TEST_F(DebianPackages, RealCameraFolderIsAPackageThatDependsOnLibgphoto2AndLibRaw) {
  const QString camera = deb(VX_CAMERA_PACKAGE_NAME);
  const QStringList entries = entriesOf(camera);
  const QString module = "./usr/" VX_INSTALL_CAMERA_MODULE_DIR "/";
  for (const QString& entry :
       {module + "vxPlugin_CanonEOS.so", module + "vxhost",
        module + "Canon_EOS_SDK_redist/EDSDK.DLL", module + "Canon_EOS_SDK_redist/EdsImage.dll",
        QString("./usr/bin/vxhost-camera")})
    EXPECT_TRUE(entries.contains(entry)) << entry.toStdString();
  EXPECT_EQ(field(camera, "Package"), VX_CAMERA_PACKAGE_NAME);
  const QString depends = field(camera, "Depends");
  // "libraw" and "libtiff" stand without the number that ends Debian's library package names, so a
  // change of that number does not fail the test.
  for (const char* library : {"libgphoto2-6", "libraw", "libtiff", "libqt6widgets6"})
    EXPECT_TRUE(depends.contains(library)) << library << " in " << depends.toStdString();
}

TEST_F(DebianPackages, DevelopmentHoldsTheHeaderAndPkgConfigFile) {
  const QString dev = deb(VX_PACKAGE_NAME "-dev");
  const QStringList entries = entriesOf(dev);
  for (const QString& entry :
       {QString("./usr/include/vxbstr.h"),
        QString("./usr/" VX_INSTALL_LIB_DIR "/pkgconfig/vxplugin-canoneos.pc"),
        QString("./usr/share/doc/vxplugin-canoneos-dev/copyright")})
    EXPECT_TRUE(entries.contains(entry)) << entry.toStdString();
  // The "=" ties the header to the runtime package of exactly one version, and startsWith()
  // requires that dependency to come first.
  EXPECT_TRUE(field(dev, "Depends").startsWith(VX_PACKAGE_NAME " (= "))
      << field(dev, "Depends").toStdString();
  // Its pkg-config file names /usr, where the package puts it.
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  // -x unpacks the files without running package scripts or touching the package database.
  ASSERT_EQ(run("dpkg-deb", {"-x", dev, root.path()}).exitCode, 0);
  QFile pc(root.filePath("usr/" VX_INSTALL_LIB_DIR "/pkgconfig/vxplugin-canoneos.pc"));
  ASSERT_TRUE(pc.open(QIODevice::ReadOnly));
  // The newline belongs to the check: "prefix=/usr/local" would otherwise pass.
  EXPECT_TRUE(pc.readAll().startsWith("prefix=/usr\n"));
}

// lintian, Debian's package checker, finds nothing in either package (its
// one override is explained in packaging/lintian-overrides).
TEST_F(DebianPackages, LintianFindsNothing) {
  // GTEST_SKIP() returns from the test, so nothing below runs without the tool.
  if (QStandardPaths::findExecutable("lintian").isEmpty()) GTEST_SKIP() << "no lintian";
  const ProcessResult lintian = run("lintian", {deb(VX_PACKAGE_NAME), deb(VX_PACKAGE_NAME "-dev")});
  EXPECT_EQ(lintian.exitCode, 0) << lintian.out.toStdString() << lintian.err.toStdString();
  // lintian can report warnings and still exit with 0, so the output must be empty as well.
  EXPECT_EQ(lintian.out.trimmed(), "") << lintian.out.toStdString();
}

}  // namespace
}  // namespace installtest
