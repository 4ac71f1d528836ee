// Captures that end by themselves instead of waiting for a person: unattended
// failures, the host's time bound, and picture paths refused before the shutter.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "CaptureRoad.h"
#include "dialogs/uCanonEosSdkSettings.h"
#include "platform/MessageBoxService.h"
#include "util/PrintQString.h"

namespace {

using vxtest::CaptureRoad;
using vxtest::CaptureShown;
using vxtest::ModalDriver;
using vxtest::ShownCaptureDialog;

// Unattended, nobody can retry or cancel: a failed download ends the capture
// with its reason, and the host's file stays as it was.
TEST_F(CaptureRoad, UnattendedFailedDownloadEndsWithItsReason) {
  vx::ScopedUnattendedMode unattended(true);
  {
    QFile old(picture());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the host's earlier picture");
  }
  sim_.SetFault("EdsDownload", -1, 0x81, 1, 0);
  QString text = QStringLiteral("File=") + picture() + QStringLiteral("\tAuto=1");
  EXPECT_EQ(Run(1, text), -1);
  EXPECT_EQ(text, QStringLiteral(
                      "Bilden kunde inte hämtas: EdsDownload errorcode 0x00000081, Device busy"));
  EXPECT_EQ(plugintest::readAll(picture()), QByteArray("the host's earlier picture"));
  EXPECT_EQ(QDir(pictures_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.jpg"});
}

// The picture path is checked before the camera is touched: no picture is
// taken and nothing is created for a path that cannot hold it.
TEST_F(CaptureRoad, PicturePathThatCannotBeStoredFailsBeforeTheShutter) {
  const QString dir = pictures_.path();
  ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("sub")));
  // A FIFO (the write would block, the move replace it) and a link to it.
  ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("special")));
  const QString fifo = dir + QStringLiteral("/special/pipe");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(fifo, dir + QStringLiteral("/special/to-pipe")));
  const struct {
    QString path;
    QString reason;
  } cases[] = {
      {dir + u'/' + QString(260 - dir.size(), u'n') + QStringLiteral(".jpg"),
       QStringLiteral("namnet är för långt")},
      {dir + QStringLiteral("/missing/a.jpg"), QStringLiteral("mappen finns inte")},
      {dir + QStringLiteral("/sub"), QStringLiteral("sökvägen är en mapp")},
      {dir + QStringLiteral("/sub/"), QStringLiteral("sökvägen är en mapp")},
      {fifo, QStringLiteral("sökvägen är inte en vanlig fil")},
      {dir + QStringLiteral("/special/to-pipe"), QStringLiteral("sökvägen är inte en vanlig fil")},
      {dir + QStringLiteral("/a.jpg") + QChar(u'\0') + QStringLiteral(".evil"),
       QStringLiteral("namnet innehåller ett NUL-tecken")},
      {dir + QStringLiteral("/q") + QChar(0xD800) + QStringLiteral(".jpg"),
       QStringLiteral("namnet innehåller tecken som filsystemet inte kan lagra")},
  };
  for (const auto& c : cases) {
    sim_.Reset();
    QString text = QStringLiteral("File=") + c.path + QStringLiteral("\tAuto=1");
    EXPECT_EQ(Run(1, text), -1) << c.path.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Bilden kan inte sparas som ")) &&
                text.endsWith(c.reason))
        << text.toStdString();
    EXPECT_TRUE(sim_.Calls(QStringLiteral("EdsInitializeSDK")).isEmpty())
        << "the camera was touched";
  }
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
            (QStringList{"special", "sub"}));
  EXPECT_EQ(QDir(dir + QStringLiteral("/special"))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{"pipe", "to-pipe"}));
  EXPECT_TRUE(QDir(dir + QStringLiteral("/sub"))
                  .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// A live-view camera that goes away before the automatic release: nothing
// more can come, so the capture ends with the reason.
TEST_F(CaptureRoad, UnattendedLiveViewThatStopsBeforeTheReleaseEnds) {
  vx::ScopedUnattendedMode unattended(true);
  sim_.SetFault("EdsDownloadEvfImage", -1, 0xC1, 1, 0);
  QString text = QStringLiteral("File=") + picture() + QStringLiteral("\tAuto=1");
  EXPECT_EQ(Run(1, text), -1);
  EXPECT_EQ(text, QStringLiteral("Livebilden upphörde: kameran är frånkopplad"));
  EXPECT_TRUE(sim_.Calls("EdsSendCommand").filter("0x00000000, 0)").isEmpty());
  EXPECT_FALSE(QFile::exists(picture()));
}

// The camera shutting down while the dialog waits: unattended, the capture
// ends with the camera's event; with a person at the screen it stays open.
TEST_F(CaptureRoad, CameraShutdownEndsAnUnattendedCapture) {
  vx::ScopedUnattendedMode unattended(true);
  ModalDriver driver;
  driver.Then(CaptureShown, [this] { sim_.FireStateEvent(0x301); });
  // The host's bound lets the unattended dialog wait for the release.
  QString text = QStringLiteral("File=") + picture() + QStringLiteral("\tTimeout=60");
  EXPECT_EQ(Run(1, text), -1);
  EXPECT_EQ(text, QStringLiteral("Kameran stänger ner: Avstängning, okänd anledning"));
  EXPECT_TRUE(driver.Done());
}

TEST_F(CaptureRoad, CameraShutdownLeavesAnAttendedDialogOpen) {
  vx::ScopedUnattendedMode attended(false);
  ModalDriver driver;
  driver.Then(CaptureShown, [this] { sim_.FireStateEvent(0x301); });
  driver.Then([this] { return CaptureShown() && !sim_.Calls("->StateEvent").isEmpty(); },
              [] {
                QTimer::singleShot(300, [] {
                  if (auto* d = ShownCaptureDialog()) Probe(*d).btCancel()->click();
                });
              });
  QString text = QStringLiteral("File=") + picture();
  EXPECT_EQ(Run(1, text), -1);
  EXPECT_EQ(text, picture());  // closed by the person's Cancel
}

// Timeout bounds a capture in every mode: the dialog closes as Cancel would,
// also over an open settings dialog, and the host learns why.
TEST_F(CaptureRoad, TimeoutClosesTheCaptureWithItsText) {
  vx::ScopedUnattendedMode attended(false);
  QString text = QStringLiteral("File=") + picture() + QStringLiteral("\tTimeout=0.3");
  EXPECT_EQ(Run(1, text), -1);
  EXPECT_EQ(text, QStringLiteral("Tagningen avbröts efter 0.3 sekunder"));
  EXPECT_FALSE(QFile::exists(picture()));

  ModalDriver driver;
  driver.Then(CaptureShown, [] { Probe(*ShownCaptureDialog()).btSettings()->click(); });
  text = QStringLiteral("File=") + picture() + QStringLiteral("\tTimeout=1");
  QString translation =
      QStringLiteral("The capture timed out after %s seconds=Timed out after %s s");
  EXPECT_EQ(Run(5, translation), 0);
  EXPECT_EQ(Run(1, text), -1);
  EXPECT_EQ(text, QStringLiteral("Timed out after 1 s"));
  EXPECT_TRUE(driver.Done());
  // No settings dialog is left open, with its capture dialog or without it.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<vx::TdlgCanonEosSdkSettings*>(w)) {
      EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(CaptureRoad, TimeoutThatIsNoPositiveNumberIsRefused) {
  for (const QString& value : {QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("soon"),
                               QStringLiteral("inf"), QString()}) {
    QString text = QStringLiteral("File=") + picture() + QStringLiteral("\tTimeout=") + value;
    EXPECT_EQ(Run(1, text), -1) << value.toStdString();
    EXPECT_EQ(text, QStringLiteral("Timeout måste vara ett positivt antal sekunder: ") + value);
  }
  EXPECT_TRUE(sim_.Calls(QStringLiteral("EdsInitializeSDK")).isEmpty());
}

}  // namespace
