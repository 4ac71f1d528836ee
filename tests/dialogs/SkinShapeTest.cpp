/*
 * Checks how a mask picture becomes the window's shape and how a skin turns with the live view.
 * The plain tests feed the free functions with small inputs whose results can be worked out by
 * hand: pixel classes, regions, turned bounds and the module list. The fixture tests then load
 * whole skins and use those same functions to predict what the dialog should look like after a
 * turn. Regions are compared by area, because the same pixels can be split into rectangles in
 * different ways.
 */
#include "SkinTestSupport.h"
#include "layout/ExShape.h"

namespace vxtest {
namespace {

using vx::SkinMaskClassType;

// Two regions cover the same pixels (however they are split into rectangles).
bool SameArea(const QRegion& a, const QRegion& b) { return a.xored(b).isEmpty(); }

TEST(SkinMask, PixelClassesFollowTheThresholds) {
  const struct {
    // The rows sit on both sides of each limit. White needs all channels at 148 or more and wins
    // over red, which (148, 148, 148) would otherwise fit too. Red allows the other two channels
    // up to 200, while blue and green allow theirs only up to 108. What fits none, such as (147,
    // 255, 255), is black and so stays part of the shape.
    int r, g, b;
    SkinMaskClassType kind;
  } cases[] = {
      {148, 148, 148, SkinMaskClassType::White}, {255, 255, 255, SkinMaskClassType::White},
      {147, 255, 255, SkinMaskClassType::Black}, {148, 200, 147, SkinMaskClassType::Red},
      {255, 0, 0, SkinMaskClassType::Red},       {255, 201, 100, SkinMaskClassType::Black},
      {255, 100, 201, SkinMaskClassType::Black}, {108, 108, 148, SkinMaskClassType::Blue},
      {109, 108, 255, SkinMaskClassType::Black}, {108, 148, 108, SkinMaskClassType::Green},
      {0, 255, 109, SkinMaskClassType::Black},   {0, 0, 0, SkinMaskClassType::Black},
      {147, 147, 147, SkinMaskClassType::Black},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vx::SkinMaskClass(qRgb(c.r, c.g, c.b)), c.kind) << c.r << "," << c.g << "," << c.b;
}

TEST(SkinMask, RegionIsTheUnionOfNonWhiteRunsPerRow) {
  // Row 0: W R R B W ; row 1: all white ; row 2: K W W W G (runs end at the row's end)
  QImage mask(5, 3, QImage::Format_RGB32);
  mask.fill(Qt::white);
  mask.setPixel(1, 0, qRgb(200, 0, 0));
  mask.setPixel(2, 0, qRgb(200, 0, 0));
  mask.setPixel(3, 0, qRgb(0, 0, 200));
  mask.setPixel(0, 2, qRgb(0, 0, 0));
  mask.setPixel(4, 2, qRgb(0, 200, 0));
  const QRegion region = vx::SkinRegionFromMask(mask);
  QRegion expected;
  // The red pixels at 1 and 2 and the blue one at 3 touch, so they make one run of width 3.
  expected += QRect(1, 0, 3, 1);
  expected += QRect(0, 2, 1, 1);
  expected += QRect(4, 2, 1, 1);
  EXPECT_TRUE(SameArea(region, expected));
  // Touching runs of different classes form one rectangle; equal rows one band.
  EXPECT_EQ(region.rectCount(), 3);
  // Six equal rows must merge into one rectangle. The null image after it gives an empty region.
  QImage block(4, 6, QImage::Format_RGB32);
  block.fill(Qt::black);
  EXPECT_EQ(vx::SkinRegionFromMask(block).rectCount(), 1);
  EXPECT_TRUE(vx::SkinRegionFromMask(QImage()).isEmpty());
}

TEST(SkinTurn, BoundsTableAndNonNegativeDelta) {
  const QRect b(10, 20, 30, 40);  // L T w h in a window of 200 x 100
  // A quarter turn clockwise makes the distance from the bottom edge the new left: 100 - 20 - 40 =
  // 40, with the old left 10 as the new top and the sides swapped.
  EXPECT_EQ(vx::RotatedSkinBounds(90, b, 200, 100), QRect(100 - 20 - 40, 10, 40, 30));
  EXPECT_EQ(vx::RotatedSkinBounds(180, b, 200, 100), QRect(200 - 10 - 30, 100 - 20 - 40, 30, 40));
  // The other way round, the old top 20 becomes the left, and the distance from the right edge,
  // 200 - 10 - 30 = 160, becomes the top.
  EXPECT_EQ(vx::RotatedSkinBounds(270, b, 200, 100), QRect(20, 200 - 10 - 30, 40, 30));
  EXPECT_EQ(vx::RotatedSkinBounds(0, b, 200, 100), b);
  // Turning back from 90 to 0 is a turn of 270, not -90.
  EXPECT_EQ(vx::SkinTurnDelta(0, 90), 270);
  // The target comes first, the current angle second. 90 - 270 is -180, which is brought into 0 to
  // 359 as 180; the same rule makes a full 360 no turn at all.
  EXPECT_EQ(vx::SkinTurnDelta(90, 270), 180);
  EXPECT_EQ(vx::SkinTurnDelta(270, 0), 270);
  EXPECT_EQ(vx::SkinTurnDelta(360, 0), 0);
  EXPECT_EQ(vx::SkinTurnDelta(-90, 0), 270);
}

using SkinShapeTest = SkinFixture;

TEST_F(SkinShapeTest, ShapedSampleSkinCutsTheCornersAway) {
  dialog->Skin().Load(QStringLiteral("Pebble"));
  const QRegion shape = dialog->Skin().Region();
  EXPECT_TRUE(SameArea(dialog->mask(), shape));
  EXPECT_FALSE(shape.contains(QPoint(1, 1)));  // outside the rounded body
  EXPECT_FALSE(shape.contains(QPoint(dialog->width() - 2, dialog->height() - 2)));
  // Qt delivers no mouse events outside a window's mask, so the click area has to lie within the
  // shape.
  EXPECT_TRUE(shape.contains(dialog->Skin().Elements().conVF->geometry().center()));
  EXPECT_TRUE(shape.contains(form().lumlabTakePicture()->geometry().center()));
  dialog->Skin().Load(QStringLiteral("Slate"));
  EXPECT_TRUE(SameArea(dialog->Skin().Region(), QRegion(dialog->rect())));  // rectangular
}

TEST_F(SkinShapeTest, AnAllWhiteMaskCutsTheWholeWindowAway) {
  TestSkin s;
  s.maskColour = QColor(148, 250, 200);  // every channel above 147
  Write(QStringLiteral("white"), s);
  dialog->Skin().Load(QStringLiteral("white"));
  ASSERT_EQ(dialog->Skin().Current(), QStringLiteral("white"));
  EXPECT_TRUE(dialog->Skin().Region().isEmpty());
  // Qt takes an empty region as "no mask" and would show the whole window, so an empty shape needs
  // a mask that is not empty but lies outside the window.
  EXPECT_FALSE(dialog->mask().isEmpty());                             // a mask is set ...
  EXPECT_TRUE(dialog->mask().intersected(dialog->rect()).isEmpty());  // ... and shows nothing
}

TEST_F(SkinShapeTest, TurningToNinetyAndBackRestoresEveryBoundAndTheShape) {
  for (const char* name : {"Slate", "Pebble", "round"}) {
    SCOPED_TRACE(name);
    TestSkin round;
    round.roundMask = true;
    Write(QStringLiteral("round"), round);
    dialog->DoSetRotate(0);
    dialog->Skin().Load(QLatin1String(name));
    const QList<QRect> before = AllBounds();
    const QSize size = dialog->size();
    const QRegion shape = dialog->Skin().Region();
    // QImage shares its data until one side changes, so this copy keeps the unturned pixels while
    // the control's picture is turned.
    const QImage maskPicture =
        qobject_cast<vx::LayoutImage*>(dialog->Skin().Elements().conMask.data())->picture().bitmap;

    dialog->DoSetRotate(90);
    EXPECT_EQ(dialog->Skin().Angle(), 90);
    EXPECT_EQ(dialog->size(), size.transposed());
    // Each control took the bounds of the table for a quarter turn.
    const QList<QRect> turned = AllBounds();
    ASSERT_EQ(turned.size(), before.size());
    // Turning moves the existing controls without rebuilding them, so both lists have the same
    // order. The panel itself is the last entry: (0, 0, W, H) becomes (0, 0, H, W).
    for (qsizetype i = 0; i < before.size(); ++i)
      EXPECT_EQ(turned[i], vx::RotatedSkinBounds(90, before[i], size.width(), size.height())) << i;
    // The shape turned with the mask: pixel (x, y) went to (H - 1 - y, x).
    for (const QRect& r : shape) {
      // Only the top left pixel of each rectangle is followed. In the round skin, 160 high, pixel
      // (50, 10) goes to (160 - 1 - 10, 50) = (149, 50).
      EXPECT_TRUE(dialog->Skin().Region().contains(QPoint(size.height() - 1 - r.top(), r.left())));
    }
    EXPECT_EQ(dialog->Skin().Region().rectCount() > 0, shape.rectCount() > 0);

    dialog->DoSetRotate(0);
    EXPECT_EQ(dialog->Skin().Angle(), 0);
    EXPECT_EQ(dialog->size(), size);
    EXPECT_EQ(AllBounds(), before);
    EXPECT_TRUE(SameArea(dialog->Skin().Region(), shape));
    EXPECT_TRUE(SameArea(dialog->mask(), shape));
    // The way back is a further turn of 270, so the mask has gone full circle and must match pixel
    // for pixel.
    EXPECT_EQ(
        qobject_cast<vx::LayoutImage*>(dialog->Skin().Elements().conMask.data())->picture().bitmap,
        maskPicture);
  }
}

TEST_F(SkinShapeTest, TurningTurnsLabelsShapesAndPictures) {
  dialog->Skin().Load(QStringLiteral("Pebble"));
  vx::TgaRotateLabel* title = Label(QStringLiteral("datTitle[DB]"));
  vx::TgaRotateLabel* side = Label(QStringLiteral("datVersion[DB]"));
  ASSERT_TRUE(title && side);
  EXPECT_EQ(side->Angle(), vx::ang90);
  auto* button = qobject_cast<vx::LayoutImage*>(dialog->Skin().Elements().conSettings.data());
  const QSize picture = button->picture().bitmap.size();
  dialog->DoSetRotate(90);
  // Label angles count against the clock, so a clockwise turn is subtracted: 0 - 90 wraps to 270,
  // and 90 - 90 gives 0.
  EXPECT_EQ(title->Angle(), vx::ang270);  // a quarter turn clockwise
  EXPECT_EQ(side->Angle(), vx::ang0);     // 270 clockwise + 90
  EXPECT_EQ(button->picture().bitmap.size(), picture.transposed());
  dialog->DoSetRotate(180);
  EXPECT_EQ(title->Angle(), vx::ang180);
  EXPECT_EQ(side->Angle(), vx::ang270);
  EXPECT_EQ(button->picture().bitmap.size(), picture);
}

TEST_F(SkinShapeTest, LinesSwapDirectionOnAQuarterTurn) {
  dialog->Skin().Load(QStringLiteral("Slate"));
  vx::TExShape line(form().paSkin());
  line.setGeometry(10, 10, 40, 4);
  const struct {
    // A quarter turn swaps the first two kinds with each other, and likewise the next two;
    // stEllipse stays. The angle given to RotateControl is added to the present state, so a
    // further 180 changes nothing.
    vx::ShapeType kind, quarter;
  } cases[] = {{vx::ShapeType::stSquare, vx::ShapeType::stCircle},
               {vx::ShapeType::stCircle, vx::ShapeType::stSquare},
               {vx::ShapeType::stRoundSquare, vx::ShapeType::stRoundRect},
               {vx::ShapeType::stRoundRect, vx::ShapeType::stRoundSquare},
               {vx::ShapeType::stEllipse, vx::ShapeType::stEllipse}};
  for (const auto& c : cases) {
    line.SetShape(c.kind);
    dialog->Skin().RotateControl(90, &line);
    EXPECT_EQ(line.Shape(), c.quarter);
    dialog->Skin().RotateControl(180, &line);
    EXPECT_EQ(line.Shape(), c.quarter);
  }
}

// The new skin is built unturned and shaped, then the rotation that follows in
// the settings string turns it to 90.
TEST_F(SkinShapeTest, ANewSkinChosenWhileTurnedIsTurnedAfterItIsBuilt) {
  state.settingsSent = true;  // no camera settings to send
  state.viewfinderSupported = true;
  dialog->Skin().Load(QStringLiteral("Pebble"));
  const QList<QRect> fresh = AllBounds();
  const QSize size = dialog->size();

  dialog->ApplySettingsString(QStringLiteral("Skin=Slate\tAngle=90"));
  ASSERT_EQ(dialog->Skin().Current(), QStringLiteral("Slate"));
  ASSERT_EQ(dialog->Skin().Angle(), 90);
  // The angle is the same as before, yet the new skin starts unturned, so it must be applied again
  // and not skipped as unchanged.
  dialog->ApplySettingsString(QStringLiteral("Skin=Pebble\tAngle=90"));
  EXPECT_EQ(dialog->Skin().Current(), QStringLiteral("Pebble"));
  EXPECT_EQ(dialog->Skin().Angle(), 90);
  EXPECT_EQ(dialog->size(), size.transposed());
  const QList<QRect> turned = AllBounds();
  ASSERT_EQ(turned.size(), fresh.size());
  for (qsizetype i = 0; i < fresh.size(); ++i)
    EXPECT_EQ(turned[i], vx::RotatedSkinBounds(90, fresh[i], size.width(), size.height())) << i;
}

TEST(SkinModules, ModuleListOfTheVendorVersionText) {
  const struct {
    // Each line gives "name: version", joined by commas; a part that is absent is left out
    // together with its colon, and blank lines are skipped. Spaces vanish and commas in versions
    // become dots.
    QString text, list;
  } cases[] = {
      {"2.14.0.3", "2.14.0.3"},  // the plain version the capture command gives
      {"2, 14, 0, 3", "2.14.0.3"},
      {"ModuleName=EDSDK.DLL\tVersion=2, 14, 0, 3\r\nModuleName=EdsImage.dll\tVersion=2.14.0.1",
       "EDSDK.DLL: 2.14.0.3, EdsImage.dll: 2.14.0.1"},
      {"Version=2.14\n\nModuleName=Eds Image", "2.14, EdsImage"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(vx::SkinModuleList(c.text), c.list) << c.text.toStdString();
  const auto pick = [](const QString&, const QString& sv) { return sv; };
  // Without a version text the first row has no brackets after the program name.
  const auto rows = vx::SkinTextValues(QString(), pick);
  ASSERT_EQ(rows.size(), 8);
  EXPECT_EQ(rows[0].second, QStringLiteral("Dodaz ovovuz IRU 2.04"));  // no module list
  EXPECT_EQ(rows[3], qMakePair(QStringLiteral("CamRemoteVersion"), QStringLiteral("7.4")));
}

}  // namespace
}  // namespace vxtest
