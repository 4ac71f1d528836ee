// `cpack -G DEB` builds the Debian package of the installed product; its
// contents and the dependencies read from the libraries its files link.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "../ProcessRun.h"

namespace installtest {
namespace {

QString field(const QString& deb, const char* name) {
  return run("dpkg-deb", {"-f", deb, name}).out.trimmed();
}

// cpack once for the suite: one package per install component.
class DebianPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    out_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(out_->isValid());
    cpack_ = run(VX_CPACK_COMMAND,
                 {"-G", "DEB", "--config", VX_BUILD_DIR "/CPackConfig.cmake", "-B", out_->path()});
  }
  static void TearDownTestSuite() { out_.reset(); }
  // The one package of that name, or an empty path.
  static QString package(const char* name) {
    const QStringList debs = QDir(out_->path()).entryList({QString(name) + "_*.deb"}, QDir::Files);
    return debs.size() == 1 ? out_->filePath(debs.first()) : QString();
  }
  void SetUp() override {
    ASSERT_EQ(cpack_.exitCode, 0) << cpack_.out.toStdString() << cpack_.err.toStdString();
  }
  static inline std::unique_ptr<QTemporaryDir> out_;
  static inline ProcessResult cpack_;
};

TEST_F(DebianPackage, HoldsTheProductAndDependsOnTheLibrariesItLinks) {
  const QString deb = package(VX_PACKAGE_NAME);
  ASSERT_FALSE(deb.isEmpty()) << cpack_.out.toStdString();

  const ProcessResult contents = run("dpkg-deb", {"-c", deb});
  ASSERT_EQ(contents.exitCode, 0) << contents.err.toStdString();
  QStringList entries;  // "./usr/..." without a link's target
  for (const QString& line : contents.out.split('\n', Qt::SkipEmptyParts))
    entries << line.section(" ./", 1).section(" -> ", 0, 0).prepend("./");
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
      "./usr/share/man/man1/vxhost.1",
      "./usr/share/man/man1/vxlayout.1",
      "./usr/include/vxbstr.h",
      "./usr/" VX_INSTALL_LIB_DIR "/pkgconfig/vxplugin-canoneos.pc",
      "./usr/share/doc/vxplugin-canoneos/copyright",
  };
  for (const QString& entry : expected)
    EXPECT_TRUE(entries.contains(entry)) << entry.toStdString() << "\n"
                                         << contents.out.toStdString();

  EXPECT_EQ(field(deb, "Package"), VX_PACKAGE_NAME);
  const QString depends = field(deb, "Depends");
  for (const char* library :
       {"libc6", "libqt6core6", "libqt6widgets6", "libzint", "libjpeg62-turbo", "libturbojpeg0"})
    EXPECT_TRUE(depends.contains(library)) << library << " in " << depends.toStdString();
}

// The real-camera module folder is a package of its own with the libraries its
// camera library links (libgphoto2, LibRaw, libtiff) as dependencies.
TEST_F(DebianPackage, RealCameraFolderIsAPackageThatDependsOnLibgphoto2AndLibRaw) {
  const QString deb = package(VX_CAMERA_PACKAGE_NAME);
  ASSERT_FALSE(deb.isEmpty()) << cpack_.out.toStdString();
  const QString contents = run("dpkg-deb", {"-c", deb}).out;
  const QString module = "./usr/" VX_INSTALL_CAMERA_MODULE_DIR "/";
  for (const QString& entry :
       {module + "vxPlugin_CanonEOS.so", module + "vxhost",
        module + "Canon_EOS_SDK_redist/EDSDK.DLL", module + "Canon_EOS_SDK_redist/EdsImage.dll",
        QString("./usr/bin/vxhost-camera")})
    EXPECT_TRUE(contents.contains(entry + " ") || contents.contains(entry + "\n"))
        << entry.toStdString() << "\n"
        << contents.toStdString();
  EXPECT_EQ(field(deb, "Package"), VX_CAMERA_PACKAGE_NAME);
  const QString depends = field(deb, "Depends");
  for (const char* library : {"libgphoto2-6", "libraw", "libtiff", "libqt6widgets6"})
    EXPECT_TRUE(depends.contains(library)) << library << " in " << depends.toStdString();
}

}  // namespace
}  // namespace installtest
