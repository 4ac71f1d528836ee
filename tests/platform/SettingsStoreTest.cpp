/*
 * Runs SettingsStore against real files below a temporary folder, so no test touches the user's
 * own settings. The fixture redirects QSettings before a test body opens a store, and the expected
 * file path is derived from that same folder. The tests then either go through the store alone or
 * first plant something on disk, such as a hand-written file, a FIFO, a folder or a lock, and
 * check how opening, reading or writing responds. Refusal to open shows as a null pointer, a value
 * of the wrong type as an exception.
 */
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "gtest/gtest.h"
#include "platform/SettingsStore.h"

namespace {

using vx::SettingsStore;

// Points the user-scope native settings at a fresh folder.
class PlatformSettingsStore : public ::testing::Test {
 protected:
  // setPath affects only QSettings objects made after it, so this has to precede every open().
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root_.path());
  }
  QString keyFile() const { return root_.filePath("Brenmark/RezodEvoRuzuvo.conf"); }

  QTemporaryDir root_;
};

TEST_F(PlatformSettingsStore, ReadingAMissingKeyDoesNotCreateIt) {
  EXPECT_EQ(SettingsStore::open(SettingsStore::Mode::Read), nullptr);
  EXPECT_FALSE(QFile::exists(keyFile()));
}

TEST_F(PlatformSettingsStore, WriteCreatesKeyAndValuesRoundTrip) {
  auto writer = SettingsStore::open(SettingsStore::Mode::ReadWriteCreate);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(writer->location(), keyFile());
  EXPECT_EQ(writer->readString("CameraSettings"), std::nullopt);

  // Mostly text the INI syntax gives a meaning of its own: unquoted, "a, b, c" would load as a
  // list of three, a semicolon would start a comment and outer spaces would be dropped.
  const QString values[] = {"Quality=Fine;ISO=400;",
                            "",
                            "a, b, c",
                            "x=\"quoted\"\\back",
                            "Åäö ½ €",
                            QString(300, 'z') + ";",
                            "@Variant(x)",
                            " lead;trail ",
                            "#x;[y]=1"};
  for (const QString& value : values) {
    writer->writeString("CameraSettings", value);
    // The writer is still open here, so each write must be visible to a second store without
    // closing the first.
    auto reader = SettingsStore::open(SettingsStore::Mode::Read);
    ASSERT_NE(reader, nullptr);
    // An empty optional never equals a QString, so this also fails when the value isn't found.
    EXPECT_EQ(reader->readString("CameraSettings"), value) << value.toStdString();
    EXPECT_EQ(writer->readString("CameraSettings"), value) << value.toStdString();
  }
}

TEST_F(PlatformSettingsStore, ANonStringValueThrows) {
  QDir().mkpath(root_.filePath("Brenmark"));
  QFile f(keyFile());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Written by hand because writeString stores only strings: the bare comma makes the first value
  // a list, and @Variant marks a serialized non-string.
  f.write("[General]\nCameraSettings=one, two\nNumber=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n");
  f.close();
  auto store = SettingsStore::open(SettingsStore::Mode::Read);
  ASSERT_NE(store, nullptr);
  EXPECT_THROW(store->readString("CameraSettings"), vx::SettingsError);
  EXPECT_THROW(store->readString("Number"), vx::SettingsError);
}

TEST_F(PlatformSettingsStore, AKeyThatCannotBeCreatedDoesNotOpen) {
  QFile blocker(root_.filePath("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // Replaces the path from SetUp with a plain file; no folder can be created beneath it.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocker.fileName());
  EXPECT_EQ(SettingsStore::open(SettingsStore::Mode::ReadWriteCreate), nullptr);
  EXPECT_EQ(SettingsStore::open(SettingsStore::Mode::Read), nullptr);
}

// A FIFO among the key's files would block its first read for ever, a
// folder or device cannot hold it: the key is refused with the reason, and
// what is there stays.
TEST_F(PlatformSettingsStore, FilesOfTheKeyThatAreNotRegularAreRefused) {
  ASSERT_TRUE(QDir().mkpath(root_.filePath("Brenmark")));
  const QString organisationFile = root_.filePath("Brenmark.conf");
  for (const QString& file : {keyFile(), organisationFile}) {
    SCOPED_TRACE(file.toStdString());
    ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    for (auto mode : {SettingsStore::Mode::Read, SettingsStore::Mode::ReadWriteCreate}) {
      QString problem;
      EXPECT_EQ(SettingsStore::open(mode, &problem), nullptr);
      EXPECT_TRUE(problem.contains(file) && problem.contains("not a regular file"))
          << problem.toStdString();
    }
    struct stat info {};
    ASSERT_EQ(lstat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // Frees the name, so the next pass is refused for the organisation file alone and mkpath below
    // can reuse the key file's path.
    ASSERT_EQ(::unlink(QFile::encodeName(file).constData()), 0);
  }
  ASSERT_TRUE(QDir().mkpath(keyFile()));
  QString problem;
  EXPECT_EQ(SettingsStore::open(SettingsStore::Mode::ReadWriteCreate, &problem), nullptr);
  EXPECT_TRUE(problem.contains("not a regular file")) << problem.toStdString();
}

// A writer killed right after it created Qt's lock file leaves it empty and
// held by no one: the next write removes it at once (Qt would wait for 30
// seconds), while a lock file some process holds stays.
TEST_F(PlatformSettingsStore, ALockFileNoProcessHoldsIsRemovedAtOnce) {
  // Opened before the lock is planted, so the write is what meets it.
  auto store = SettingsStore::open(SettingsStore::Mode::ReadWriteCreate);
  ASSERT_NE(store, nullptr);
  const QString lock = keyFile() + ".lock";
  QFile empty(lock);
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  QElapsedTimer took;
  took.start();
  store->writeString("CameraSettings", "ISO=400");
  // In milliseconds: well above a normal write, yet below the 30 second wait.
  EXPECT_LT(took.elapsed(), 10000) << "waited for the lock's age";
  EXPECT_EQ(store->readString("CameraSettings"), QString("ISO=400"));
  EXPECT_FALSE(QFile::exists(lock));
}

}  // namespace
