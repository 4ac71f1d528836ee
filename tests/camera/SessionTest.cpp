// The camera session against the stand-in camera: enumeration, connection
// with its argument checks, the battery table, the maintenance operations and
// the releases they promise on every path.
#include <gmock/gmock.h>

#include <QDateTime>

#include "SessionFixture.h"

namespace camtest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The two models have different names, so a swapped order or a wrong index shows up in the result.
const char kTwoCameras[] = R"({"cameras": [
  {"model": "Canon EOS 5D Mark III"}, {"model": "Canon EOS 7D", "newProtocol": false}]})";

class Session : public SdkSessionTest {
 protected:
  vx::TEDSDK session;
};

TEST_F(Session, EnumeratesCamerasInOrderAndReleasesTheList) {
  load(kTwoCameras);
  session.InitCommunications();
  // The entry already in the list must vanish: EnumerateCameras replaces the contents instead of
  // appending to them.
  QStringList names{QStringLiteral("left over")};
  session.EnumerateCameras(names);
  EXPECT_EQ(names,
            (QStringList{QStringLiteral("Canon EOS 5D Mark III"), QStringLiteral("Canon EOS 7D")}));
  EXPECT_EQ(vx::eosDeviceList().size(), 2u);
  EXPECT_EQ(sdktest::live("list"), 0u);
  // The one release is the camera list's. The two camera references stay held in eosDeviceList,
  // which Connect later indexes.
  EXPECT_EQ(sdktest::callNames(),
            (std::vector<std::string>{"EdsInitializeSDK", "EdsGetCameraList", "EdsGetChildCount",
                                      "EdsGetChildAtIndex", "EdsGetDeviceInfo",
                                      "EdsGetChildAtIndex", "EdsGetDeviceInfo", "EdsRelease"}));
  // A second enumeration starts both lists afresh.
  session.EnumerateCameras(names);
  EXPECT_EQ(names.size(), 2);
  EXPECT_EQ(vx::eosDeviceList().size(), 2u);
}

TEST_F(Session, FailedEnumerationStillReleasesTheCameraList) {
  load(kTwoCameras);
  session.InitCommunications();
  // The fault hits the second EdsGetDeviceInfo call and no other, so the first camera is read
  // normally before the enumeration breaks off.
  ASSERT_EQ(s.EdsSimSetFault("EdsGetDeviceInfo", -1, 0x81, 2, 1), 0u);
  QStringList names;
  EXPECT_EQ(raised([&] { session.EnumerateCameras(names); }),
            camFailure("EdsGetDeviceInfo errorcode 0x00000081, Device busy"));
  // A name is added after its device info was read, but the camera's reference is stored before
  // that. After this failure there is one name for two devices, so the lengths of the two lists
  // must not be taken as equal.
  EXPECT_EQ(names, QStringList{QStringLiteral("Canon EOS 5D Mark III")});
  EXPECT_EQ(sdktest::live("list"), 0u);
  EXPECT_EQ(sdktest::callNames().back(), "EdsRelease");
  // Both cameras' references are held, and the end of the SDK gives them back.
  EXPECT_EQ(vx::eosDeviceList().size(), 2u);
  session.FinilizeCommunications();
  EXPECT_EQ(sdktest::journalLines().back(), "EdsTerminateSDK() -> 0x00000000 => [live none]");
}

TEST_F(Session, NoCamerasGiveAnEmptyList) {
  load(R"({"cameras": []})");
  session.InitCommunications();
  QStringList names;
  session.EnumerateCameras(names);
  EXPECT_TRUE(names.isEmpty());
  EXPECT_EQ(sdktest::live("list"), 0u);
  // An enumeration that found nothing ends in the same message as no enumeration at all, since
  // Connect looks at whether the device list is empty.
  EXPECT_EQ(raised([&] { session.Connect(nullptr, 0, 0); }),
            camFailure("There seems to be no connected EOS cameras connected. Have you called the "
                       "EnumerateCameras function before calling Connect?"));
}

TEST_F(Session, ConnectChecksItsCameraNumber) {
  load(kTwoCameras);
  session.InitCommunications();
  // The device list is empty here too, yet the message is about the number: the check for a
  // negative value comes before the check for an empty list.
  EXPECT_EQ(raised([&] { session.Connect(nullptr, -1, 0); }),
            camFailure("Not valid value in parameter ConnectToCamera when calling Connect. Value "
                       "must be at least zero. Currently ConnectToCamera = -1"));
  // Before any enumeration the device list is empty.
  EXPECT_EQ(raised([&] { session.Connect(nullptr, 0, 0); }),
            camFailure("There seems to be no connected EOS cameras connected. Have you called the "
                       "EnumerateCameras function before calling Connect?"));
  QStringList names;
  session.EnumerateCameras(names);
  s.EdsSimClearJournal();
  // With two cameras the valid numbers are 0 and 1, so 2 is the first one past the end.
  EXPECT_EQ(
      raised([&] { session.Connect(nullptr, 2, 0); }),
      camFailure("Not valid value in parameter ConnectToCamera when calling Connect. There "
                 "are only 2 EOS cameras connected. Currently is parameter ConnectToCamera = 2"));
  // The number is refused before any handler is registered or session opened, so there is nothing
  // to undo on the camera.
  EXPECT_TRUE(sdktest::callNames().empty());
}

TEST_F(Session, ConnectRegistersTheHandlersOpensTheSessionAndReadsTheCamera) {
  load(kTwoCameras);
  session.InitCommunications();
  QStringList names;
  session.EnumerateCameras(names);
  s.EdsSimClearJournal();
  const vx::ConnectInfoType info = session.Connect(nullptr, 1, 0);
  EXPECT_EQ(info.CameraModel, vx::CamModEOS);
  EXPECT_EQ(info.CameraModelName, QStringLiteral("Canon EOS 7D"));
  EXPECT_EQ(info.OwnerName, QStringLiteral("Simulated Owner"));
  EXPECT_EQ(session.CameraDevice(), vx::eosDeviceList()[1].get());
  const auto calls = sdkCalls();
  ASSERT_EQ(calls.size(), 7u) << sdktest::journal();
  EXPECT_THAT(calls[0], StartsWith("EdsSetObjectEventHandler("));
  EXPECT_THAT(calls[0], HasSubstr("0x00000200"));
  EXPECT_THAT(calls[1], StartsWith("EdsSetPropertyEventHandler("));
  EXPECT_THAT(calls[1], HasSubstr("0x00000100"));
  EXPECT_THAT(calls[2], StartsWith("EdsSetCameraStateEventHandler("));
  EXPECT_THAT(calls[2], HasSubstr("0x00000300"));
  EXPECT_THAT(calls[3], StartsWith("EdsOpenSession("));
  EXPECT_THAT(calls[4], StartsWith("EdsGetDeviceInfo("));
  EXPECT_THAT(calls[5], StartsWith("EdsGetPropertyData("));
  EXPECT_THAT(calls[5], HasSubstr("0x00000004, 0, 256"));
  EXPECT_THAT(calls[6], StartsWith("EdsGetPropertyData("));
  EXPECT_THAT(calls[6], HasSubstr("0x00000008, 0, 4"));
}

TEST_F(Session, FailedConnectNamesTheCall) {
  session.InitCommunications();
  QStringList names;
  session.EnumerateCameras(names);
  // This fault is used up by the first Connect, so the second one gets past EdsOpenSession and
  // reaches the property reads.
  ASSERT_EQ(s.EdsSimSetFault("EdsOpenSession", -1, 0x81, 1, 1), 0u);
  EXPECT_EQ(raised([&] { session.Connect(nullptr, 0, 0); }),
            camFailure("EdsOpenSession errorcode 0x00000081, Device busy"));
  // The second argument limits the fault to property 0x08. The owner name is read by the same
  // function just before and still succeeds, which is why the error text has to name the property.
  ASSERT_EQ(s.EdsSimSetFault("EdsGetPropertyData", 0x08, 0x02, 1, 1), 0u);
  EXPECT_EQ(raised([&] { session.Connect(nullptr, 0, 0); }),
            camFailure("EdsGetPropertyData, kEdsPropID_BatteryLevel errorcode 0x00000002, "
                       "Internal error"));
}

TEST_F(Session, BatteryFromTheLowByteOfTheLevel) {
  struct Case {
    const char* level;
    vx::BatterySourceType source;
    vx::BatteryStatusType status;
  };
  // Only the low byte counts: 0x1FF ends in 0xFF and gives mains power just as 0xFFFFFFFF does.
  // The levels 80, 49 and 9 give normal, weak and low, while 100 and 0 are not recognised and give
  // unknown for both source and status.
  const Case cases[] = {
      {"0xFFFFFFFF", vx::BatterySourceAC, vx::BatteryStatusNormal},
      {"80", vx::BatterySourceLitium, vx::BatteryStatusNormal},
      {"49", vx::BatterySourceLitium, vx::BatteryStatusWeak},
      {"9", vx::BatterySourceLitium, vx::BatteryStatusSafetyLow},
      {"100", vx::BatterySourceUnknown, vx::BatteryStatusUnknown},
      {"0", vx::BatterySourceUnknown, vx::BatteryStatusUnknown},
      {"0x150", vx::BatterySourceLitium, vx::BatteryStatusNormal},  // low byte 80
      {"0x1FF", vx::BatterySourceAC, vx::BatteryStatusNormal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ASSERT_EQ(s.EdsSimReset(), 0u);
    vx::eosDeviceList().clear();
    // The level goes into the scenario as a JSON string because JSON numbers have no hexadecimal
    // form.
    load((std::string(R"({"cameras": [{"battery": ")") + c.level + R"("}]})").c_str());
    vx::TEDSDK t;
    t.InitCommunications();
    QStringList names;
    t.EnumerateCameras(names);
    const vx::ConnectInfoType info = t.Connect(nullptr, 0, 0);
    EXPECT_EQ(info.Battery.BatterySource, c.source);
    EXPECT_EQ(info.Battery.BatteryStatus, c.status);
    t.FinilizeCommunications();
  }
}

TEST_F(Session, DisconnectClosesTheSessionAndIgnoresItsResult) {
  connectSession(session);
  // The close fails, but Disconnect neither raises nor tries again: the journal below holds a
  // single EdsCloseSession.
  ASSERT_EQ(s.EdsSimSetFault("EdsCloseSession", -1, 0xC1, 1, 1), 0u);
  EXPECT_EQ(raised([&] { session.Disconnect(); }), "");
  EXPECT_EQ(sdktest::callNames(), std::vector<std::string>{"EdsCloseSession"});
}

TEST_F(Session, SetTimeWritesSevenWords) {
  connectSession(session);
  session.SetTimeInCamera(QDateTime(QDate(2014, 7, 18), QTime(12, 34, 56, 789)));
  // The record is seven 32-bit words, 28 bytes: year, month, day, hour, minute, second and
  // millisecond. It is read through the simulator's own control call, which adds nothing to the
  // journal checked below.
  quint32 record[7] = {};
  ASSERT_EQ(s.EdsSimGetCameraProperty(0, 0x06, sizeof record, record), 0u);
  EXPECT_THAT(record, ElementsAre(2014u, 7u, 18u, 12u, 34u, 56u, 789u));
  EXPECT_EQ(sdktest::callNames(),
            (std::vector<std::string>{"EdsGetPropertySize", "EdsSetPropertyData"}));
}

TEST_F(Session, SetTimeWithoutTheClockPropertyFailsOnItsSize) {
  // A null value removes the property from the simulated camera. The size query that precedes the
  // write then fails, and the write is never tried.
  load(R"({"cameras": [{"properties": {"0x06": null}}]})");
  connectSession(session);
  EXPECT_EQ(raised([&] { session.SetTimeInCamera(QDateTime::currentDateTime()); }),
            camFailure("EdsGetPropertySize errorcode 0x00000050, Properties unavailable"));
  EXPECT_TRUE(sdkCallsOf("EdsSetPropertyData").empty());
}

TEST_F(Session, ReadsBodyNumberAndFirmware) {
  load(R"({"cameras": [{"bodyId": "BODY-42", "firmware": "1.1.2"}]})");
  connectSession(session);
  EXPECT_EQ(session.GetBodyID(), QStringLiteral("BODY-42"));
  EXPECT_EQ(session.GetFirmwareVersion(), QStringLiteral("1.1.2"));
  // connectSession emptied the journal, so the first entry is GetBodyID's read: property 0x15,
  // index 0, with room for 2001 bytes.
  EXPECT_THAT(sdkCalls()[0], HasSubstr("0x00000015, 0, 2001"));
  ASSERT_EQ(s.EdsSimSetFault("EdsGetPropertyData", 0x15, 0x81, 1, 1), 0u);
  EXPECT_EQ(
      raised([&] { session.GetBodyID(); }),
      camFailure("EdsGetPropertyData, kEdsPropID_BodyIDEx errorcode 0x00000081, Device busy"));
}

// Owner names: the limits count the bytes the camera stores (UTF-8 here).
TEST_F(Session, OwnerNameLengthsCountBytes) {
  const QString e = QString(QChar(0xE9));  // two bytes in UTF-8
  struct Case {
    const char* what;
    QString name;
    bool sizeChecked;  // the data-type check was made before the refusal
    int written;       // bytes written; 0 when refused
  };
  // The stored text includes its NUL and may fill 32 bytes: 31 letters give 32, and 15 two-byte
  // letters give 31, but 16 of them give 33 and are refused. An earlier limit refuses 255 bytes or
  // more before the camera is asked, which 128 two-byte letters (256 bytes) reach although they
  // are few characters. An empty name is written as the NUL alone.
  const Case cases[] = {
      {"31 ASCII", QString(31, QLatin1Char('a')), true, 32},
      {"32 ASCII", QString(32, QLatin1Char('a')), true, 0},
      {"254 ASCII", QString(254, QLatin1Char('a')), true, 0},
      {"255 ASCII", QString(255, QLatin1Char('a')), false, 0},
      {"15 two-byte", e.repeated(15), true, 31},
      {"16 two-byte", e.repeated(16), true, 0},
      {"128 two-byte", e.repeated(128), false, 0},  // 128 characters but 256 bytes
      {"empty", QString(), true, 1},
  };
  connectSession(session);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One session serves all cases, so the journal is emptied each time to count this name's calls
    // alone.
    s.EdsSimClearJournal();
    const std::string error = raised([&] { session.SetOwnerName(c.name); });
    // Both refusals carry the same message. Whether EdsGetPropertySize was called is what tells
    // the early limit from the later one.
    EXPECT_EQ(sdkCallsOf("EdsGetPropertySize").size(), c.sizeChecked ? 1u : 0u);
    const auto writes = sdkCallsOf("EdsSetPropertyData");
    if (c.written == 0) {
      EXPECT_EQ(error, camFailure("The owner name to set is too long"));
      EXPECT_TRUE(writes.empty());
    } else {
      EXPECT_EQ(error, "");
      ASSERT_EQ(writes.size(), 1u);
      // The "=" after the count closes the match, so the 1 byte of the empty name cannot be
      // confused with a count such as 16.
      EXPECT_THAT(writes[0], HasSubstr("0x00000004, 0, " + std::to_string(c.written) + "="));
      char owner[64] = {};
      ASSERT_EQ(s.EdsSimGetCameraProperty(0, 0x04, sizeof owner, owner), 0u);
      EXPECT_EQ(QString::fromUtf8(owner), c.name);
    }
  }
}

TEST_F(Session, OwnerNameThatCannotBeWrittenFaithfullyIsRefused) {
  connectSession(session);
  // Half a surrogate pair has no UTF-8 form, and a plain conversion would silently store a
  // substitute. The name is refused before the first SDK call, so the camera keeps its old owner.
  const QString broken = QStringLiteral("Owner ") + QChar(0xD800);  // a lone surrogate
  EXPECT_EQ(raised([&] { session.SetOwnerName(broken); }),
            camFailure("The owner name to set cannot be represented"));
  EXPECT_TRUE(sdkCalls().empty());
}

TEST_F(Session, FormatsTheFirstVolumeAndReleasesIt) {
  connectSession(session);
  session.FormatCameraCard();
  // The volume reference from EdsGetChildAtIndex is released after the format, since the format
  // still needs it.
  EXPECT_EQ(sdktest::callNames(),
            (std::vector<std::string>{"EdsGetChildCount", "EdsGetChildAtIndex", "EdsFormatVolume",
                                      "EdsRelease"}));
  EXPECT_EQ(sdktest::live("volume"), 0u);
  // A failed format still releases the volume.
  ASSERT_EQ(s.EdsSimSetFault("EdsFormatVolume", -1, 0x88, 1, 1), 0u);
  EXPECT_EQ(raised([&] { session.FormatCameraCard(); }),
            camFailure("EdsFormatVolume errorcode 0x00000088, Device disk error"));
  EXPECT_EQ(sdktest::live("volume"), 0u);
}

TEST_F(Session, FormatWithoutCardFormatsNothing) {
  load(R"({"cameras": [{"card": null}]})");
  connectSession(session);
  EXPECT_EQ(raised([&] { session.FormatCameraCard(); }),
            camFailure("FormatCameraCard : No volumes found"));
  // With a count of 0 no volume is fetched, so there is also nothing to release.
  EXPECT_EQ(sdktest::callNames(), std::vector<std::string>{"EdsGetChildCount"});
}

TEST_F(Session, ExtendShutdownTimerSendsCommandOneAndRaises) {
  connectSession(session);
  session.ExtendShutdownTimer();
  const auto commands = sdkCallsOf("EdsSendCommand");
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_THAT(commands[0], HasSubstr("0x00000001, 0)"));
  // For EdsSendCommand the second argument selects the command number, here 1. Unlike Disconnect,
  // this operation passes the camera's refusal on to the caller.
  ASSERT_EQ(s.EdsSimSetFault("EdsSendCommand", 1, 0x81, 1, 1), 0u);
  EXPECT_EQ(raised([&] { session.ExtendShutdownTimer(); }),
            camFailure("EdsSendCommand errorcode 0x00000081, Device busy"));
}

}  // namespace
}  // namespace camtest
