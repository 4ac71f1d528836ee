// Scenarios and observability: where the simulated cameras come from, bad scenarios, the call
// journal (text, truncation, file copy) and the count of live objects.
#include <dlfcn.h>
#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <cstdlib>

#include "SdkLib.h"

namespace sdktest {
namespace {

class ScenarioTest : public SdkTest {
 protected:
  std::vector<std::string> models() {
    EXPECT_EQ(s.EdsInitializeSDK(), 0u);
    EdsBaseRef list = nullptr;
    int32_t n = 0;
    EXPECT_EQ(s.EdsGetCameraList(&list), 0u);
    EXPECT_EQ(s.EdsGetChildCount(list, &n), 0u);
    std::vector<std::string> out;
    for (int32_t i = 0; i < n; ++i) {
      EdsBaseRef camera = nullptr;
      EdsDeviceInfo info{};
      EXPECT_EQ(s.EdsGetChildAtIndex(list, i, &camera), 0u);
      EXPECT_EQ(s.EdsGetDeviceInfo(camera, &info), 0u);
      out.push_back(std::string(info.description) + (info.subType ? " new" : " old"));
    }
    EXPECT_EQ(s.EdsRelease(list), 0u);
    return out;
  }
  std::string writeFile(const char* name, const std::string& text) {
    const std::string path = (vxtest::testBinaryDir() + "/" + name).toStdString();
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), qint64(text.size()));
    return path;
  }
  void TearDown() override {
    unsetenv("EDSDK_SIM_CONFIG");
    unsetenv("EDSDK_SIM_SCENARIO");
    unsetenv("EDSDK_SIM_JOURNAL");
    SdkTest::TearDown();
  }
};

TEST_F(ScenarioTest, BuiltInDefaultIsOneNewerCameraWithLiveView) {
  EXPECT_THAT(models(), ::testing::ElementsAre("Canon EOS 5D Mark III new"));
}

TEST_F(ScenarioTest, EmptyCameraListMeansNoCamera) {
  load(R"({"cameras": []})");
  EXPECT_TRUE(models().empty());
}

TEST_F(ScenarioTest, SeveralCamerasOfBothProtocols) {
  load(R"({"cameras": [{"model": "Canon EOS 40D", "newProtocol": false},
                       {"model": "Canon EOS 7D"}]})");
  EXPECT_THAT(models(), ::testing::ElementsAre("Canon EOS 40D old", "Canon EOS 7D new"));
}

TEST_F(ScenarioTest, EnvironmentNamesTheScenarioFile) {
  setenv("EDSDK_SIM_CONFIG", writeFile("sdk-scenario-config.json",
                                       R"({"cameras": [{"model": "From config"}]})").c_str(), 1);
  ASSERT_EQ(s.EdsSimReset(), 0u);
  EXPECT_THAT(models(), ::testing::ElementsAre("From config new"));
  ASSERT_EQ(s.EdsTerminateSDK(), 0u);
  setenv("EDSDK_SIM_SCENARIO", writeFile("sdk-scenario-scenario.json",
                                         R"({"cameras": [{"model": "From scenario"}]})").c_str(), 1);
  ASSERT_EQ(s.EdsSimReset(), 0u);
  EXPECT_THAT(models(), ::testing::ElementsAre("From scenario new")) << "the test variable wins";
}

TEST_F(ScenarioTest, FileBesideTheLibraryIsTaken) {
  // A private copy of the two libraries with a scenario file beside them.
  const QString dir = vxtest::testBinaryDir() + "/sdk-scenario-beside";
  QDir(dir).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(dir));
  for (const char* name : {"EDSDK.DLL", "EdsImage.dll"})
    ASSERT_TRUE(QFile::copy(QString::fromStdString(redistDir()) + "/" + name, dir + "/" + name));
  QFile json(dir + "/edsdk-sim.json");
  ASSERT_TRUE(json.open(QIODevice::WriteOnly));
  json.write(R"({"cameras": [{"model": "Beside"}, {"model": "Beside too"}]})");
  json.close();
  Sdk copy((dir + "/EDSDK.DLL").toStdString());
  ASSERT_TRUE(copy.missing.empty()) << copy.missing;
  ASSERT_EQ(copy.EdsInitializeSDK(), 0u);
  EdsBaseRef list = nullptr;
  int32_t n = 0;
  ASSERT_EQ(copy.EdsGetCameraList(&list), 0u);
  ASSERT_EQ(copy.EdsGetChildCount(list, &n), 0u);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(copy.EdsRelease(list), 0u);
  EXPECT_EQ(copy.EdsTerminateSDK(), 0u);
  dlclose(copy.handle);
  QDir(dir).removeRecursively();
}

struct BadCase {
  const char* json;
  const char* reason;  // part of the reason given
};

class BadScenarioTest : public ScenarioTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadScenarioTest, BadScenarioIsRefusedWithAReason) {
  EXPECT_EQ(s.EdsSimLoadScenarioText(GetParam().json), 0x60u);
  EXPECT_THAT(lastError(), ::testing::HasSubstr(GetParam().reason));
  EXPECT_THAT(models(), ::testing::ElementsAre("Canon EOS 5D Mark III new")) << "the cameras stay";
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, BadScenarioTest,
    ::testing::Values(BadCase{"{\"cameras\": [", "scenario"},
                      BadCase{R"({"cameras": {"model": "x"}})", "list"},
                      BadCase{R"({"cameras": [{"newProtocol": "yes"}]})", "scenario"},
                      BadCase{R"({"cameras": [{"pictureWidth": 5}]})", "picture size"},
                      BadCase{R"({"cameras": [{"shutterDelayMs": -1}]})", "shutterDelayMs"},
                      BadCase{R"({"cameras": [{"battery": "lots"}]})", "battery"},
                      BadCase{R"({"faults": [{"result": 1}]})", "scenario"}));

TEST_F(ScenarioTest, ScenarioCannotChangeWhileTheLibraryRuns) {
  ASSERT_EQ(s.EdsInitializeSDK(), 0u);
  EXPECT_EQ(s.EdsSimLoadScenarioText(R"({"cameras": []})"), 0xF1u);
  ASSERT_EQ(s.EdsTerminateSDK(), 0u);
  EXPECT_EQ(s.EdsSimLoadScenarioText(R"({"cameras": []})"), 0u);
  EXPECT_EQ(s.EdsSimLoadScenarioFile("/nonexistent/scenario.json"), 0x60u);
}

TEST_F(ScenarioTest, JournalIsReadWholeOrTruncated) {
  EdsBaseRef camera = openCamera();
  saveToHost(camera);
  uint32_t needed = 0;
  ASSERT_EQ(s.EdsSimGetJournal(nullptr, 0, &needed), 0u);
  const std::string text = journal();
  EXPECT_EQ(needed, text.size() + 1);
  EXPECT_THAT(text, ::testing::HasSubstr(
                        "EdsSetCapacity(camera#2, {0x7FFFFFFF, 4096, 1}) -> 0x00000000\n"));
  EXPECT_THAT(text, ::testing::HasSubstr("EdsGetChildAtIndex(list#1, 0) -> 0x00000000 => camera#2\n"));
  char small[10];
  EXPECT_EQ(s.EdsSimGetJournal(small, sizeof small, nullptr), 0x64u);
  EXPECT_EQ(std::string(small), text.substr(0, 9));
  ASSERT_EQ(s.EdsSimClearJournal(), 0u);
  EXPECT_EQ(journal(), "");
}

TEST_F(ScenarioTest, JournalIsCopiedToTheNamedFile) {
  const std::string path = (vxtest::testBinaryDir() + "/sdk-journal-copy.txt").toStdString();
  QFile::remove(QString::fromStdString(path));
  setenv("EDSDK_SIM_JOURNAL", path.c_str(), 1);
  ASSERT_EQ(s.EdsSimReset(), 0u);
  openCamera();
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().toStdString(), journal());
  f.close();
  QFile::remove(QString::fromStdString(path));
}

TEST_F(ScenarioTest, LiveObjectsAreCountedByKind) {
  EdsBaseRef camera = openCamera();
  EdsBaseRef stream = memoryStream(), evf = nullptr, volume = nullptr;
  ASSERT_EQ(s.EdsCreateEvfImageRef(stream, &evf), 0u);
  ASSERT_EQ(s.EdsGetChildAtIndex(camera, 0, &volume), 0u);
  ASSERT_EQ(s.EdsRetain(stream), 0u);
  struct Count {
    const char* kind;
    uint32_t n;
  };
  for (const Count c : {Count{"camera", 1}, Count{"stream", 1}, Count{"evf", 1}, Count{"volume", 1},
                        Count{"list", 0}, Count{"item", 0}, Count{"", 4}})
    EXPECT_EQ(live(c.kind), c.n) << c.kind;
  EXPECT_EQ(live(nullptr), 4u);
  ASSERT_EQ(s.EdsRelease(stream), 0u);
  EXPECT_EQ(live("stream"), 1u) << "retained once more";
  ASSERT_EQ(s.EdsRelease(stream), 0u);
  EXPECT_EQ(live("stream"), 0u);
  uint32_t n = 0;
  EXPECT_EQ(s.EdsSimGetLiveObjectCount("gadget", &n), 0x60u);
  uint64_t value = 0;
  EXPECT_EQ(s.EdsSimGetStats("gadgets", &value), 0x60u);
}

}  // namespace
}  // namespace sdktest
