/*
 * Checks the store that keeps named strings in the user's native QSettings file. The fixture
 * points the user scope at a fresh temporary folder, so each test starts without a key and the
 * real settings stay untouched. Opening for reading needs an existing key, opening for writing may
 * create it, and a value either returns unchanged or throws when it is not a string.
 */
#include <QDir>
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
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    // QSettings applies this path to objects created after the call, so it must be set before a
    // store is opened.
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

  // Semicolons, commas, quotes, backslashes and outer spaces have a meaning in the INI format, and
  // a leading @ marks an encoded value, so they must be escaped. The empty string must return as a
  // value, not as a missing one.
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
    auto reader = SettingsStore::open(SettingsStore::Mode::Read);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->readString("CameraSettings"), value) << value.toStdString();
    EXPECT_EQ(writer->readString("CameraSettings"), value) << value.toStdString();
  }
}

TEST_F(PlatformSettingsStore, ANonStringValueThrows) {
  QDir().mkpath(root_.filePath("Brenmark"));
  QFile f(keyFile());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // QSettings reads an unquoted comma as a string list and the @Variant form as a serialised
  // value, so neither arrives as a plain string.
  f.write("[General]\nCameraSettings=one, two\nNumber=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n");
  f.close();
  auto store = SettingsStore::open(SettingsStore::Mode::Read);
  ASSERT_NE(store, nullptr);
  EXPECT_THROW(store->readString("CameraSettings"), vx::SettingsError);
  EXPECT_THROW(store->readString("Number"), vx::SettingsError);
}

TEST_F(PlatformSettingsStore, AKeyThatCannotBeCreatedDoesNotOpen) {
  // A plain file stands where the settings folder should be, so no subfolder can be created
  // beneath it.
  QFile blocker(root_.filePath("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocker.fileName());
  EXPECT_EQ(SettingsStore::open(SettingsStore::Mode::ReadWriteCreate), nullptr);
  EXPECT_EQ(SettingsStore::open(SettingsStore::Mode::Read), nullptr);
}

}  // namespace
