// Loading the vendor library: the exact version checks of both files, the
// failures and their messages, the 54 entry points, and a load whose exports
// did not all resolve.
#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "SessionFixture.h"

namespace camtest {
namespace {

const char kWrongVersion[] =
    " is of incorrect file version. Please update the redist files from TCamRemote zip-file";

// True while the library file at path is loaded into this process.
bool isLoaded(const QString& path) {
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);
  return true;
}

class BindingLoad : public ::testing::Test {
 protected:
  QString savedPath;
  void SetUp() override {
    savedPath = vx::pathVariable();
    vx::resetEDSDKForTests();
  }
  void TearDown() override {
    vx::resetEDSDKForTests();
    vx::setPathVariable(savedPath);
  }
  void searchOnly(const QString& folder) { ASSERT_TRUE(vx::setPathVariable(folder)); }
};

struct RefusedCase {
  const char* folder;  // fixture folder; "" for an empty folder
  std::string expected;
};

TEST_F(BindingLoad, RefusesMissingOrWrongFilesAndLoadsNothing) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  const RefusedCase cases[] = {
      // Only the last part of the version differs.
      {"edsdk-2.14.0.2", std::string("EInOutError: EDSDK.DLL") + kWrongVersion},
      {"edsimage-2.14.0.2", std::string("EInOutError: EdsImage.dll") + kWrongVersion},
      {"no-edsimage", "EInOutError: EdsImage.dll could not be found"},
      {"no-version", "EInOutError: EDSDK.DLL could not be found"},
      {"", "EInOutError: EDSDK.DLL could not be found"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.folder);
    const QString folder = *c.folder ? fixtureFolder(c.folder) : empty.path();
    searchOnly(folder);
    EXPECT_EQ(raised([] { vx::LoadEDSDK(); }), c.expected);
    EXPECT_FALSE(vx::edsdkLoaded());
    EXPECT_FALSE(isLoaded(folder + QStringLiteral("/EDSDK.DLL")));
    // Nothing is remembered: the same call fails the same way again.
    EXPECT_EQ(raised([] { vx::LoadEDSDK(); }), c.expected);
  }
  // ... and a later call with the right files loads the library.
  searchOnly(redistFolder());
  EXPECT_EQ(raised([] { vx::LoadEDSDK(); }), "");
  EXPECT_TRUE(vx::edsdkLoaded());
}

TEST_F(BindingLoad, AFileThatIsNoLibraryCannotBeLoaded) {
  // Right version record, right image library, but not a loadable library.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const quint32 record[13] = {0xFEEF04BDu,
                              0x00010000u,
                              0x0002000Eu,
                              0x00000003u,
                              0x0002000Eu,
                              0x00000003u,
                              0x3F,
                              0,
                              0x40004,
                              2,
                              0,
                              0,
                              0};
  QFile fake(dir.filePath(QStringLiteral("EDSDK.DLL")));
  ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
  fake.write("not a library");
  fake.write(reinterpret_cast<const char*>(record), sizeof record);
  fake.close();
  ASSERT_TRUE(QFile::copy(redistFolder() + QStringLiteral("/EdsImage.dll"),
                          dir.filePath(QStringLiteral("EdsImage.dll"))));
  searchOnly(dir.path());
  EXPECT_EQ(raised([] { vx::LoadEDSDK(); }), "EInOutError: EDSDK.DLL could not be loaded");
  EXPECT_FALSE(vx::edsdkLoaded());
}

TEST_F(BindingLoad, ResolvesAllFiftyFourEntryPoints) {
  searchOnly(redistFolder());
  vx::LoadEDSDK();
  ASSERT_TRUE(vx::edsdkLoaded());
  static_assert(sizeof(vx::EdsEntryPoints) == 54 * sizeof(void*));
  void* entries[54];
  std::memcpy(entries, &vx::eds(), sizeof entries);
  for (int i = 0; i < 54; ++i) EXPECT_NE(entries[i], nullptr) << "entry " << i;
  // The decorated stream export is found under its undecorated name here.
  EXPECT_EQ(reinterpret_cast<void*>(vx::eds().EdsCreateStream),
            reinterpret_cast<void*>(sdktest::sdk().EdsCreateStream));
  // A loaded library is not looked for again, even where it can no longer be found.
  QTemporaryDir empty;
  searchOnly(empty.path());
  EXPECT_EQ(raised([] { vx::LoadEDSDK(); }), "");
}

TEST_F(BindingLoad, MissingExportIsRefusedForGoodAndNothingIsCalled) {
  const QString folder = fixtureFolder("missing-export");
  sdktest::Sdk fixtureSdk((folder + QStringLiteral("/EDSDK.DLL")).toStdString());
  ASSERT_EQ(fixtureSdk.missing, "EdsGetEvent");  // the fixture lacks the last export
  ASSERT_EQ(fixtureSdk.EdsSimReset(), 0u);
  searchOnly(folder);

  const std::string first = raised([] { vx::LoadEDSDK(); });
  EXPECT_EQ(first.rfind("EAssertionFailed: Assertion failure", 0), 0u) << first;
  EXPECT_NE(first.find("EDSDK"), std::string::npos) << first;
  EXPECT_TRUE(vx::edsdkLoaded());  // the load is not tried again in this process

  // Every later load raises the same error, also once the right files are there,
  // and no entry point of the half-filled table is ever called.
  searchOnly(redistFolder());
  EXPECT_EQ(raised([] { vx::LoadEDSDK(); }), first);
  vx::TEDSDK session;
  EXPECT_EQ(raised([&] { session.InitCommunications(); }), first);
  EXPECT_EQ(raised([&] { session.Connect(nullptr, 0, 0); }), first);
  EXPECT_EQ(vx::eds().EdsInitializeSDK, nullptr);

  uint32_t needed = 0;
  fixtureSdk.EdsSimGetJournal(nullptr, 0, &needed);
  EXPECT_LE(needed, 1u) << "the fixture library was called";
}

// The SDK start on a loaded library: terminate does not unload it, and a
// second start initialises the SDK again without a second load.
class BindingStart : public SdkSessionTest {};

TEST_F(BindingStart, InitialiseAgainAfterFinaliseWithoutLoadingAgain) {
  vx::TEDSDK session;
  session.InitCommunications();
  session.FinilizeCommunications();
  EXPECT_TRUE(vx::edsdkLoaded());
  QTemporaryDir empty;
  ASSERT_TRUE(vx::setPathVariable(empty.path()));  // a second load would fail now
  EXPECT_EQ(raised([&] { session.InitCommunications(); }), "");
  EXPECT_EQ(sdktest::callNames(),
            (std::vector<std::string>{"EdsInitializeSDK", "EdsTerminateSDK", "EdsInitializeSDK"}));
}

TEST_F(BindingStart, FailedInitialiseRaisesThroughTheCheck) {
  ASSERT_EQ(s.EdsSimSetFault("EdsInitializeSDK", -1, 0x0A, 1, 1), 0u);
  vx::TEDSDK session;
  EXPECT_EQ(raised([&] { session.InitCommunications(); }),
            camFailure("EdsInitializeSDK errorcode 0x0000000A, Mission subcomponent"));
}

}  // namespace
}  // namespace camtest
