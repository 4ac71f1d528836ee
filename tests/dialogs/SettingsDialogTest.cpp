// The settings dialog's own behaviour: its handlers, the AF mode box as it is
// shown, and the file listing of the skin folder.
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>
#include <stdexcept>

#include "SettingsFixture.h"

namespace vxtest {
namespace {

using SettingsDialog = SettingsFixture;

// Size is checked as a lower bound only, since the font in use can widen the form. The item texts
// are fixed by index, so inserting or reordering delay entries breaks this test.
TEST_F(SettingsDialog, FormHasItsCaptionSizeAndItems) {
  vx::SettingsDialogProbe s = settings();
  EXPECT_EQ(s->windowTitle(), QStringLiteral("Inställningar"));
  // The design's size, or larger where the font in use needs room.
  EXPECT_GE(s->width(), 236);
  EXPECT_GE(s->height(), 425);
  EXPECT_TRUE(s->windowFlags() & Qt::WindowStaysOnTopHint);
  ASSERT_EQ(s.cbDelay()->count(), 11);
  EXPECT_EQ(s.cbDelay()->itemText(0), QStringLiteral("(Ingenting)"));
  EXPECT_EQ(s.cbDelay()->itemText(10), QStringLiteral("10 sek"));
  EXPECT_EQ(s.cbSkin()->itemText(0), QStringLiteral("(Ingenting)"));
  EXPECT_EQ(s.cbAfterMode()->count(), 3);
  EXPECT_EQ(s.btCancel()->text(), QStringLiteral("Avbryt"));
  EXPECT_TRUE(s.btOK()->isDefault());
  // One box per camera setting, in the dialog's places, named as the table names them.
  QStringList names, expected(int(vx::CameraSettings().size()));
  for (const QComboBox* box : s.CameraCombos()) names << box->objectName();
  // The table's order need not be the dialog's: each name goes to its dialogPlace in a list
  // already sized to the table, so places must lie between 0 and size - 1. Two settings sharing a
  // place would leave another entry empty and fail the comparison.
  for (const vx::CameraSetting& setting : vx::CameraSettings())
    expected[setting.dialogPlace] = QString::fromLatin1(setting.label.boxName);
  EXPECT_EQ(names, expected);
}

TEST_F(SettingsDialog, RotationButtonsTurnByQuarters) {
  vx::SettingsDialogProbe s = settings();
  s.btRotRight()->click();
  s.btRotRight()->click();
  EXPECT_EQ(s.AngleTag(), 180);
  EXPECT_EQ(s.laAng()->text(), QStringLiteral("180 °"));
  // Turning the capture dialog back must also reset the angle kept here: from 0 a left turn wraps
  // to 270, while from a stale 180 it would give 90.
  dialog->DoSetRotate(0);
  s.btRotLeft()->click();
  EXPECT_EQ(s.AngleTag(), 270);
  EXPECT_EQ(s.laAng()->text(), QStringLiteral("270 °"));
  EXPECT_TRUE(s->Changed());
}

TEST_F(SettingsDialog, DelayAndAfterModeTakeEffectAtOnce) {
  vx::SettingsDialogProbe s = settings();
  ASSERT_TRUE(ChooseItem(s.cbDelay(), QStringLiteral("3 sek")));
  EXPECT_EQ(state.delaySeconds, 3);
  EXPECT_TRUE(s->Changed());
  s.cbAfterMode()->setCurrentIndex(2);
  // setCurrentIndex alone does not send activated, which Qt keeps for a user's choice, so the test
  // sends it by hand.
  emit s.cbAfterMode()->activated(2);
  EXPECT_EQ(state.afterMode, 2);
  // Set in code, the boxes change nothing.
  s.cbDelay()->setCurrentIndex(7);
  EXPECT_EQ(state.delaySeconds, 3);
}

TEST_F(SettingsDialog, ChoosingNoSkinRemovesTheSkinAndCountsAsAChange) {
  vx::SettingsDialogProbe s = settings();
  EXPECT_FALSE(s->Changed());
  ASSERT_TRUE(ChooseItem(s.cbSkin(), QStringLiteral("(Ingenting)")));
  EXPECT_TRUE(dialog->Skin().Current().isEmpty());
  // isHidden asks for the panel's own state; isVisible would also be false whenever a parent is
  // not shown.
  EXPECT_TRUE(form().paSkin()->isHidden());
  EXPECT_TRUE(s->Changed());
}

TEST_F(SettingsDialog, SkinChoiceTakesTheCurrentRotation) {
  vx::SettingsDialogProbe s = settings();
  s.cbSkin()->addItem(QStringLiteral("Other"));
  QStringList calls;
  // The actions are told apart by position: the second gets the angle, the fifth the skin name.
  // Both write to one list, so the order of the calls is checked too.
  s->SetActions({{},
                 [&](int angle) { calls << QStringLiteral("rotate %1").arg(angle); },
                 {},
                 {},
                 [&](const QString& name) { calls << QStringLiteral("skin ") + name; },
                 {}});
  ASSERT_TRUE(ChooseItem(s.cbSkin(), QStringLiteral("Other")));
  EXPECT_EQ(calls, QStringList{"skin Other"});  // angle 0: no turn
  s->SetAngle(90);
  // Drops anything SetAngle itself recorded, so that only the calls of the next choice are
  // compared.
  calls.clear();
  ASSERT_TRUE(ChooseItem(s.cbSkin(), QStringLiteral("(Ingenting)")));
  // The "(Ingenting)" item arrives as an empty name, and the rotation follows the skin change, so
  // it is applied to the new skin.
  EXPECT_EQ(calls, (QStringList{"skin ", "rotate 90"}));
}

// The exception has to be caught inside the handler, as Qt does not support throwing through a
// signal's delivery. The change flag may be set only after the action has succeeded.
TEST_F(SettingsDialog, FailingSkinChangeShowsTheDeveloperBoxAndIsNoChange) {
  vx::SettingsDialogProbe s = settings();
  s->SetActions(
      {{}, {}, {}, {}, [](const QString&) { throw std::runtime_error("broken skin"); }, {}});
  ASSERT_TRUE(ChooseItem(s.cbSkin(), QStringLiteral("(Ingenting)")));
  ASSERT_EQ(boxes.shown.size(), 1);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("error skin change"));
  EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("String"));
  EXPECT_FALSE(s->Changed());
}

TEST_F(SettingsDialog, AfModeBoxAsShownFollowsTheCurrentValue) {
  sim.Reset();
  ASSERT_EQ(sim.LoadScenario(R"({"cameras": [{"model": "Canon EOS MF", "newProtocol": true,
      "liveView": true, "properties": {"0x404": {"value": [3], "allowed": [0, 1, 2, 3]}}}]})"),
            0u);
  OpenRemote(true);
  // Brings the camera's value 3 into the box, which the next check reads as "Manual focus".
  form().UpdateComboValues();
  vx::SettingsDialogProbe s = settings();
  ASSERT_EQ(s.Combo(QStringLiteral("AFMode"))->currentText(), QStringLiteral("Manual focus"));
  s->show();
  EXPECT_FALSE(s.Combo(QStringLiteral("AFMode"))->isEnabled());
  EXPECT_FALSE(s.LabelAFMode()->isEnabled());
  s->hide();
  // Made while hidden: the box is enabled or disabled anew at the next showing. Four values are
  // allowed in both cases, so the current value decides, not the number of items.
  s.Combo(QStringLiteral("AFMode"))->setCurrentIndex(0);  // one-shot, four items
  s->show();
  EXPECT_TRUE(s.Combo(QStringLiteral("AFMode"))->isEnabled());
  EXPECT_TRUE(s.LabelAFMode()->isEnabled());
  EXPECT_FALSE(s->Changed());  // reset at every showing
  s->hide();
}

TEST_F(SettingsDialog, EscapeDoesNotCancel) {
  vx::SettingsDialogProbe s = settings();
  // exec blocks, so both steps are queued beforehand. Had Escape closed the dialog, exec would
  // return 0 for rejected instead of the 1 that OK gives.
  ModalDriver driver;
  driver
      .Then([&] { return s->isVisible(); },
            [&] {
              QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
              QCoreApplication::sendEvent(&s.Dialog(), &escape);
            })
      .Then([&] { return true; }, [&] { s.btOK()->click(); });
  EXPECT_EQ(s->exec(), 1);
}

class SkinFolderListing : public ::testing::Test {
 protected:
  // A failed ASSERT here leaves only this helper; the calling test goes on.
  void Touch(const QString& name) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QTemporaryDir dir;
  vx::FileNameList files;
};

// Three of the six entries count: the dot file, the .txt file and the folder are left out, while
// D.VXB matches despite its case. Names are compared as a set, so their order is free.
TEST_F(SkinFolderListing, ListsMatchingFilesWithoutExtension) {
  for (const char* name : {"a.vxb", "b.vxb", "c.txt", ".hidden.vxb", "D.VXB"})
    Touch(QString::fromLatin1(name));
  QDir(dir.path()).mkdir(QStringLiteral("folder.vxb"));
  EXPECT_EQ(files.ListFileNames(dir.path(), QStringLiteral("*.vxb")), 3);
  EXPECT_EQ(QSet<QString>(files.FileNames().begin(), files.FileNames().end()),
            (QSet<QString>{"a", "b", "D"}));
  // With a trailing separator on the folder, the same.
  EXPECT_EQ(files.ListFileNames(dir.path() + u'/', QStringLiteral("*.vxb;")), 3);
}

TEST_F(SkinFolderListing, MasksAreTakenOneByOneAndKeepDuplicates) {
  for (const char* name : {"a.vxb", "b.txt", "noext"}) Touch(QString::fromLatin1(name));
  // Results come mask by mask: a.vxb fits both "*.vxb" and "a.*" and is listed twice. In the third
  // case the list ends before "*.vxb", so only b is found.
  const struct {
    const char* masks;
    QStringList names;
  } cases[] = {
      {"*.vxb;*.txt", {"a", "b"}},
      {"*.vxb;a.*", {"a", "a"}},
      {"*.txt;;*.vxb", {"b"}},  // an empty mask ends the list
      {"", {"a", "b", "noext"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.masks);
    EXPECT_EQ(files.ListFileNames(dir.path(), QString::fromLatin1(c.masks)), c.names.size());
    QStringList got = files.FileNames();
    QStringList want = c.names;
    if (QString::fromLatin1(c.masks).isEmpty()) {  // one mask: the file system's order
      got.sort();
      want.sort();
    }
    EXPECT_EQ(got, want);
  }
}

TEST_F(SkinFolderListing, EmptyOrMissingFolderGivesNothing) {
  Touch(QStringLiteral("a.vxb"));
  // Fills the list first, so the empty result below also proves that a new listing discards the
  // old names.
  ASSERT_EQ(files.ListFileNames(dir.path(), QStringLiteral("*.vxb")), 1);
  // An empty path must not be taken for the current directory, as QDir would take it.
  EXPECT_EQ(files.ListFileNames(QString(), QStringLiteral("*.vxb")), 0);
  EXPECT_TRUE(files.FileNames().isEmpty());
  EXPECT_EQ(files.ListFileNames(dir.filePath(QStringLiteral("missing")), QString()), 0);
}

}  // namespace
}  // namespace vxtest
