// Captures against cameras that misbehave as real ones do, scripted in the
// stand-in's scenario: events that end an unattended capture, and events a
// capture rides out with a complete picture.
#include <QDir>
#include <QFile>

#include "CaptureRoad.h"
#include "platform/MessageBoxService.h"
#include "util/PrintQString.h"

namespace {

using vxtest::CaptureRoad;

// One scripted camera and its outcome. The name labels failures through SCOPED_TRACE; text stays
// empty for captures that succeed, as their answer is checked by its beginning instead.
struct ScenarioCase {
  const char* name;
  const char* scenario;
  QString text;  // what the host gets back after -1
};

class CaptureScenario : public CaptureRoad {
 protected:
  // Puts a file at the target path before the test, so that a failed capture can be shown to leave
  // the host's picture untouched.
  void SetUp() override {
    CaptureRoad::SetUp();
    QFile old(picture());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the host's earlier picture");
  }
  // The text is both request and answer: it goes in as "File=...", a tab and "Auto=1", and comes
  // back holding the result or the reason for the failure.
  int Capture(const char* scenario, QString& text) {
    EXPECT_EQ(sim_.LoadScenario(scenario), 0u) << scenario;
    text = QStringLiteral("File=") + picture() + QStringLiteral("\tAuto=1");
    return Run(1, text);
  }
  // Hidden files are listed too, so a leftover partial download with a dotted name would also show
  // up.
  QStringList FilesBesideThePicture() const {
    return QDir(pictures_.path()).entryList(QDir::Files | QDir::Hidden);
  }
};

TEST_F(CaptureScenario, CameraTroubleEndsAnUnattendedCaptureWithItsReason) {
  vx::ScopedUnattendedMode unattended(true);
  const QString shutdown = QStringLiteral("Kameran stänger ner: ");
  // The moment of the disconnect decides the reason. Right after the shutter command the capture
  // ends through the shutdown event, while at the start of the download it is EdsDownload that
  // fails, and its error code is reported.
  const ScenarioCase cases[] = {
      {"unplugged once the shutter fired",
       R"({"cameras": [{"events": [{"after": "EdsSendCommand", "match": 0, "do": "disconnect"}]}]})",
       shutdown + QStringLiteral("Avstängning, okänd anledning")},
      {"unplugged as the download starts",
       R"({"cameras": [{"events": [{"after": "EdsSetProgressCallback", "do": "disconnect"}]}]})",
       QStringLiteral("Bilden kunde inte hämtas: EdsDownload errorcode 0x000000C1, Communication "
                      "disconnected")},
      {"an unrecoverable error once the session is open",
       R"({"cameras": [{"events": [{"after": "EdsOpenSession", "do": "stateEvent", "event": "0x306"}]}]})",
       shutdown + QStringLiteral("Fel")},
  };
  for (const ScenarioCase& c : cases) {
    SCOPED_TRACE(c.name);
    QString text;
    EXPECT_EQ(Capture(c.scenario, text), -1);
    EXPECT_EQ(text, c.text);
    // The cases share one folder, so the earlier picture has to survive each round for the next
    // one to find it.
    EXPECT_EQ(plugintest::readAll(picture()), QByteArray("the host's earlier picture"));
    EXPECT_EQ(FilesBesideThePicture(), QStringList{"a.jpg"});
  }
}

TEST_F(CaptureScenario, CameraEventsThatACaptureRidesOut) {
  vx::ScopedUnattendedMode unattended(true);
  const ScenarioCase cases[] = {
      {"the battery runs low during live view",
       R"({"cameras": [{"events": [{"after": "EdsOpenSession", "do": "battery", "level": 9}]}]})",
       {}},
      {"busy answers while the shutter delay runs",
       R"({"cameras": [{"shutterDelayMs": 300, "busyWhileShooting": true}]})",
       {}},
      {"a slow download", R"({"cameras": [{"downloadBytesPerSecond": 1000000}]})", {}},
  };
  for (const ScenarioCase& c : cases) {
    SCOPED_TRACE(c.name);
    QString text;
    EXPECT_EQ(Capture(c.scenario, text), 0) << text.toStdString();
    // Success answers with the key "Fil", not the "File" of the request, followed by the same path
    // and a tab before further entries.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Fil=") + picture() + u'\t')) << text.toStdString();
    EXPECT_TRUE(IsJpeg(picture()));
    EXPECT_EQ(FilesBesideThePicture(), QStringList{"a.jpg"});
  }
  // The slow picture arrived in tenths, as the camera reported them.
  EXPECT_GE(sim_.Calls(QStringLiteral("->Progress")).size(), 10);
}

}  // namespace
