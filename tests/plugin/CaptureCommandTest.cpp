// Commands 1 and 11 through the dispatcher against the stand-in camera: what
// the host gets back for a taken picture, a closed dialog and a failed
// connection; where the picture goes; faults on the way; commands that arrive
// while the dialog is shown.
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include "CaptureRoad.h"
#include "PluginTestSupport.h"
#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/SettingsDriver.h"
#include "dialogs/uCanonEosSdkSettings.h"
#include "fixtures/FakeClock.h"
#include "fixtures/ScopedEnv.h"
#include "fixtures/SimControl.h"
#include "platform/Folders.h"
#include "platform/MessageBoxService.h"
#include "plugin/DispatchCommand.h"
#include "util/PrintQString.h"
#include "util/lumutils.h"

using namespace vx;

namespace {

using plugintest::RecordingBoxes;
using vxtest::AnyCaptureDialog;
using vxtest::CaptureRoad;
using vxtest::CaptureShown;
using vxtest::ModalDriver;
using vxtest::ShownCaptureDialog;

TEST_F(CaptureRoad, TakenPictureIsHandedBackUnderFil) {
  StoreSettingsOnce();
  struct Case {
    int command;
    QString text;  // %1: the picture path
  };
  const Case cases[] = {
      {1, "File=%1\tAuto=1"},
      {11, "File=%1"},
      {11, "%1"},                                 // plain file name
      {1, "File=%1\tAuto=1\tHideTakePicture=1"},  // automatic release bypasses the hidden button
  };
  for (const Case& c : cases) {
    const QString path = picture();
    QFile::remove(path);
    QString text = c.text.arg(path);
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(Run(c.command, text), 0);
    EXPECT_EQ(text, QStringLiteral("Fil=") + path + QStringLiteral("\t"));
    EXPECT_TRUE(IsJpeg(path));
  }
}

TEST_F(CaptureRoad, CameraWithoutLiveViewReleasesShortlyAfterShowing) {
  ASSERT_EQ(sim_.LoadScenario(R"({"cameras": [{"liveView": false}]})"), 0u);
  QString text = QStringLiteral("File=") + picture();
  EXPECT_EQ(Run(11, text), 0);
  EXPECT_TRUE(text.startsWith(QStringLiteral("Fil=") + picture() + QStringLiteral("\t")))
      << text.toStdString();
  EXPECT_TRUE(IsJpeg(picture()));
  EXPECT_TRUE(sim_.Calls("EdsDownloadEvfImage").isEmpty());
  EXPECT_FALSE(pluginState().viewfinderSupported);
}

TEST_F(CaptureRoad, EnterTakesThePictureWithTheButtonHidden) {
  StoreSettingsOnce();
  bool hidden = false;
  ModalDriver driver;
  driver.Then(CaptureShown, [&] {
    vx::TdlgCanonEosSDK* d = ShownCaptureDialog();
    const vx::CaptureDialogProbe form(*d);
    hidden = form.btRel()->isHidden() && form.btSettings()->isHidden() &&
             form.btFocusFar()->isHidden() && form.btFocusNear()->isHidden() &&
             form.btAF()->isHidden() && !form.btCancel()->isHidden();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(d, &enter);
  });
  QString text = QStringLiteral("File=") + picture() +
                 QStringLiteral("\tHideTakePicture=1\tHideSettings=1\tHideFocus=1");
  EXPECT_EQ(Run(1, text), 0);
  EXPECT_EQ(text, QStringLiteral("Fil=") + picture() + QStringLiteral("\t"));
  EXPECT_TRUE(hidden);
}

TEST_F(CaptureRoad, FirstCaptureStoresTheSettingsAndReportsTheChange) {
  QString text = QStringLiteral("File=") + picture() + QStringLiteral("\tAuto=1");
  ASSERT_EQ(Run(1, text), 0);
  EXPECT_EQ(text, QStringLiteral("Fil=") + picture() + QStringLiteral("\tSettingsChanged=1\t"));
  const QString stored =
      QSettings(settings_.filePath("Brenmark/RezodEvoRuzuvo.conf"), QSettings::IniFormat)
          .value("CameraSettings")
          .toString();
  EXPECT_TRUE(stored.startsWith(QStringLiteral("Quality="))) << stored.toStdString();
  // The window size stored is the size the next capture finds again.
  text = QStringLiteral("File=") + picture() + QStringLiteral("\tAuto=1");
  ASSERT_EQ(Run(1, text), 0);
  EXPECT_EQ(text, QStringLiteral("Fil=") + picture() + QStringLiteral("\t"));
}

TEST_F(CaptureRoad, AngleIsReportedBetweenFileAndSettingsChanged) {
  QString text = QStringLiteral("Angle=90");
  ASSERT_EQ(Run(4, text), 0);  // the host keeps the settings
  text = QStringLiteral("File=") + picture() + QStringLiteral("\tAuto=1");
  ASSERT_EQ(Run(1, text), 0);
  EXPECT_EQ(text,
            QStringLiteral("Fil=") + picture() + QStringLiteral("\tAngle=90\tSettingsChanged=1\t"));
  EXPECT_FALSE(QFile::exists(settings_.filePath("Brenmark/RezodEvoRuzuvo.conf")));
}

TEST_F(CaptureRoad, WithoutAFileThePictureGoesToThePrivateTemporaryFolder) {
  StoreSettingsOnce();
  const QString temp = vx::tempFolder() + QStringLiteral("temp.jpg");
  for (const QString& given : {QString(), QStringLiteral("Auto=1"), QStringLiteral("a=b.jpg")}) {
    SCOPED_TRACE(given.toStdString());
    QFile::remove(temp);
    // A plain name holding "=" reads as a list without "File".
    QString text = given;
    EXPECT_EQ(Run(11, text), 0);
    EXPECT_EQ(text, QStringLiteral("Fil=") + temp + QStringLiteral("\t"));
    EXPECT_TRUE(IsJpeg(temp));
  }
  EXPECT_EQ(QFile::permissions(vx::tempFolder()) &
                (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
            0);
}

// Another user holds the name of the private temporary folder: a capture
// without a file of the host's goes to a private folder of a name no one can
// foresee. Where no private folder can be made at all there is nowhere safe
// for the picture, in either language.
TEST_F(CaptureRoad, ATakenTemporaryFolderNameIsAvoidedAndNoneAtAllFails) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString taken = tmp.filePath(QStringLiteral("vxplugin-%1").arg(geteuid()));
  ASSERT_TRUE(QDir().mkdir(taken));
  ASSERT_TRUE(QFile::setPermissions(taken, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadOther | QFile::WriteOther |
                                               QFile::ExeOther));
  vxtest::ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  {
    vxtest::ScopedEnv tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
    QString text = QStringLiteral("Auto=1");
    EXPECT_EQ(Run(1, text), 0) << text.toStdString();
    const QString picture = GetValue(QStringLiteral("Fil"), text);
    EXPECT_TRUE(picture.startsWith(taken + u'-') && picture.endsWith(QStringLiteral("/temp.jpg")))
        << text.toStdString();
    EXPECT_GT(QFileInfo(picture).size(), 0);
    EXPECT_TRUE(QDir(taken).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  }
  vxtest::ScopedEnv tmpdir("TMPDIR", QFile::encodeName(tmp.filePath(QStringLiteral("gone"))));
  ASSERT_EQ(vx::tempFolder(), QString());
  sim_.Reset();
  QString text = QStringLiteral("Auto=1");
  EXPECT_EQ(Run(1, text), -1);
  EXPECT_EQ(text, QStringLiteral("Ingen privat tillfällig mapp finns tillgänglig"));
  QString lines = QStringLiteral("No private temporary folder is available=No temp folder");
  ASSERT_EQ(Run(5, lines), 0);
  text = QStringLiteral("Auto=1");
  EXPECT_EQ(Run(1, text), -1);
  EXPECT_EQ(text, QStringLiteral("No temp folder"));
  EXPECT_TRUE(sim_.Calls(QStringLiteral("EdsInitializeSDK")).isEmpty());
}

TEST_F(CaptureRoad, PlantedLinkAtThePictureIsReplacedNeverFollowed) {
  StoreSettingsOnce();
  const QString victim = picture(QStringLiteral("victim.txt"));
  {
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("someone else's file");
  }
  ASSERT_TRUE(QFile::link(victim, picture()));
  QString text = QStringLiteral("File=") + picture() + QStringLiteral("\tAuto=1");
  EXPECT_EQ(Run(1, text), 0);
  EXPECT_EQ(plugintest::readAll(victim), QByteArray("someone else's file"));
  EXPECT_FALSE(QFileInfo(picture()).isSymLink());
  EXPECT_TRUE(IsJpeg(picture()));
}

TEST_F(CaptureRoad, ClosedDialogReturnsTheFileNameAsRead) {
  struct Case {
    int command;
    QString text;
    QString back;
  };
  const QString path = picture();
  const Case cases[] = {
      {1, "File=" + path, path},
      {1, path, path},
      {11, "File=" + path + "\tAuto=0", path},  // command 11 with Auto=0: no automatic release
      {1, "Auto=0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    ModalDriver driver;
    driver.Then(CaptureShown, [] { Probe(*ShownCaptureDialog()).btCancel()->click(); });
    QString text = c.text;
    EXPECT_EQ(Run(c.command, text), -1);
    EXPECT_EQ(text, c.back);
    EXPECT_TRUE(driver.Done());
    EXPECT_FALSE(QFile::exists(path));
  }
  // No picture was taken in any of them.
  EXPECT_TRUE(sim_.Calls("EdsSendCommand").filter("0x00000000, 0)").isEmpty());
}

TEST_F(CaptureRoad, NoCameraGivesTheTextInEitherLanguage) {
  ASSERT_EQ(sim_.LoadScenario(R"({"cameras": []})"), 0u);
  QString text = QStringLiteral("File=") + picture() + QStringLiteral("\tAuto=1");
  EXPECT_EQ(Run(1, text), -1);
  EXPECT_EQ(text, QStringLiteral("Hittar ingen EOS-kamera ansluten till datorn"));
  QString lines = QStringLiteral(
      "No EOS-camera is connected to the computer=No EOS-camera is connected to the computer");
  ASSERT_EQ(Run(5, lines), 0);
  text.clear();
  EXPECT_EQ(Run(1, text), -1);
  EXPECT_EQ(text, QStringLiteral("No EOS-camera is connected to the computer"));
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(CaptureRoad, TranslatedTextsAreFilledLiterally) {
  // The host's translations may hold any '%': only "%s" takes the reason.
  QString lines = QStringLiteral(
      "Connection to camera failed: %s=Fel %d%n: %s (100%%)\r\n"
      "Starting remote connection to %s...=%x %s %n");
  ASSERT_EQ(Run(5, lines), 0);
  sim_.SetFault("EdsGetCameraList", -1, 0x02, 1, 0);
  QString text = QStringLiteral("File=") + picture() + QStringLiteral("\tAuto=1");
  EXPECT_EQ(Run(1, text), -1);
  EXPECT_TRUE(text.startsWith(QStringLiteral("Fel %d%n: "))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral(" (100%)"))) << text.toStdString();
  EXPECT_GT(text.size(), QStringLiteral("Fel %d%n:  (100%)").size());
  sim_.ClearFaults();
  text = QStringLiteral("File=") + picture() + QStringLiteral("\tAuto=1");
  EXPECT_EQ(Run(1, text), 0) << text.toStdString();
}

TEST_F(CaptureRoad, RemoteModeThatRaisesFailsTheCommandAndFreesEverything) {
  // Saving to the computer refused: opening remote mode raises.
  vxtest::FakeClock fake;  // the component's retries pass at once
  vx::ScopedClock clock(fake);
  sim_.SetFault("EdsSetPropertyData", 0x0B, 0x81, 1, 0);
  QString text = QStringLiteral("File=") + picture() + QStringLiteral("\tAuto=1");
  EXPECT_EQ(Run(1, text), -1);
  // The component's own message: no bilingual pair exists for it.
  EXPECT_TRUE(text.contains(QStringLiteral("0x00000081"))) << text.toStdString();
  EXPECT_EQ(text, pluginState().lastError);
  EXPECT_FALSE(pluginState().captureInProgress);
  // The camera was let go: the session closed and the SDK ended.
  EXPECT_FALSE(sim_.Calls("EdsCloseSession").isEmpty());
  EXPECT_FALSE(sim_.Calls("EdsTerminateSDK").isEmpty());
  sim_.ClearFaults();
  text = QStringLiteral("File=") + picture() + QStringLiteral("\tAuto=1");
  EXPECT_EQ(Run(1, text), 0) << text.toStdString();
}

// A host's own event filter that raises once, when the capture dialog gets its
// caption with the vendor library's version: between the dialog's creation
// and its modal loop.
class RaiseOnCaption final : public QObject {
 public:
  bool armed = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<vx::TdlgCanonEosSDK*>(watched);
    if (armed && dialog && event->type() == QEvent::WindowTitleChange &&
        dialog->windowTitle().contains(QStringLiteral(" - SDK ver. "))) {
      armed = false;
      throw std::runtime_error("the host's filter raised");
    }
    return false;
  }
};

TEST_F(CaptureRoad, WhatRaisesOnTheWayFreesTheDialogAndEndsSettingsOnlyMode) {
  RaiseOnCaption filter;
  qApp->installEventFilter(&filter);
  for (const int command : {1, 2}) {
    SCOPED_TRACE(command);
    sim_.ClearJournal();
    filter.armed = true;
    QString text = QStringLiteral("File=") + picture() + QStringLiteral("\tAuto=1");
    EXPECT_THROW(Run(command, text), std::runtime_error);
    ASSERT_FALSE(filter.armed);
    EXPECT_FALSE(AnyCaptureDialog());
    EXPECT_FALSE(pluginState().settingsOnly);
    EXPECT_FALSE(pluginState().captureInProgress);
    // The camera was let go as after any other capture.
    EXPECT_FALSE(sim_.Calls("EdsTerminateSDK").isEmpty());
    if (AnyCaptureDialog() || pluginState().settingsOnly) {
      QString none;
      Run(9, none);  // keeps the tests after this one apart
      pluginState().settingsOnly = false;
    }
  }
  qApp->removeEventFilter(&filter);
  // The next capture starts from a dialog of its own and takes the picture.
  QString text = QStringLiteral("File=") + picture() + QStringLiteral("\tAuto=1");
  EXPECT_EQ(Run(1, text), 0) << text.toStdString();
  EXPECT_TRUE(IsJpeg(picture()));
}

TEST_F(CaptureRoad, FailedSettingsStringAfterThePictureStillHandsItBack) {
  StoreSettingsOnce();
  const QString before =
      QSettings(settings_.filePath("Brenmark/RezodEvoRuzuvo.conf"), QSettings::IniFormat)
          .value("CameraSettings")
          .toString();
  // The camera stops answering once the dialog is shown: reading its
  // parameters for the settings string raises after the picture was taken.
  ModalDriver driver;
  driver.Then(CaptureShown, [this] { sim_.SetFault("EdsGetDeviceInfo", -1, 0xC1, 1, 0); });
  QString text = QStringLiteral("File=") + picture();
  // The user takes the picture with Enter.
  driver.Then([] { return CaptureShown(); },
              [] {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(ShownCaptureDialog(), &enter);
              });
  EXPECT_EQ(Run(1, text), 0);
  EXPECT_EQ(text, QStringLiteral("Fil=") + picture() + QStringLiteral("\t"));
  EXPECT_TRUE(IsJpeg(picture()));
  const QString after =
      QSettings(settings_.filePath("Brenmark/RezodEvoRuzuvo.conf"), QSettings::IniFormat)
          .value("CameraSettings")
          .toString();
  EXPECT_EQ(after, before);
}

TEST_F(CaptureRoad, FailedDownloadKeepsTheHostsFileAndCancelReturnsItsName) {
  vx::ScopedUnattendedMode attended(false);  // with a person at the screen
  {
    QFile old(picture());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the host's earlier picture");
  }
  QString shownError;
  ModalDriver driver;
  driver.Then(CaptureShown, [this] {
    sim_.SetFault("EdsDownload", -1, 0x81, 1, 0);
    Probe(*ShownCaptureDialog()).btRel()->click();
  });
  // The dialog stays open after the failed download; then the user cancels.
  driver.Then([] { return CaptureShown() && !ShownCaptureDialog()->ReleaseInProgress(); },
              [&] {
                shownError = pluginState().lastError;
                Probe(*ShownCaptureDialog()).btCancel()->click();
              });
  QString text = QStringLiteral("File=") + picture();
  EXPECT_EQ(Run(1, text), -1);
  EXPECT_EQ(text, picture());
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(plugintest::readAll(picture()), QByteArray("the host's earlier picture"));
  EXPECT_EQ(QDir(pictures_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.jpg"});
}

TEST_F(CaptureRoad, CommandsArrivingWhileTheDialogIsShownAreRefused) {
  struct Answer {
    int command;
    int result;
    QString text;
  };
  QList<Answer> answers;
  ModalDriver driver;
  driver.Then(CaptureShown, [&] {
    for (int command : {1, 11, 2, 9}) {
      QString text = QStringLiteral("File=/tmp/other.jpg");
      const int result = DispatchCommand(command, text);
      answers << Answer{command, result, text};
    }
    // The shown dialog is untouched and still works.
    ASSERT_NE(ShownCaptureDialog(), nullptr);
    Probe(*ShownCaptureDialog()).btRel()->click();
  });
  QString text = QStringLiteral("File=") + picture();
  EXPECT_EQ(Run(1, text), 0);
  EXPECT_TRUE(text.startsWith(QStringLiteral("Fil=") + picture()));
  ASSERT_EQ(answers.size(), 4);
  for (const Answer& a : answers) {
    EXPECT_EQ(a.result, -1) << a.command;
    EXPECT_EQ(a.text, QStringLiteral("En fotografering pågår redan.")) << a.command;
  }
  EXPECT_FALSE(QFile::exists("/tmp/other.jpg"));
}

// A host that has an application object without widgets: no dialog can be
// made, and the command fails the ordinary way, every time, with nothing left
// behind for the next command.
TEST(CaptureWithoutWidgets, CommandFailsWithTheReasonAndFreesNothingTwice) {
  QTemporaryDir config;
  ASSERT_TRUE(config.isValid());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", config.path());
  QProcess child;
  child.setProcessEnvironment(env);
  child.start(VX_COREHOST_CHILD, {});
  ASSERT_TRUE(child.waitForFinished(30000));
  const QString err = QString::fromUtf8(child.readAllStandardError());
  ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << err.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << err.toStdString();
  // The reason in Swedish, then in the host's translation.
  EXPECT_EQ(QString::fromUtf8(child.readAllStandardOutput()),
            QStringLiteral("-1\tInsticksprogrammets fönster behöver en QApplication, och "
                           "värdprogrammet skapade en QCoreApplication, som inte kan visa fönster: "
                           "skapa en QApplication, eller ingen så skapar insticksprogrammet en "
                           "egen\n"
                           "0\t"
                           "The plug-in's windows need a QApplication, and the host made a "
                           "QCoreApplication, which cannot show windows: make a QApplication, "
                           "or none and the plug-in makes its own=No widgets here\n"
                           "-1\tNo widgets here\n"
                           "0\t\n"))
      << err.toStdString();
  EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/never.jpg")));
}

}  // namespace
