// Probing the camera's settings during RemoteStart against the stand-in: the
// progress values of both protocols, what is marked, the settings put back,
// and the probe cache file with its name built from the model name.
#include <QDirIterator>

#include "RemoteFixture.h"
#include "camera/RemoteParamsFile.h"

namespace {

using namespace vx;
using camtest::marked;
using camtest::sdkCallsOf;

const char* const kOlder = R"({"cameras":[{"newProtocol":false}]})";

class Probe : public camtest::CameraTest {
 protected:
  // Progress values in the order delivered. They arrive when the notification queue is drained,
  // not while the probe runs.
  std::vector<int> progress;

  // Connects, sets the event and only then starts remote mode. The order matters: the event needs
  // the cam object that connect creates, and progress is queued during startRemote only if an
  // event is set.
  RemoteFuncType probe(const char* scenario = nullptr, const QString& cacheDir = QString()) {
    connect(scenario);
    cam->SetOnRemoteProbeParamEvent([this](int p) { progress.push_back(p); });
    return startRemote(ReleaseModeOnlyToPC, true, cacheDir);
  }

  // Successful writes of one property, as journal lines.
  std::vector<std::string> acceptedWrites(uint32_t id) {
    // "0x" with eight digits and the final zero takes 11 characters, so 16 are enough. The format
    // must match the journal's, which writes property ids in the same eight-digit form.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", id);
    std::vector<std::string> out;
    for (const auto& l : sdkCallsOf("EdsSetPropertyData("))
      if (l.find(hex) != std::string::npos && l.find("-> 0x00000000") != std::string::npos)
        out.push_back(l);
    return out;
  }
};

// The numbers match seventeenths rounded to whole percent: 1/17 gives 6, 4/17 gives 24 and 17/17
// gives 100. The steps 2/17 and 3/17, 12 and 18, are not reported here.
TEST_F(Probe, NewerProtocolProgressSequence) {
  probe();
  // Queued during RemoteStart, delivered on later ticks.
  EXPECT_TRUE(progress.empty());
  EXPECT_EQ(cam->NotifyQueueInfo().size(), 15u);
  drainQueue();
  EXPECT_EQ(progress,
            (std::vector<int>{6, 24, 29, 35, 41, 47, 53, 59, 65, 71, 76, 82, 88, 94, 100}));
}

// One value more than the newer protocol: 3/17, which is 18, is reported as well, while 12 is
// still left out.
TEST_F(Probe, OlderProtocolProgressSequence) {
  probe(kOlder);
  drainQueue();
  EXPECT_EQ(progress,
            (std::vector<int>{6, 18, 24, 29, 35, 41, 47, 53, 59, 65, 71, 76, 82, 88, 94, 100}));
}

// The probe runs all the same, but without a receiver nothing may pile up in the queue.
TEST_F(Probe, NoProgressIsQueuedWithoutAnEvent) {
  connect();
  startRemote(ReleaseModeOnlyToPC, true);
  EXPECT_TRUE(cam->NotifyQueueInfo().empty());
}

// Probing works by writing values to the camera, so six properties are read before and after and
// must be equal. The marked entries are indices in the record's numbering, not the camera's codes.
TEST_F(Probe, MarksWhatTheCameraAcceptsAndPutsItsSettingsBack) {
  connect();
  const uint32_t before[] = {cameraU32(0x106), cameraU32(0x404), cameraU32(0x401),
                             cameraU32(0x10D), cameraU32(0x100), cameraU32(0x405)};
  cam->SetOnRemoteProbeParamEvent([this](int p) { progress.push_back(p); });
  const RemoteReleaseAvailParametersType a =
      startRemote(ReleaseModeOnlyToPC, true).RemoteParamSupported;
  const uint32_t after[] = {cameraU32(0x106), cameraU32(0x404), cameraU32(0x401),
                            cameraU32(0x10D), cameraU32(0x100), cameraU32(0x405)};
  EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));

  // White balance codes 0-6, 8, 9 are on the camera's list; PC settings are not.
  EXPECT_EQ(marked(a.WhiteBalanceSetting), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 12, 13}));
  EXPECT_EQ(marked(a.AFMode), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(marked(a.DriveMode), (std::vector<int>{1, 2, 4, 5, 6, 7}));  // no video
  EXPECT_EQ(marked(a.ColorSpace), (std::vector<int>{1, 2}));
  EXPECT_EQ(marked(a.MLWeiMode), (std::vector<int>{2, 4, 5, 6}));
  EXPECT_EQ(marked(a.CompQuality), (std::vector<int>{2, 3, 5}));
  EXPECT_EQ(marked(a.ImageSize), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(a.ISO[1]);
  // Entry 0 means "cannot be changed", so it must be off when real apertures are marked.
  EXPECT_TRUE(a.Av[0] == false && marked(a.Av).size() > 10);
  EXPECT_TRUE(a.WhiteBalanceShift);
  EXPECT_TRUE(a.PictureStyle);
  // No photo effect on a newer camera; the never-tried settings say "cannot be changed".
  EXPECT_EQ(marked(a.PhotoEffect), std::vector<int>{0});
  // One loop can hold the three pointers because these arrays have the same length, 4.
  for (const auto* f : {&a.Contrast, &a.ColorGain, &a.Sharpness})
    EXPECT_EQ(marked(*f), std::vector<int>{0});
  EXPECT_EQ(marked(a.AFDistance), std::vector<int>{0});
  EXPECT_EQ(marked(a.StrobeSetting), std::vector<int>{0});
  EXPECT_EQ(marked(a.Beep), std::vector<int>{0});
  // White balance tries go without retry: no 100 ms pause.
  EXPECT_EQ(pausesOf(100), 0);
}

TEST_F(Probe, OlderQualityProbePausesAfterEachAcceptedTry) {
  connect(kOlder);
  const uint32_t quality = cameraU32(0x100);
  const RemoteReleaseAvailParametersType a =
      startRemote(ReleaseModeOnlyToPC, true).RemoteParamSupported;
  // Every accepted try is followed by a 50 ms pause; the last accepted write puts the quality back.
  const auto accepted = acceptedWrites(0x100);
  // At least one accepted try and the final write back are needed, or the count in the next check
  // would prove nothing.
  ASSERT_GE(accepted.size(), 2u);
  // The write that puts the quality back is accepted too but has no pause after it, hence one
  // less.
  EXPECT_EQ(pausesOf(50), static_cast<int>(accepted.size()) - 1);
  EXPECT_EQ(cameraU32(0x100), quality);
  EXPECT_EQ(marked(a.CompQuality), (std::vector<int>{2, 3, 5}));
  EXPECT_EQ(marked(a.ImageSize), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(marked(a.PhotoEffect), (std::vector<int>{1, 6}));
}

// With an empty list for property 0x405 there is nothing to try, so the aperture is reported as
// fixed and must not be written at all, not even to put it back.
TEST_F(Probe, ACameraWithoutApertureListGetsOnlyEntryZeroAndNoApertureWrite) {
  connect(R"({"cameras":[{"properties":{"0x405":{"allowed":[]}}}]})");
  const uint32_t av = cameraU32(0x405);
  const RemoteReleaseAvailParametersType a =
      startRemote(ReleaseModeOnlyToPC, true).RemoteParamSupported;
  EXPECT_EQ(marked(a.Av), std::vector<int>{0});
  // Makes sure that the probe did write other settings; otherwise the loop below would pass
  // without having checked anything.
  EXPECT_TRUE(sdkCallsOf("EdsSetPropertyData").size() > 5);
  for (const auto& l : sdkCallsOf("EdsSetPropertyData"))
    EXPECT_EQ(l.find("0x00000405"), std::string::npos) << l;
  EXPECT_EQ(cameraU32(0x405), av);
}

// The first probe writes the file, four bytes of mark and 340 of flags, and the second must return
// the same flags from it without trying any setting.
TEST_F(Probe, SecondProbeReadsTheCacheAndChangesNothing) {
  const QString dir = path("cache");
  const RemoteFuncType first = probe(nullptr, dir);
  const QString file = dir + "/Canon EOS 5D Mark III Mode2";
  const QByteArray bytes = readAll(file);
  ASSERT_EQ(bytes.size(), 344);
  EXPECT_EQ(bytes.left(4), QByteArray::fromHex("3d010000"));
  EXPECT_EQ(bytes.mid(4), SerializeRemoteAvail(first.RemoteParamSupported));

  // The first camera is released completely, so that the second probe starts from a new connection
  // and can know the result only from the file.
  cam->Disconnect();
  cam->CloseCameraEnumeration();
  cam.reset();
  progress.clear();
  const RemoteFuncType second = probe(nullptr, dir);
  EXPECT_EQ(SerializeRemoteAvail(second.RemoteParamSupported),
            SerializeRemoteAvail(first.RemoteParamSupported));
  const auto writes = sdkCallsOf("EdsSetPropertyData");
  ASSERT_EQ(writes.size(), 1u);  // only the save target of RemoteStart
  EXPECT_NE(writes[0].find("0x0000000B"), std::string::npos);
  const auto reads = sdkCallsOf("EdsGetPropertyData");
  ASSERT_EQ(reads.size(), 2u);  // the live-view output of RemoteStart and the shooting mode
  // The shooting mode has to be read even when a cache exists, because it is part of the file
  // name.
  EXPECT_NE(reads[1].find("0x00000400"), std::string::npos);
  EXPECT_TRUE(sdkCallsOf("EdsGetPropertyDesc").empty());
  EXPECT_TRUE(cam->NotifyQueueInfo().empty());
  EXPECT_EQ(readAll(file), bytes);
}

// Each shooting mode has its own cache file.
TEST_F(Probe, CacheFileNameCarriesTheShootingMode) {
  const QString dir = path("modes");
  probe(R"({"cameras":[{"properties":{"0x400":{"value":1}}}]})", dir);  // TV: value 17
  // The name carries the record's number for the mode, so the camera's value 1 appears as 17.
  EXPECT_TRUE(QFileInfo::exists(dir + "/Canon EOS 5D Mark III Mode17"));
}

class ProbeBadCache : public Probe, public ::testing::WithParamInterface<QByteArray> {};

// A file with the wrong mark, or too short, is no cache: the camera is probed
// and the file written anew.
TEST_P(ProbeBadCache, IsProbedAgainAndRewritten) {
  const QString dir = path("bad");
  // The folder must exist before the bad file can be put there; in the other tests the probe
  // creates it.
  ASSERT_TRUE(QDir().mkpath(dir));
  const QString file = dir + "/Canon EOS 5D Mark III Mode2";
  writeAll(file, GetParam());
  probe(nullptr, dir);
  // Reading the lists of allowed values shows that a real probe took place, since a valid cache
  // does without them.
  EXPECT_FALSE(sdkCallsOf("EdsGetPropertyDesc").empty());
  const QByteArray bytes = readAll(file);
  ASSERT_EQ(bytes.size(), 344);
  EXPECT_EQ(bytes.left(4), QByteArray::fromHex("3d010000"));
}

// The first file has the right length but the mark of the settings file, the second the right mark
// but only 100 of 340 bytes, and the third ends within the mark.
INSTANTIATE_TEST_SUITE_P(
    Files, ProbeBadCache,
    ::testing::Values(QByteArray::fromHex("30000000") + QByteArray(340, '\1'),  // 48
                      QByteArray::fromHex("3d010000") + QByteArray(100, '\1'),  // short
                      QByteArray::fromHex("3d01")));

// The model name comes from the camera: it stays one plain file name inside
// the cache folder.
struct ModelCase {
  // Pasted into the JSON scenario as it stands, so backslashes are unescaped twice: four in the
  // source are two in the JSON and one in the model name.
  const char* model;
  const char* fileName;
};

class ProbeModelName : public Probe, public ::testing::WithParamInterface<ModelCase> {};

// Searches the whole temporary folder, hidden files included, so a file that landed outside the
// cache folder would turn up in the list. The list of folders shows that no part of a model name
// became a folder.
TEST_P(ProbeModelName, StaysInsideTheCacheFolder) {
  const QString dir = path("nested/cache");
  const std::string scenario =
      std::string(R"({"cameras":[{"model":")") + GetParam().model + R"("}]})";
  probe(scenario.c_str(), dir);
  QStringList found;
  QDirIterator it(tmp.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) found << it.next();
  EXPECT_EQ(found, QStringList{dir + "/" + QString::fromUtf8(GetParam().fileName)})
      << found.join(',').toStdString();
  QStringList folders;
  QDirIterator dirs(tmp.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (dirs.hasNext()) folders << dirs.next();
  // The iterator promises no order, so the list is sorted before it is compared.
  folders.sort();
  EXPECT_EQ(folders, (QStringList{path("nested"), dir})) << folders.join(',').toStdString();
}

// Separators turn into underscores while the dots between them stay, which makes "../../escape"
// the harmless ".._.._escape". In the last name the JSON turns the backslash and t into a tab, and
// tab, star and question mark become one underscore each.
INSTANTIATE_TEST_SUITE_P(Names, ProbeModelName,
                         ::testing::Values(ModelCase{"Canon EOS 60D", "Canon EOS 60D Mode2"},
                                           ModelCase{"../../escape", ".._.._escape Mode2"},
                                           ModelCase{"a/b\\\\c:d", "a_b_c_d Mode2"},
                                           ModelCase{"..", "_ Mode2"},
                                           ModelCase{"x\\ty*?", "x_y__ Mode2"}));

TEST(ProbeCacheName, MapsSeparatorsAndRefusesDotNames) {
  EXPECT_EQ(SafeModelName(QStringLiteral("Canon EOS 5D Mark III")), "Canon EOS 5D Mark III");
  EXPECT_EQ(SafeModelName(QStringLiteral("/abs/x")), "_abs_x");
  EXPECT_EQ(SafeModelName(QStringLiteral("C:\\x")), "C__x");
  EXPECT_EQ(SafeModelName(QStringLiteral(".")), "_");
  // The literal is split because a hex escape takes in all the hex digits that follow: written in
  // one piece, the b would become part of the character code. Control characters, 0x7F among them,
  // turn into underscores.
  EXPECT_EQ(SafeModelName(QString::fromUtf8("a\x01"
                                            "b\x7f")),
            "a_b_");
  EXPECT_EQ(ProbeCacheFileName(QStringLiteral("/c"), QStringLiteral("../m"), 3), "/c/.._m Mode3");
}

}  // namespace
