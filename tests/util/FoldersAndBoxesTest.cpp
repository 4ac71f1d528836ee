// Standard folders, combo-box selection and the developer box.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>
#include <vector>

#include "PrintQString.h"
#include "fixtures/RecordingMessageBoxes.h"
#include "fixtures/ScopedEnv.h"
#include "platform/Folders.h"
#include "platform/MessageBoxService.h"
#include "util/lumutils.h"

using namespace vx;

namespace {

// The folder given to ScopedModuleFolder has no final slash, yet "/opt/fake/" must come back, so
// an override follows the same form as the real folders. It is set after the loop because the loop
// also asks for folders that exist on disk.
TEST(Folders, EndWithSeparatorAndComeFromThePlatform) {
  for (const QString& folder : {ModuleFolder(), HostFolder(), WindowsFolder(), SystemFolder()}) {
    EXPECT_TRUE(folder.endsWith(u'/')) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
  }
  vx::ScopedModuleFolder fake("/opt/fake");
  EXPECT_EQ(ModuleFolder(), "/opt/fake/");
}

using vxtest::ScopedEnv;

#ifdef _WIN32
// Windows has no runtime folder or folder modes: the temporary folder is the
// one the system reports, the folder TMP names (the test main sets it), read
// whole up to 254 characters; a longer one leaves no private folder.
TEST(TempFolderWindows, IsTheFolderTmpNames) {
  QTemporaryDir shared;
  ASSERT_TRUE(shared.isValid());
  ScopedEnv tmp("TMP", QDir::toNativeSeparators(shared.path()).toLocal8Bit());
  EXPECT_EQ(TempFolder(), shared.path() + "/");
  // Grows by 26 characters a pass until the path has at least 300, past the 254 limit. Many short
  // names are used because common file systems limit one name to about 255 characters.
  QString deep = shared.path();
  while (deep.size() < 300) deep += "/a-rather-long-folder-name";
  ASSERT_TRUE(QDir().mkpath(deep));
  ScopedEnv deepTmp("TMP", QDir::toNativeSeparators(deep).toLocal8Bit());
  EXPECT_THROW(TempFolder(), std::runtime_error);
}
#else
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shared_.isValid());
    // A runtime folder others may enter is not private and is passed over.
    ASSERT_TRUE(QDir().mkpath(shared_.path() + "/runtime"));
    // Set explicitly because the mode mkpath leaves depends on the umask.
    chmod(QFile::encodeName(shared_.path() + "/runtime").constData(), 0755);
  }
  // Builds the per-user name expected under base: with effective user id 1000 and base /tmp it is
  // /tmp/vxplugin-1000.
  QString ownFolderIn(const QString& base) const {
    return base + QStringLiteral("/vxplugin-%1").arg(geteuid());
  }
  QTemporaryDir shared_;
};

// The counterpart of the 0755 folder from SetUp: with mode 0700 the runtime folder is returned
// itself, without a per-user folder inside it.
TEST_F(TempFolderTest, PrivateRuntimeFolderIsUsed) {
  const QString runtime = shared_.path() + "/private";
  ASSERT_TRUE(QDir().mkpath(runtime));
  chmod(QFile::encodeName(runtime).constData(), 0700);
  ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
  EXPECT_EQ(TempFolder(), runtime + "/");
}

TEST_F(TempFolderTest, LongTemporaryPathIsNotCut) {
  QString deep = shared_.path();
  while (deep.size() < 300) deep += "/a-rather-long-folder-name";
  ASSERT_TRUE(QDir().mkpath(deep));
  // The open runtime folder makes TempFolder go on to TMPDIR, which is what this test is about.
  ScopedEnv runtime("XDG_RUNTIME_DIR", QFile::encodeName(shared_.path() + "/runtime"));
  ScopedEnv tmp("TMPDIR", QFile::encodeName(deep));
  const QString folder = TempFolder();
  EXPECT_EQ(folder, ownFolderIn(deep) + "/");
  struct stat st {};
  // lstat does not follow links, so a link to a folder would fail the S_ISDIR check below.
  ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The own name held by a folder others can enter, or by a link: neither is
// used nor changed, the files go to a private folder of an unforeseeable name.
TEST_F(TempFolderTest, AFolderOthersCanEnterOrALinkIsPassedOver) {
  ScopedEnv runtime("XDG_RUNTIME_DIR", QFile::encodeName(shared_.path() + "/runtime"));
  ScopedEnv tmp("TMPDIR", QFile::encodeName(shared_.path()));
  const QString ownName = ownFolderIn(shared_.path());
  const QByteArray own = QFile::encodeName(ownName);
  // Expects the own name plus "-" and a further part, for example vxplugin-1000-x. It runs once
  // for the open folder and once for the link; a failed ASSERT in it leaves just the lambda, not
  // the test.
  const auto expectPrivateElsewhere = [&] {
    const QString folder = TempFolder();
    EXPECT_TRUE(folder.startsWith(ownName + "-")) << folder.toStdString();
    struct stat st {};
    ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  };
  ASSERT_EQ(mkdir(own.constData(), 0777), 0);
  // mkdir's mode is reduced by the umask, so 0777 has to be set again.
  chmod(own.constData(), 0777);
  expectPrivateElsewhere();
  // rmdir succeeds on an empty folder alone, so this also proves that nothing was written there,
  // and it frees the name for the link.
  ASSERT_EQ(rmdir(own.constData()), 0);
  const QString target = shared_.path() + "/elsewhere";
  ASSERT_TRUE(QDir().mkpath(target));
  // The target is private, which leaves the link itself as the one reason to pass it over.
  chmod(QFile::encodeName(target).constData(), 0700);
  ASSERT_EQ(symlink(QFile::encodeName(target).constData(), own.constData()), 0);
  expectPrivateElsewhere();
  EXPECT_TRUE(QDir(target).isEmpty());
}
#endif

// "Fine" and "fine" differ in case alone, so these items show which of two equal matches is taken.
class SelectComboItemTest : public ::testing::Test {
 protected:
  void SetUp() override { combo_.addItems({"Fine", "Normal", "fine", "Large"}); }
  QComboBox combo_;
};

// The second call has the valid default 0 and still ends at 3: a match wins over the default.
TEST_F(SelectComboItemTest, SelectsFirstItemEqualIgnoringCase) {
  EXPECT_TRUE(SelectComboItem(combo_, "FINE", -1));
  EXPECT_EQ(combo_.currentIndex(), 0);
  EXPECT_TRUE(SelectComboItem(combo_, "large", 0));
  EXPECT_EQ(combo_.currentIndex(), 3);
}

// "Fin" begins "Fine" but must not match. Of the four items 3 is the last index, so the default 4
// selects nothing. The result stays false even when the default was selected.
TEST_F(SelectComboItemTest, FallsBackToValidDefaultElseNoItem) {
  EXPECT_FALSE(SelectComboItem(combo_, "Fin", 1));
  EXPECT_EQ(combo_.currentIndex(), 1);
  EXPECT_FALSE(SelectComboItem(combo_, "Fin", 4));
  EXPECT_EQ(combo_.currentIndex(), -1);
  EXPECT_FALSE(SelectComboItem(combo_, "Fin", -1));
  EXPECT_EQ(combo_.currentIndex(), -1);
  EXPECT_TRUE(combo_.currentText().isEmpty());
}

TEST_F(SelectComboItemTest, EditableComboShowsTheUnmatchedText) {
  combo_.setEditable(true);
  EXPECT_FALSE(SelectComboItem(combo_, "MySkin", -1));
  EXPECT_EQ(combo_.currentIndex(), -1);
  EXPECT_EQ(combo_.currentText(), "MySkin");
}

using RecordingBoxes = vxtest::RecordingMessageBoxes;

TEST(ShowDebugBox, SystemModalInformationCaptionedString) {
  RecordingBoxes boxes;
  vx::ScopedMessageBoxService scope(boxes);
  ShowDebugBox("error skin change");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "error skin change");
  EXPECT_EQ(boxes.shown[0].caption, "String");
  // In the Win32 message box flags the second hex digit holds the icon and the lowest one the
  // buttons, so each is masked out before comparing.
  EXPECT_EQ(boxes.shown[0].flags & 0xF0, unsigned(vx::MbIconInformation));
  EXPECT_EQ(boxes.shown[0].flags & 0x0F, unsigned(vx::MbOk));
  EXPECT_TRUE(boxes.shown[0].flags & vx::MbSystemModal);
  EXPECT_TRUE(boxes.shown[0].withoutOwner);
}

}  // namespace
