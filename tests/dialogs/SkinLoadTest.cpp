/*
 * Loads skins by name into a capture dialog and checks what each load leaves behind. The fixture
 * gives the dialog a temporary module folder, tests add their own skin files to it, and Load then
 * ends in one of three ways: the skin is shown, the normal window comes back silently, or it comes
 * back with one message box. The form's live view and click labels move onto the skin panel and
 * back, so the tests compare parents, geometry and child order as well as visibility. Message
 * boxes collect in boxes.shown, so a count of one holds only if nothing earlier in the test added
 * a box.
 */
#include <QTimer>

#include "SkinTestSupport.h"
#include "layout/LayoutData.h"
#include "platform/DiagnosticLog.h"

namespace vxtest {
namespace {

using SkinLoadTest = SkinFixture;

TEST_F(SkinLoadTest, SampleSkinsPlaceTheLiveViewClickAreasAndTexts) {
  // The version set here must come back in brackets at the end of the info text checked further
  // down.
  dialog->SetSdkVersion(QStringLiteral("2.14.0.3"));
  for (const char* name : {"Slate", "Pebble"}) {
    SCOPED_TRACE(name);
    dialog->Skin().Load(QLatin1String(name));
    ASSERT_EQ(dialog->Skin().Current(), QLatin1String(name));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(form().paSkin()->isHidden());
    EXPECT_TRUE(form().paNoSkin()->isHidden());
    ASSERT_TRUE(dialog->Skin().Elements().conMask && dialog->Skin().Elements().conVF);
    // Both live view controls must move to the panel and take the placeholder's box, although only
    // one shows at a time: Image1 at angle 0, ImageR after a turn by 90.
    for (QWidget* image :
         {static_cast<QWidget*>(form().Image1()), static_cast<QWidget*>(form().ImageR())}) {
      EXPECT_EQ(image->parentWidget(), form().paSkin());
      EXPECT_EQ(image->geometry(), dialog->Skin().Elements().conVF->geometry());
    }
    // Each click label lies over its normal picture; the other forms stay hidden.
    const struct {
      QWidget* label;
      QWidget* normal;
      QWidget* down;
      QWidget* over;
    } areas[] = {
        {form().lumlabTakePicture(), dialog->Skin().Elements().conTakePicture,
         dialog->Skin().Elements().conTakePictureDown,
         dialog->Skin().Elements().conTakePictureOver},
        {form().lumlabSettings(), dialog->Skin().Elements().conSettings,
         dialog->Skin().Elements().conSettingsDown, dialog->Skin().Elements().conSettingsOver},
        {form().lumlabCancel(), dialog->Skin().Elements().conCancel,
         dialog->Skin().Elements().conCancelDown, dialog->Skin().Elements().conCancelOver},
    };
    for (const auto& a : areas) {
      // The pointers are dereferenced below, so a missing picture has to end the test here. The
      // sample skins bring all three pictures for each button; a skin with fewer can still load.
      ASSERT_TRUE(a.normal && a.down && a.over);
      EXPECT_EQ(a.label->geometry(), a.normal->geometry());
      EXPECT_FALSE(a.normal->isHidden());
      EXPECT_TRUE(a.down->isHidden());
      EXPECT_TRUE(a.over->isHidden());
      // The label is above every skin control.
      const QObjectList order = form().paSkin()->children();
      // Qt keeps sibling widgets in stacking order in children(), the last one on top. A lower
      // index therefore means further down, and a control above the label would get the mouse
      // clicks meant for it.
      for (QWidget* c : form().paSkin()->ownedControls())
        EXPECT_LT(order.indexOf(c), order.indexOf(a.label));
    }
    // The texts bound to skin values show them.
    ASSERT_TRUE(Label(QStringLiteral("datTitle[DB]")));
    EXPECT_EQ(Label(QStringLiteral("datTitle[DB]"))->Caption(), QStringLiteral("Dodaz ovovuz IRU"));
    EXPECT_EQ(Label(QStringLiteral("datInfo[DB]"))->Caption(),
              QStringLiteral("Dodaz ovovuz IRU 2.04 (2.14.0.3)"));
    EXPECT_EQ(Label(QStringLiteral("datTakePicture[DB]"))->Caption(), QStringLiteral("Ta bild"));
    EXPECT_EQ(Label(QStringLiteral("datCancel[DB]"))->Caption(), QStringLiteral("Avbryt"));
    // The window is the skin's size, without frame, cut to the mask.
    EXPECT_EQ(dialog->size(), form().paSkin()->size());
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(dialog->mask().isEmpty());
  }
}

// Compares two orders: ownedControls() lists the skin's controls, while children() gives the
// stacking of everything on the panel. The live view has to sit right after its placeholder, so
// that later skin controls can cover it.
TEST_F(SkinLoadTest, LiveViewLiesAbovePlaceholderAndBelowWhatWasBuiltAfterIt) {
  dialog->Skin().Load(QStringLiteral("Slate"));
  const QObjectList order = form().paSkin()->children();
  const QList<QWidget*> owned = form().paSkin()->ownedControls();
  const qsizetype vf = owned.indexOf(dialog->Skin().Elements().conVF.data());
  // Without the placeholder in the list indexOf gives -1, and i <= vf would then be false for
  // every control, so the loop would test against a meaningless limit.
  ASSERT_GE(vf, 0);
  for (qsizetype i = 0; i < owned.size(); ++i) {
    const bool below = order.indexOf(owned[i]) < order.indexOf(form().Image1());
    // With the placeholder at index 3, for example, controls 0 to 3 must be below Image1 and those
    // from 4 on above it.
    EXPECT_EQ(below, i <= vf) << vx::controlRecord(owned[i]).toStdString();
  }
}

TEST_F(SkinLoadTest, OnlyTheHoverPictureGivesTheClickAreaAndStaysHidden) {
  TestSkin s;
  // The test skin takes the part before the underscore to choose the box, so this picture lands
  // where the normal one would: index 0, which is 56 x 32 pixels at (8, 112).
  s.buttons = {"takepicture_over", "settings", "cancel"};
  Write(QStringLiteral("hover"), s);
  dialog->Skin().Load(QStringLiteral("hover"));
  ASSERT_EQ(dialog->Skin().Current(), QStringLiteral("hover"));
  // No normal picture exists, so the label can only have taken its place from the hover picture.
  // That picture must still start hidden, as nothing is hovering.
  EXPECT_FALSE(dialog->Skin().Elements().conTakePicture);
  ASSERT_TRUE(dialog->Skin().Elements().conTakePictureOver);
  EXPECT_EQ(form().lumlabTakePicture()->geometry(), TestButtonBox(0));
  EXPECT_TRUE(dialog->Skin().Elements().conTakePictureOver->isHidden());
  EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(SkinLoadTest, MissingElementsShowTheirMessageAndFallBack) {
  struct Case {
    const char* name;
    TestSkin skin;
    QString message;  // empty: silent fallback
  };
  TestSkin noCancel;
  noCancel.buttons = {"takepicture", "settings"};
  TestSkin noView;
  noView.viewFinder = false;
  TestSkin noMask;
  noMask.mask = false;
  TestSkin noSettings;
  // The pressed picture alone is enough for the take picture button, so the message has to name
  // Settings and not the first button.
  noSettings.buttons = {"takepicture_down", "cancel"};
  const Case cases[] = {
      {"nocancel", noCancel, QStringLiteral("Kontroll saknas. (Cancel)")},
      {"noview", noView, QStringLiteral("Kontroll saknas. (VF)")},
      {"nosettings", noSettings, QStringLiteral("Kontroll saknas. (Settings)")},
      {"nomask", noMask, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Boxes add up over the cases, and each case expects either none or exactly one.
    boxes.shown.clear();
    // Starting from a shown skin makes NormalWindow() prove that the fallback undoes a skin; on a
    // fresh dialog it could hold without Load doing anything.
    dialog->Skin().Load(QStringLiteral("Slate"));  // from a shown skin
    ASSERT_FALSE(form().paSkin()->isHidden());
    Write(QLatin1String(c.name), c.skin);
    dialog->Skin().Load(QLatin1String(c.name));
    EXPECT_TRUE(NormalWindow());
    // NormalWindow() does not look at the window flags, so the return of the frame is checked
    // separately.
    EXPECT_FALSE(dialog->windowFlags() & Qt::FramelessWindowHint);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(boxes.shown.isEmpty());
    } else {
      ASSERT_EQ(boxes.shown.size(), 1);
      EXPECT_EQ(boxes.shown[0].text, c.message);
      EXPECT_TRUE(boxes.shown[0].flags & vx::MbIconInformation);
    }
  }
}

TEST_F(SkinLoadTest, EnglishTextsFollowTheBilingualRule) {
  // The old dialog goes first because make_unique would otherwise build the new one while the old
  // one still exists, with both using the same state.
  dialog.reset();
  dialog = std::make_unique<vx::TdlgCanonEosSDK>(
      state, vx::CaptureServices{[](const QString& en, const QString&) { return en; }});
  // Leaving out the cancel button provokes a message, so the language choice is tested on message
  // boxes as well as on skin texts.
  TestSkin s;
  s.buttons = {"takepicture", "settings"};
  Write(QStringLiteral("nocancel"), s);
  dialog->Skin().Load(QStringLiteral("Slate"));
  EXPECT_EQ(Label(QStringLiteral("datTakePicture[DB]"))->Caption(), QStringLiteral("Take picture"));
  EXPECT_EQ(Label(QStringLiteral("datSettings[DB]"))->Caption(), QStringLiteral("Settings"));
  dialog->Skin().Load(QStringLiteral("nocancel"));
  ASSERT_EQ(boxes.shown.size(), 1);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Control missing. (Cancel)"));
}

TEST_F(SkinLoadTest, AFileThatCannotBeReadFailsStageFive) {
  QFile bad(skinDir() + QStringLiteral("broken.vxb"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write(
      "12\tx7\xFE"
      "typcsz");  // a size that is not a number
  // Closing flushes the buffered bytes to disk; Load opens the file by itself and must find them
  // there.
  bad.close();
  // The file exists under a valid name, so this failure is reported with its stage number, whereas
  // a name without a file falls back silently.
  dialog->Skin().Load(QStringLiteral("broken"));
  EXPECT_TRUE(NormalWindow());
  ASSERT_EQ(boxes.shown.size(), 1);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Fel: Ladda skal 5"));
}

// A skin of 30,000 shapes (1 MB of records) would be 30,000 sibling widgets,
// which Qt paints one stack frame each: it is refused at stage five, with the
// reason in the log, and the plain dialog is shown.
TEST_F(SkinLoadTest, ASkinOfTooManyRecordsFallsBackWithItsReasonLogged) {
  // The default test skin has all the required elements, so only the number of records can make
  // the load fail.
  vxskin::SkinFile huge = vxtest::MakeTestSkin({});
  // The boxes stay inside the 200 x 160 skin: the largest left edge is 149 and 149 + 40 = 189, the
  // largest top edge is 99 and 99 + 40 = 139. Position is thus no reason to refuse them.
  for (int i = 0; i < 30000; ++i)
    huge.record(vxskin::Record(QStringLiteral("shp")).box(QRect(i % 150, i % 100, 40, 40)));
  ASSERT_TRUE(huge.write(skinDir() + QStringLiteral("huge.vxb")));
  QStringList logged;
  vx::setDiagnosticLogSink([&](const QString& line) { logged << line; });
  dialog->Skin().Load(QStringLiteral("huge"));
  // The sink refers to the local list, so it is removed before the first ASSERT that could leave
  // the test and end the list's life.
  vx::setDiagnosticLogSink({});
  EXPECT_TRUE(NormalWindow());
  ASSERT_EQ(boxes.shown.size(), 1);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Fel: Ladda skal 5"));
  // Each text must occur in exactly one logged line; the same line may hold both.
  EXPECT_TRUE(logged.filter(QStringLiteral("Skin stage 5 failed")).size() == 1 &&
              logged.filter(QStringLiteral("more than 2000")).size() == 1)
      << logged.join(u'\n').toStdString();
}

TEST_F(SkinLoadTest, SecondFolderIsUsedWhenTheFirstHasNoSuchSkin) {
  Write(QStringLiteral("spare"), TestSkin(), root() + QStringLiteral("skin/"));
  dialog->Skin().Load(QStringLiteral("spare"));
  EXPECT_EQ(dialog->Skin().Current(), QStringLiteral("spare"));
  EXPECT_FALSE(form().paSkin()->isHidden());
  // Spare is still shown at this point, so a name found in neither folder must also take the
  // current skin away, without a message.
  dialog->Skin().Load(QStringLiteral("nowhere"));
  EXPECT_TRUE(NormalWindow());
  EXPECT_TRUE(boxes.shown.isEmpty());
}

// A skin is a name: anything that would make the name a path is a skin that
// exists in neither folder, even when the file it points at exists.
TEST_F(SkinLoadTest, NamesThatAreNotPlainFileNamesFallBackSilently) {
  // These files really exist, one level above the skin folders and in a folder beside them. If a
  // name were simply joined to a folder, "../outside" and "../sub/inner" would find them.
  Write(QStringLiteral("outside"), TestSkin(), root());
  QDir().mkpath(root() + QStringLiteral("sub"));
  Write(QStringLiteral("inner"), TestSkin(), root() + QStringLiteral("sub/"));
  // Backslash and drive forms must be refused on every platform, not just where they work as
  // paths. The last name holds a NUL character, so it is a different name from Slate although it
  // starts like it.
  const QString names[] = {
      QStringLiteral("../outside"),
      QStringLiteral("..\\outside"),
      root() + QStringLiteral("outside"),
      QStringLiteral("C:\\outside"),
      QStringLiteral("C:outside"),
      QStringLiteral("../sub/inner"),
      QStringLiteral("."),
      QStringLiteral(".."),
      QStringLiteral("   "),
      QStringLiteral("Slate") + QChar(u'\0') + QStringLiteral("x"),
  };
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_FALSE(vx::IsPlainSkinName(name));
    EXPECT_TRUE(vx::FindSkinFile(name).isEmpty());
    // Slate is loaded again before each name, so every fallback starts from a shown skin.
    dialog->Skin().Load(QStringLiteral("Slate"));
    dialog->Skin().Load(name);
    EXPECT_TRUE(NormalWindow());
  }
  EXPECT_TRUE(boxes.shown.isEmpty());
  // Ordinary names, dots inside included, stay names.
  for (const char* ok : {"Slate", "my.skin", "a b", "..x"}) EXPECT_TRUE(vx::IsPlainSkinName(ok));
}

// Stored strings come from a platform whose file names ignore case: a skin is
// found whatever the case of its name, the file of exactly that name first.
TEST_F(SkinLoadTest, SkinNamesFindTheirFilesWithoutRegardToCase) {
  // Two files that differ only in case, which needs a file system that keeps them apart. Each name
  // must find its own file and not the first one that matches without regard to case.
  Write(QStringLiteral("Twin"), TestSkin());
  Write(QStringLiteral("twin"), TestSkin());
  Write(QStringLiteral("Spare"), TestSkin(), root() + QStringLiteral("skin/"));
  const struct {
    const char* name;
    QString file;  // empty: no skin
  } cases[] = {
      {"slate", skinDir() + QStringLiteral("Slate.vxb")},
      {"PEBBLE", skinDir() + QStringLiteral("Pebble.vxb")},
      {"Twin", skinDir() + QStringLiteral("Twin.vxb")},
      {"twin", skinDir() + QStringLiteral("twin.vxb")},
      {"spARE", root() + QStringLiteral("skin/Spare.vxb")},
      {"Sl*te", QString()},  // a name, never a pattern
      {"[Ss]late", QString()},
      {"../canon_eos_sdk_skin/slate", QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The result carries the file's own spelling, not the requested one: "PEBBLE" gives
    // Pebble.vxb. "spARE" has no match in the first folder, so the search that ignores case must
    // go on to the second.
    EXPECT_EQ(vx::FindSkinFile(QString::fromLatin1(c.name)), c.file);
  }
  dialog->Skin().Load(QStringLiteral("slate"));
  EXPECT_EQ(dialog->Skin().Current(), QStringLiteral("slate"));  // as the string stored it
  EXPECT_FALSE(form().paSkin()->isHidden());
  EXPECT_TRUE(dialog->Skin().Elements().conMask && dialog->Skin().Elements().conVF);
  EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(SkinLoadTest, RebuildingKeepsTheFormsControlsOnThePanel) {
  // A QPointer turns null when its widget is destroyed. It shows here whether the form's own
  // controls outlive the skin controls they share a panel with.
  const QPointer<QWidget> image1 = form().Image1();
  const QPointer<QWidget> label = form().lumlabCancel();
  dialog->Skin().Load(QStringLiteral("Slate"));
  // Taken before the second load, which replaces the elements; the old mask must be destroyed by
  // the time that load returns.
  const QPointer<QWidget> oldMask = dialog->Skin().Elements().conMask.data();
  dialog->Skin().Load(QStringLiteral("Pebble"));
  EXPECT_TRUE(oldMask.isNull());  // the previous skin's controls are freed
  EXPECT_TRUE(image1 && label);
  EXPECT_EQ(label->parentWidget(), form().paSkin());
  dialog->Skin().Load(QString());
  ASSERT_TRUE(image1);
  EXPECT_TRUE(NormalWindow());
  EXPECT_FALSE(form().Image1()->isHidden());  // angle 0
  EXPECT_TRUE(form().ImageR()->isHidden());
  EXPECT_EQ(form().Image1()->geometry(), form().paIm()->rect());
}

TEST_F(SkinLoadTest, NormalWindowRestoresTheRotationOfTheLiveView) {
  dialog->DoSetRotate(90);
  dialog->Skin().Load(QStringLiteral("Slate"));
  dialog->Skin().Load(QString());
  EXPECT_TRUE(form().Image1()->isHidden());
  EXPECT_FALSE(form().ImageR()->isHidden());
  // A dialog rotation of 90 appears on the control as 270, which is 360 - 90. The turn was set
  // before the skin was loaded and must survive both loads.
  EXPECT_EQ(form().ImageR()->Angle(), 270);
}

// Changing the frame of a dialog in its modal loop must not end the loop.
TEST_F(SkinLoadTest, ChangingSkinsWhileModalKeepsTheDialogOpen) {
  bool stillShown = false;
  // The timer fires once exec() runs its event loop, so the skin changes happen while the dialog
  // is modal. Each change between framed and frameless alters the window flags, and Qt hides a
  // window when these change.
  QTimer::singleShot(0, dialog.get(), [&] {
    dialog->Skin().Load(QStringLiteral("Pebble"));
    dialog->Skin().Load(QString());
    dialog->Skin().Load(QStringLiteral("Slate"));
    // Handles the events left over from the changes first, so that a pending close or hide would
    // show in isVisible().
    QCoreApplication::processEvents();
    stillShown = dialog->isVisible();
    // The value 7 marks this call as the one that ended the loop; a loop ended early by a skin
    // change would not return it.
    dialog->done(7);
  });
  EXPECT_EQ(dialog->exec(), 7);
  EXPECT_TRUE(stillShown);
  EXPECT_EQ(dialog->Skin().Current(), QStringLiteral("Slate"));
}

TEST_F(SkinLoadTest, ClickLabelsRunTheButtonHandlers) {
  dialog->Skin().Load(QStringLiteral("Slate"));
  int result = -1;
  // Sends the click straight to the label from inside the modal loop, without the window system.
  // The cancel handler has to end the dialog, as nothing else here makes exec() return.
  QTimer::singleShot(0, dialog.get(), [&] {
    const QPoint at = form().lumlabCancel()->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, form().lumlabCancel()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // On a release Qt reports the buttons still held, so the left button is named as the cause but
    // the held set is empty.
    QMouseEvent release(QEvent::MouseButtonRelease, at, form().lumlabCancel()->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form().lumlabCancel(), &press);
    QCoreApplication::sendEvent(form().lumlabCancel(), &release);
  });
  result = dialog->exec();
  EXPECT_EQ(result, 2);
}

}  // namespace
}  // namespace vxtest
