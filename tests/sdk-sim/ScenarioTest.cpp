// Scenarios and observability: where the simulated cameras come from, bad scenarios, the call
// journal (text, truncation, file copy) and the count of live objects.
#include <dlfcn.h>
#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "SdkLib.h"

namespace sdktest {
namespace {

// Tests which scenario the simulated library takes, how it refuses a bad one, and what its journal
// and object counters report. The sources tried are the built-in default, a text loaded by the
// test, files named by environment variables, and a file beside the library. A source is chosen
// before initialisation: tests load a scenario, or set a variable and call EdsSimReset, and only
// then call models, which initialises the library and lists the cameras. TearDown clears the
// variables, so one test's choice does not reach the next.
class ScenarioTest : public SdkTest {
 protected:
  // Describes each camera as its description plus "new" or "old", taken from whether subType is
  // nonzero. It leaves the library running, so a caller that wants another scenario afterwards
  // must terminate it first.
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
  // In a folder of this test's own: ctest runs the cases of one binary side by side.
  std::string writeFile(const char* name, const std::string& text) {
    EXPECT_TRUE(files_.isValid());
    const std::string path = files_.filePath(QString::fromUtf8(name)).toStdString();
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The file object is destroyed on return, which flushes and closes it, so the library can read
    // the whole text from the returned path.
    f.write(text.data(), qint64(text.size()));
    return path;
  }
  // The folder and its contents are deleted together with the test object, hence after TearDown
  // has run.
  QTemporaryDir files_;
  // Environment variables belong to the process and outlive a test, so they are removed here even
  // when a test stopped at a failed assertion.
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

// An empty list is a scenario in its own right and does not fall back to the built-in camera.
TEST_F(ScenarioTest, EmptyCameraListMeansNoCamera) {
  load(R"({"cameras": []})");
  EXPECT_TRUE(models().empty());
}

TEST_F(ScenarioTest, SeveralCamerasOfBothProtocols) {
  // The second camera leaves newProtocol out and is still expected as "new", so the new protocol
  // is the default.
  load(R"({"cameras": [{"model": "Canon EOS 40D", "newProtocol": false},
                       {"model": "Canon EOS 7D"}]})");
  EXPECT_THAT(models(), ::testing::ElementsAre("Canon EOS 40D old", "Canon EOS 7D new"));
}

TEST_F(ScenarioTest, EnvironmentNamesTheScenarioFile) {
  // setenv copies the value, so the temporary path string may go at the end of the statement. The
  // final 1 overwrites a value that is already set.
  setenv(
      "EDSDK_SIM_CONFIG",
      writeFile("sdk-scenario-config.json", R"({"cameras": [{"model": "From config"}]})").c_str(),
      1);
  // The reset makes the library look for its scenario again; the variable has to be set before it.
  ASSERT_EQ(s.EdsSimReset(), 0u);
  EXPECT_THAT(models(), ::testing::ElementsAre("From config new"));
  // models left the library running, and it has to be stopped before another source can take
  // effect.
  ASSERT_EQ(s.EdsTerminateSDK(), 0u);
  setenv("EDSDK_SIM_SCENARIO",
         writeFile("sdk-scenario-scenario.json", R"({"cameras": [{"model": "From scenario"}]})")
             .c_str(),
         1);
  ASSERT_EQ(s.EdsSimReset(), 0u);
  // Both variables are set at this point, so this result also fixes their order of precedence.
  EXPECT_THAT(models(), ::testing::ElementsAre("From scenario new")) << "the test variable wins";
}

TEST_F(ScenarioTest, FileBesideTheLibraryIsTaken) {
  // A private copy of the two libraries with a scenario file beside them.
  const QString dir = vxtest::testBinaryDir() + "/sdk-scenario-beside";
  // The folder name is fixed, so remains of an interrupted run may be there, and QFile::copy does
  // not overwrite an existing file.
  QDir(dir).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(dir));
  for (const char* name : {"EDSDK.DLL", "EdsImage.dll"})
    ASSERT_TRUE(QFile::copy(QString::fromStdString(redistDir()) + "/" + name, dir + "/" + name));
  QFile json(dir + "/edsdk-sim.json");
  ASSERT_TRUE(json.open(QIODevice::WriteOnly));
  json.write(R"({"cameras": [{"model": "Beside"}, {"model": "Beside too"}]})");
  // Closing writes out the buffered text before the library copy below looks for the file.
  json.close();
  // The copied file is a separate module to the loader, with state of its own, so it is
  // initialised and terminated apart from the library behind s.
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
  // The module is unloaded only after its objects were released and it was terminated; no function
  // of the copy may be called after this.
  dlclose(copy.handle);
  QDir(dir).removeRecursively();
}

// One scenario that must be refused. The text is a std::string because many cases are put together
// at run time by the helpers below.
struct BadCase {
  std::string json;
  const char* reason;  // the reason given starts with this: the path of the value, then why
};

class BadScenarioTest : public ScenarioTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadScenarioTest, BadScenarioIsRefusedWithThePathOfTheValue) {
  // After the refusal the built-in camera must still be listed, which shows that a bad scenario is
  // rejected as a whole and not applied up to the faulty value.
  EXPECT_EQ(s.EdsSimLoadScenarioText(GetParam().json.c_str()), 0x60u);
  EXPECT_THAT(lastError(), ::testing::StartsWith(GetParam().reason)) << GetParam().json;
  EXPECT_THAT(models(), ::testing::ElementsAre("Canon EOS 5D Mark III new")) << "the cameras stay";
}

// Wraps keys as the only camera of a scenario: "model": 5 becomes {"cameras": [{"model": 5}]}, so
// expected paths begin with cameras[0].
std::string camera(const std::string& keys) { return R"({"cameras": [{)" + keys + "}]}"; }
// Nests the keys one level deeper, as the only event of that camera, which gives paths that begin
// with cameras[0].events[0].
std::string event(const std::string& keys) { return camera(R"("events": [{)" + keys + "}]"); }

// Reasons are matched as prefixes, so an entry may stop early, as in "out of range 1-". Several
// cases sit just past a limit: 256 characters where 255 fit, 0 where counting starts at 1. Numbers
// may also be hexadecimal text: "0x10000" is 65536, above 60000, and "0x101" is 257, below 769.
// The key 0x4O5 contains a letter O, not a zero. Where several entries exist, the path gives the
// index of the wrong one, as in cameras[1].faults[1].
INSTANTIATE_TEST_SUITE_P(
    Scenarios, BadScenarioTest,
    ::testing::Values(
        BadCase{"{\"cameras\": [", "scenario is not valid JSON: "},
        BadCase{R"({"camera": []})", "camera: unknown key"},
        BadCase{R"({"cameras": {"model": "x"}})", "cameras: expected a list"},
        BadCase{camera(R"("colour": "red")"), "cameras[0].colour: unknown key"},
        BadCase{camera(R"("newProtocol": "yes")"),
                "cameras[0].newProtocol: expected true or false"},
        BadCase{camera(R"("model": 5)"), "cameras[0].model: expected a text"},
        BadCase{camera(R"("model": ")" + std::string(256, 'M') + "\""),
                "cameras[0].model: longer than 255 bytes"},
        BadCase{camera(R"("pictureWidth": 5)"),
                "cameras[0].pictureWidth: 5 is out of range 16-10000"},
        BadCase{camera(R"("shutterDelayMs": -1)"),
                "cameras[0].shutterDelayMs: -1 is out of range 0-60000"},
        BadCase{camera(R"("shutterDelayMs": "0x10000")"),
                "cameras[0].shutterDelayMs: \"0x10000\" is out of range 0-60000"},
        BadCase{camera(R"("shutterDelayMs": "slow")"),
                "cameras[0].shutterDelayMs: expected a number"},
        BadCase{camera(R"("shutterDelayMs": 1.5)"),
                "cameras[0].shutterDelayMs: expected a whole number"},
        BadCase{camera(R"("battery": "lots")"), "cameras[0].battery: expected a number"},
        BadCase{camera(R"("scene": "/nonexistent/scene.jpg")"),
                "cameras[0].scene: the scene file \"/nonexistent/scene.jpg\" cannot be read"},
        BadCase{camera(R"("scene": "/etc/hostname")"),
                "cameras[0].scene: the scene file \"/etc/hostname\" is no JPEG"},
        BadCase{camera(R"("downloadBytesPerSecond": -5)"),
                "cameras[0].downloadBytesPerSecond: -5 is out of range"},
        BadCase{camera(R"("busyWhileShooting": 1)"),
                "cameras[0].busyWhileShooting: expected true or false"},
        BadCase{camera(R"("card": {"shotSize": "big"})"),
                "cameras[0].card.shotSize: expected a number"},
        BadCase{
            camera(
                R"("card": {"folders": [{"name": "DCIM", "files": [{"name": "A.JPG", "widht": 5}]}]})"),
            "cameras[0].card.folders[0].files[0].widht: unknown key"},
        BadCase{camera(R"("card": {"folders": [{"files": []}]})"),
                "cameras[0].card.folders[0].name: missing"},
        BadCase{
            camera(
                R"("card": {"folders": [{"name": "D", "files": [{"name": "A", "attributes": 4}]}]})"),
            "cameras[0].card.folders[0].files[0].attributes: only 0x01, 0x02 and 0x20"},
        BadCase{camera(R"("properties": {"0x4O5": {"value": 1}})"),
                "cameras[0].properties.0x4O5: not a property id"},
        BadCase{camera(R"("properties": {"0x405": {"allowed": 5}})"),
                "cameras[0].properties.0x405.allowed: expected a list"},
        BadCase{camera(R"("properties": {"0x405": {"value": [1, "x"]}})"),
                "cameras[0].properties.0x405.value[1]: expected a number"},
        BadCase{R"({"faults": [{"result": 1}]})", "faults[0].call: missing"},
        BadCase{R"({"cameras": [{}, {"faults": [{"call": "EdsDownload", "result": 1},
                                               {"call": "EdsDownlod", "result": 1}]}]})",
                "cameras[1].faults[1].call: unknown export \"EdsDownlod\""},
        BadCase{R"({"faults": [{"call": "EdsSimReset", "result": 1}]})",
                "faults[0].call: unknown export \"EdsSimReset\""},
        BadCase{R"({"faults": [{"call": "EdsRelease", "result": 1, "first": 1, "nth": 2}]})",
                "faults[0]: first, nth and from exclude each other"},
        BadCase{R"({"faults": [{"call": "EdsRelease", "result": 1, "first": 0}]})",
                "faults[0].first: 0 is out of range 1-"},
        BadCase{R"({"faults": [{"call": "EdsRelease", "result": 1, "count": 2}]})",
                "faults[0].count: needs from"},
        BadCase{camera(R"("events": [5])"), "cameras[0].events[0]: expected an object"},
        BadCase{camera(R"("card": {"folders": ["DCIM"]})"),
                "cameras[0].card.folders[0]: expected an object"},
        BadCase{event(R"("do": "disconnect")"),
                "cameras[0].events[0]: needs either \"after\" or \"afterMs\""},
        BadCase{event(R"("after": "EdsDownload", "afterMs": 5, "do": "disconnect")"),
                "cameras[0].events[0]: needs either \"after\" or \"afterMs\""},
        BadCase{event(R"("after": "EdsDownlaod", "do": "disconnect")"),
                "cameras[0].events[0].after: unknown export \"EdsDownlaod\""},
        BadCase{event(R"("after": "EdsDownload", "calls": 0, "do": "disconnect")"),
                "cameras[0].events[0].calls: 0 is out of range 1-"},
        BadCase{event(R"("after": "EdsDownload", "since": "init", "do": "disconnect")"),
                "cameras[0].events[0].since: unknown key"},
        BadCase{event(R"("afterMs": 5, "do": "explode")"),
                "cameras[0].events[0].do: unknown action \"explode\""},
        BadCase{event(R"("afterMs": 5, "since": "boot", "do": "disconnect")"),
                "cameras[0].events[0].since: expected \"init\" or \"session\""},
        BadCase{event(R"("afterMs": 5, "do": "battery", "event": "0x303")"),
                "cameras[0].events[0].event: unknown key"},
        BadCase{event(R"("afterMs": 5, "do": "battery")"), "cameras[0].events[0].level: missing"},
        BadCase{event(R"("afterMs": 5, "do": "stateEvent", "event": "0x101")"),
                "cameras[0].events[0].event: \"0x101\" is out of range 769-1023"}));

// Every export can be named in a fault or event, and only those.
TEST_F(ScenarioTest, EveryExportCanBeNamed) {
  for (const char* name : {
// The trailing comma turns the macro list into the elements of the braced list that the loop runs
// over.
#define EDS_NAME(name) #name,
           // Only the camera exports are listed: the table above expects EdsSimReset to be refused
           // as an unknown export.
           EDS_CAMERA_EXPORTS(EDS_NAME)
#undef EDS_NAME
       }) {
    // The same name is used once as an event trigger and once as a fault. The library is not
    // initialised in this loop, so each text can simply be loaded after the one before.
    const std::string json = std::string(R"({"cameras": [{"events": [{"after": ")") + name +
                             R"(", "do": "disconnect"}]}], "faults": [{"call": ")" + name +
                             R"(", "result": 1, "nth": 1000}]})";
    EXPECT_EQ(s.EdsSimLoadScenarioText(json.c_str()), 0u) << name << ": " << lastError();
  }
}

// One scenario source that the library cannot use; what serves only to label failures.
struct SourceCase {
  const char* what;
  const char* text;    // of the scenario file; null: no such file
  const char* reason;  // what EdsSimGetLastError starts with
};

class BrokenSourceTest : public ScenarioTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(BrokenSourceTest, ScenarioOfTheEnvironmentThatIsNotTakenFailsTheInitialisation) {
  const SourceCase& c = GetParam();
  // For the missing-file case nothing is written, and the path names a file that is not expected
  // to exist.
  const std::string path = c.text
                               ? writeFile("sdk-scenario-broken.json", c.text)
                               : (vxtest::testBinaryDir() + "/sdk-no-scenario.json").toStdString();
  setenv("EDSDK_SIM_SCENARIO", path.c_str(), 1);
  ::testing::internal::CaptureStderr();
  // The reset comes after the capture has begun, so a message printed by it or by the
  // initialisation is caught.
  ASSERT_EQ(s.EdsSimReset(), 0u);
  EXPECT_EQ(s.EdsInitializeSDK(), 0x2Cu) << c.what;
  // The failure has to persist: a second attempt must not quietly fall back to the built-in
  // camera.
  EXPECT_EQ(s.EdsInitializeSDK(), 0x2Cu) << c.what << ": every time";
  EdsBaseRef list = nullptr;
  EXPECT_EQ(s.EdsGetCameraList(&list), 0xF1u) << c.what << ": not initialised";
  // Read after the refused EdsGetCameraList, so it also shows that this later failure does not
  // replace the reason.
  const std::string reason = lastError();
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(reason, ::testing::StartsWith(c.reason)) << c.what;
  const std::string line = "EDSDK stand-in: " + reason + "\n";
  ASSERT_NE(printed.find(line), std::string::npos) << printed;
  // The second search starts one character after the first hit. Two initialisations failed, yet
  // the line may appear only once.
  EXPECT_EQ(printed.find(line, printed.find(line) + 1), std::string::npos) << "said once";
  // A scenario a test loads takes its place.
  load(R"({"cameras": [{"model": "Loaded"}]})");
  EXPECT_THAT(models(), ::testing::ElementsAre("Loaded new"));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, BrokenSourceTest,
    ::testing::Values(SourceCase{"refused", R"({"cameras": [{"colour": "red"}]})",
                                 "cameras[0].colour: unknown key"},
                      SourceCase{"not JSON", "{\"cameras\": [", "scenario is not valid JSON"},
                      SourceCase{"missing file", nullptr, "cannot read scenario file "}));

TEST_F(ScenarioTest, ScenarioCannotChangeWhileTheLibraryRuns) {
  ASSERT_EQ(s.EdsInitializeSDK(), 0u);
  // While the library runs, loading is refused with 0xF1, the code that other calls give when it
  // is not running; the same text is accepted once it has been terminated.
  EXPECT_EQ(s.EdsSimLoadScenarioText(R"({"cameras": []})"), 0xF1u);
  ASSERT_EQ(s.EdsTerminateSDK(), 0u);
  EXPECT_EQ(s.EdsSimLoadScenarioText(R"({"cameras": []})"), 0u);
  EXPECT_EQ(s.EdsSimLoadScenarioFile("/nonexistent/scenario.json"), 0x60u);
}

TEST_F(ScenarioTest, JournalIsReadWholeOrTruncated) {
  EdsBaseRef camera = openCamera();
  saveToHost(camera);
  uint32_t needed = 0;
  // A null buffer of size 0 is a plain size query and succeeds, unlike the buffer below that is
  // merely too small.
  ASSERT_EQ(s.EdsSimGetJournal(nullptr, 0, &needed), 0u);
  const std::string text = journal();
  // The size needed includes the terminating zero byte.
  EXPECT_EQ(needed, text.size() + 1);
  // Objects appear as kind#number, and the number runs across kinds: the list was 1, so the camera
  // is 2. Values handed back follow "=>".
  EXPECT_THAT(text, ::testing::HasSubstr(
                        "EdsSetCapacity(camera#2, {0x7FFFFFFF, 4096, 1}) -> 0x00000000\n"));
  EXPECT_THAT(text,
              ::testing::HasSubstr("EdsGetChildAtIndex(list#1, 0) -> 0x00000000 => camera#2\n"));
  char small[10];
  // Ten bytes take nine characters and the terminating zero, and 0x64 reports the cut. The pointer
  // for the needed size may be null.
  EXPECT_EQ(s.EdsSimGetJournal(small, sizeof small, nullptr), 0x64u);
  EXPECT_EQ(std::string(small), text.substr(0, 9));
  ASSERT_EQ(s.EdsSimClearJournal(), 0u);
  EXPECT_EQ(journal(), "");
}

TEST_F(ScenarioTest, JournalIsCopiedToTheNamedFile) {
  const std::string path = (vxtest::testBinaryDir() + "/sdk-journal-copy.txt").toStdString();
  // A copy left by an earlier run would otherwise mix with the lines expected here.
  QFile::remove(QString::fromStdString(path));
  setenv("EDSDK_SIM_JOURNAL", path.c_str(), 1);
  ASSERT_EQ(s.EdsSimReset(), 0u);
  openCamera();
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The library has not been terminated yet, so the file must already hold every line while the
  // camera is in use.
  EXPECT_EQ(f.readAll().toStdString(), journal());
  f.close();
  QFile::remove(QString::fromStdString(path));
}

// The clocked file: each line is "@START END " and the journal's own line; the
// times are a call's own span, in the order the lines were written.
TEST_F(ScenarioTest, ClockedJournalFileGivesEachCallItsStartAndEnd) {
  const std::string path = files_.filePath("clocked.txt").toStdString();
  setenv("EDSDK_SIM_JOURNAL", path.c_str(), 1);
  // This variable only changes the form of the file; journal still returns lines without times, as
  // the last comparison shows.
  setenv("EDSDK_SIM_JOURNAL_CLOCK", "1", 1);
  ASSERT_EQ(s.EdsSimReset(), 0u);
  openCamera();
  // TearDown does not clear this variable, so it is removed here, before the assertions that could
  // end the test early.
  unsetenv("EDSDK_SIM_JOURNAL_CLOCK");
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The text ends with a line break, which would otherwise leave an empty last entry without an
  // "@".
  const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  QStringList unclocked;
  double lastEnd = 0;
  for (const QString& line : lines) {
    ASSERT_TRUE(line.startsWith('@')) << line.toStdString();
    const QStringList parts = line.mid(1).split(' ');
    ASSERT_GE(parts.size(), 3) << line.toStdString();
    bool startOk = false, endOk = false;
    const double start = parts[0].toDouble(&startOk), end = parts[1].toDouble(&endOk);
    ASSERT_TRUE(startOk && endOk) << line.toStdString();
    EXPECT_LE(start, end) << line.toStdString();
    // Only the end times must not go backwards from line to line; start times are compared just
    // with their own end.
    EXPECT_GE(end, lastEnd) << line.toStdString();
    lastEnd = end;
    // Keeps everything from the third field on, spaces included: "@1.0 2.0 EdsX(a, b) -> 0"
    // becomes "EdsX(a, b) -> 0".
    unclocked << line.section(' ', 2);
  }
  ASSERT_FALSE(unclocked.isEmpty());
  // join puts breaks only between lines, so the last one is added to match the journal.
  EXPECT_EQ((unclocked.join('\n') + '\n').toStdString(), journal());
}

TEST_F(ScenarioTest, LiveObjectsAreCountedByKind) {
  EdsBaseRef camera = openCamera();
  EdsBaseRef stream = memoryStream(), evf = nullptr, volume = nullptr;
  ASSERT_EQ(s.EdsCreateEvfImageRef(stream, &evf), 0u);
  ASSERT_EQ(s.EdsGetChildAtIndex(camera, 0, &volume), 0u);
  // The counters count objects and not references, so the stream still counts as one after this.
  ASSERT_EQ(s.EdsRetain(stream), 0u);
  struct Count {
    const char* kind;
    uint32_t n;
  };
  // An empty kind gives the total of 4, as null does below. The list count of 0 shows that
  // openCamera keeps no list alive.
  for (const Count c : {Count{"camera", 1}, Count{"stream", 1}, Count{"evf", 1}, Count{"volume", 1},
                        Count{"list", 0}, Count{"item", 0}, Count{"", 4}})
    EXPECT_EQ(live(c.kind), c.n) << c.kind;
  EXPECT_EQ(live(nullptr), 4u);
  ASSERT_EQ(s.EdsRelease(stream), 0u);
  EXPECT_EQ(live("stream"), 1u) << "retained once more";
  // This gives up the last reference the test itself holds; releasing the evf image below is what
  // finally frees the stream.
  ASSERT_EQ(s.EdsRelease(stream), 0u);
  EXPECT_EQ(live("stream"), 1u) << "the evf image holds its stream";
  ASSERT_EQ(s.EdsRelease(evf), 0u);
  EXPECT_EQ(live("stream"), 0u);
  uint32_t n = 0;
  // An unknown kind or statistic is an error, so a misspelt name cannot pass for a count of zero.
  EXPECT_EQ(s.EdsSimGetLiveObjectCount("gadget", &n), 0x60u);
  uint64_t value = 0;
  EXPECT_EQ(s.EdsSimGetStats("gadgets", &value), 0x60u);
}

}  // namespace
}  // namespace sdktest
