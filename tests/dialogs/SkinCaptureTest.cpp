#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QProcess>

#include "SkinTestSupport.h"
#include "plugin/DispatchCommand.h"
#include "plugin/HostProcess.h"
#include "plugin/SdkFolder.h"
#include "util/lumutils.h"

using namespace vx;

namespace vxtest {
namespace {

// The host program takes a picture through each sample skin, unattended.
TEST(SkinHost, VxHostTakesAPictureThroughEachSampleSkin) {
  const QString host = moduleDir() + QStringLiteral("/vxhost");
  ASSERT_TRUE(QFileInfo::exists(host));
  for (const char* skin : {"Slate", "Pebble"}) {
    SCOPED_TRACE(skin);
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("shot.jpg"));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    SuppressLibraryLeaks(env);
    run.setProcessEnvironment(env);
    run.start(host,
              {QStringLiteral("4"), QStringLiteral("Skin=") + QLatin1String(skin),
               QStringLiteral("1"), QStringLiteral("File=") + file + QStringLiteral("\\tAuto=1"),
               QStringLiteral("3"), QString()});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString output = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("0\tFil=") + file)) << output.toStdString();
    EXPECT_GT(QFileInfo(file).size(), 0);
    // The capture ran with the skin shown: the settings string keeps it and
    // carries no window size.
    const QString settings = output.section(QLatin1Char('\n'), 2, 2);
    EXPECT_TRUE(settings.contains(QStringLiteral("Skin=") + QLatin1String(skin)))
        << output.toStdString();
    EXPECT_FALSE(settings.contains(QStringLiteral("Width="))) << output.toStdString();
  }
}

// An automatic capture through the plug-in's commands keeps the skinned
// window at the skin's size: the button row is only taken away from the
// normal window.
TEST(SkinCapture, AutomaticCaptureShowsTheSkinAtItsSize) {
  SimControl sim;
  ASSERT_TRUE(sim.ok());
  sim.Reset();
  vx::ScopedModuleFolder folder(moduleDir() + QStringLiteral("/"));
  QTemporaryDir out;
  QString settings = QStringLiteral("Skin=Pebble");
  ASSERT_EQ(vx::DispatchCommand(4, settings), 0);
  QSize shownSize;
  bool skinShown = false;
  QString info;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<vx::TdlgCanonEosSDK*>(QApplication::activeModalWidget());
    if (!dialog || !shownSize.isEmpty()) return;
    shownSize = dialog->size();
    skinShown = dialog->Skin().Shown();
    for (QWidget* c : Probe(*dialog).paSkin()->ownedControls())
      if (vx::controlRecord(c).contains(QStringLiteral("Info[DB]")))
        if (auto* label = qobject_cast<vx::TgaRotateLabel*>(c)) info = label->Caption();
  });
  probe.start(5);
  QString text =
      QStringLiteral("File=") + out.filePath(QStringLiteral("a.jpg")) + QStringLiteral("\tAuto=1");
  EXPECT_EQ(vx::DispatchCommand(1, text), 0) << text.toStdString();
  probe.stop();
  EXPECT_TRUE(skinShown);
  EXPECT_EQ(shownSize, QSize(640, 520));
  // The skin was loaded before the vendor library's version was read; its
  // info text still shows that version.
  const auto version =
      vx::GetFileVersionText(moduleDir() + QStringLiteral("/Canon_EOS_SDK_redist/EDSDK.DLL"));
  ASSERT_TRUE(version);
  EXPECT_EQ(info, QStringLiteral("Dodaz ovovuz IRU 2.04 (") + *version + QLatin1Char(')'));
  EXPECT_GT(QFileInfo(out.filePath(QStringLiteral("a.jpg"))).size(), 0);
  QString none;
  vx::DispatchCommand(9, none);
}

// Runs body once, as soon as widget is shown (inside its modal loop).
void WhenShown(QWidget* widget, std::function<void()> body) {
  auto* poll = new QTimer(widget);
  QObject::connect(poll, &QTimer::timeout, widget, [widget, poll, body] {
    if (!widget->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    body();
  });
  poll->start(5);
}

using SkinSettingsTest = SkinFixture;

TEST_F(SkinSettingsTest, TheSkinComboListsTheSkinsAndAChoiceShowsAtOnce) {
  OpenLiveView();
  state.settingsSent = true;
  Write(QStringLiteral("extra"), TestSkin());
  dialog->DoSetRotate(90);
  QStringList items;
  QString chosen, removed;
  int turned = -1;
  WhenShown(&settings().Dialog(), [&] {
    QComboBox* combo = settings().cbSkin();
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    const int pebble = combo->findText(QStringLiteral("Pebble"));
    combo->setCurrentIndex(pebble);
    emit combo->activated(pebble);
    chosen = dialog->Skin().Current();
    turned = dialog->Skin().Shown() ? dialog->Skin().Angle() : -1;
    settings()->done(1);
  });
  EXPECT_TRUE(dialog->ShowSettings());
  ASSERT_FALSE(items.isEmpty());
  EXPECT_EQ(items.takeFirst(), QStringLiteral("(Ingenting)"));
  items.sort();
  EXPECT_EQ(items, QStringList({"Pebble", "Slate", "extra"}));
  EXPECT_EQ(chosen, QStringLiteral("Pebble"));
  EXPECT_EQ(turned, 90);  // the new skin took the current rotation
  const QString string = dialog->BuildSettingsString();
  EXPECT_EQ(vx::GetValue(QStringLiteral("Skin"), string), QStringLiteral("Pebble"));
  EXPECT_FALSE(vx::HasKey(QStringLiteral("Width"), string));

  // "(Ingenting)" takes the skin away; the string then keeps the window size.
  WhenShown(&settings().Dialog(), [&] {
    QComboBox* combo = settings().cbSkin();
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    removed = dialog->Skin().Current();
    settings()->done(1);
  });
  EXPECT_TRUE(dialog->ShowSettings());
  EXPECT_TRUE(NormalWindow());
  const QString after = dialog->BuildSettingsString();
  EXPECT_FALSE(vx::HasKey(QStringLiteral("Skin"), after));
  EXPECT_TRUE(vx::HasKey(QStringLiteral("Width"), after));
}

}  // namespace
}  // namespace vxtest
