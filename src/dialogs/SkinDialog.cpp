// The skinned capture dialog: a layout drawn on paSkin in place of the
// normal window, with the live view placed in the skin's photo placeholder,
// click labels over its button pictures, its texts, the window cut to its
// mask and turned with the dialog's rotation, and dragging.
#include <QApplication>
#include <QWindow>

#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/PictureArea.h"
#include "dialogs/RotateImage.h"
#include "dialogs/SkinControls.h"
#include "dialogs/SkinLayout.h"
#include "dialogs/WindowPlacement.h"
#include "dialogs/uCanonEosSdkSettings.h"
#include "imaging/Bitmaps.h"
#include "imaging/ImageFiles.h"
#include "layout/ExShape.h"
#include "layout/Garotate.h"
#include "layout/LayoutBuilder.h"
#include "layout/LayoutData.h"
#include "layout/LayoutImage.h"
#include "platform/MessageBoxService.h"
#include "platform/ui/AppObject.h"
#include "util/lumutils.h"

namespace vx {
namespace {

constexpr Qt::WindowFlags kSkinFlags = Qt::Dialog | Qt::FramelessWindowHint;

// A stage of LoadSkin failed.
struct SkinStageError {
  int stage;
};

// Runs body and replaces whatever it throws by the stage number, so that LoadSkin needs a single
// handler to report the stage and fall back. The first exception's own text is dropped.
template <typename F>
void Stage(int stage, F&& body) {
  try {
    body();
  } catch (...) {
    throw SkinStageError{stage};
  }
}

void ShowSkinInfo(const QString& text) {
  messageBoxes().show({text, AppObject::title(), MbOk | MbIconInformation});
}

// A quarter or half turn of an image's picture, clockwise.
void TurnBitmap(int delta, QImage& bitmap) {
  if (delta == 90) TurnBitmap90(bitmap);
  if (delta == 180) TurnBitmap180(bitmap);
  if (delta == 270) TurnBitmap270(bitmap);
}

ShapeType TurnedShape(ShapeType shape) {
  switch (shape) {
    case ShapeType::stSquare:
      return ShapeType::stCircle;
    case ShapeType::stCircle:
      return ShapeType::stSquare;
    case ShapeType::stRoundSquare:
      return ShapeType::stRoundRect;
    case ShapeType::stRoundRect:
      return ShapeType::stRoundSquare;
    default:
      return shape;
  }
}

// The label's counter-clockwise angle turned clockwise by delta.
TgaAngle TurnedLabelAngle(TgaAngle angle, int delta) {
  // The enum's value counts counter-clockwise quarters. Example: value 1 is 270 clockwise, and a
  // delta of 90 makes that 360, which wraps to 0 and gives value 0. The inner remainder keeps a
  // turn of 0 from becoming value 4.
  const int clockwise = (360 - int(angle) * 90) % 360;
  const int turned = (clockwise + delta) % 360;
  return TgaAngle(((360 - turned) % 360) / 90);
}

}  // namespace

// ---- Form controls of the skin ----

void TdlgCanonEosSDK::BuildSkinControls() {
  // Mouse events stop at the two panels: a click on the mask, the live view or
  // a button picture never reaches the form's drag handlers.
  paSkin->setAttribute(Qt::WA_NoMousePropagation);
  paNoSkin->setAttribute(Qt::WA_NoMousePropagation);
  FSkinDrag =
      new SkinDragFilter({[this](int x, int y) { FormMouseDown(x, y); },
                          [this](int x, int y) { FormMouseMove(x, y); }, [this] { FormMouseUp(); }},
                         this);
  // Watches the form itself; LoadSkin later puts the same filter on each decoration of the skin,
  // so this object has to exist before a skin is loaded.
  installEventFilter(FSkinDrag);
  const auto label = [this](const char* name, void (TdlgCanonEosSDK::*handler)()) {
    auto* l = new SkinClickLabel(paSkin);
    l->setObjectName(QLatin1String(name));
    // The guard keeps an exception of the handler from passing out through Qt's signal delivery.
    connect(l, &SkinClickLabel::clicked, this,
            [this, handler] { runGuarded([&] { (this->*handler)(); }); });
    return l;
  };
  lumlabTakePicture = label("lumlabTakePicture", &TdlgCanonEosSDK::btRelClick);
  lumlabSettings = label("lumlabSettings", &TdlgCanonEosSDK::btSettingsXClick);
  lumlabCancel = label("lumlabCancel", &TdlgCanonEosSDK::btCancelClick);
}

// isHidden() looks at the panel's own state, so this is already true after paSkin->show() while
// the dialog is not yet on the screen. isVisible() would be false until then.
bool TdlgCanonEosSDK::SkinShown() const { return paSkin && !paSkin->isHidden(); }

void TdlgCanonEosSDK::SetSkinWindowFrame(bool framed) {
  const Qt::WindowFlags wanted = framed ? kNormalWindowFlags : kSkinFlags;
  if (windowFlags() == wanted) return;
  if (!isVisible()) {
    setWindowFlags(wanted);
    return;
  }
  // Shown (and so in the modal loop): setWindowFlags would hide the dialog,
  // which ends exec(). Tell the window system only.
  overrideWindowFlags(wanted);
  if (QWindow* window = windowHandle()) window->setFlags(wanted);
}

// ---- Loading ----

void TdlgCanonEosSDK::ForgetSkinElements() {
  // The pointers go null by themselves when their controls are deleted, but clearing them here
  // makes sure that an element the next skin lacks is not taken from the last one.
  FCurrentSkin.clear();
  for (QPointer<QWidget>* field :
       {&conMask, &conVF, &conTakePicture, &conTakePictureDown, &conTakePictureOver, &conSettings,
        &conSettingsDown, &conSettingsOver, &conCancel, &conCancelDown, &conCancelOver})
    *field = nullptr;
}

// Undoes what a skin did to the window and moves the live view back to paIm. The two steps are
// guarded apart, so a failure in the first still lets the angle be set, and the skin name is
// cleared in either case.
void TdlgCanonEosSDK::ShowNormalWindow() {
  try {
    SetSkinWindowFrame(true);
    clearMask();
    FSkinRegion = QRegion();
    paSkin->hide();
    paNoSkin->show();
    // setParent hides a widget, so both images stay hidden until the setVisible calls below show
    // one of them.
    for (TRotateImage* image : {ImageR, Image1}) {
      image->setParent(paIm);
      image->setGeometry(paIm->rect());
    }
    laDelay->raise();
  } catch (...) {
    ShowSkinInfo(QStringLiteral("Fel: Ladda skal 2"));
  }
  try {
    const TdlgCanonEosSdkSettings* settings = dlgCanonEosSdkSettings();
    // Without a settings dialog the picture counts as unturned. Image1 shows at angle 0 and ImageR
    // at any other; a clockwise 90 reaches ImageR as 270 counter-clockwise.
    const int angle = settings ? settings->AngleTag() : 0;
    ImageR->SetAngle(ImageRotateAngle(angle));
    Image1->setVisible(angle == 0);
    ImageR->setVisible(angle != 0);
  } catch (...) {
    ShowSkinInfo(QStringLiteral("Fel: Ladda skal 3"));
  }
  FCurrentSkin.clear();
}

// Lays the skin out on paSkin, sorts its controls by kind, puts the live view and the click labels
// over them, then sets the texts and cuts the window. Every way of giving up calls LoadSkin with
// an empty name, which shows the normal window and returns before the file search, so that this
// recursion ends after one level.
void TdlgCanonEosSDK::LoadSkin(const QString& skin) {
  try {
    ForgetSkinElements();
  } catch (...) {
    ShowSkinInfo(QStringLiteral("Fel: Ladda skal 1"));
  }
  QCoreApplication::processEvents();
  if (skin.isEmpty()) {
    ShowNormalWindow();
    return;
  }
  FCurrentSkin = skin;
  const QString file = FindSkinFile(skin);
  if (file.isEmpty()) {
    LoadSkin(QString());
    return;
  }
  const QString missing =
      PickText(QStringLiteral("Control missing."), QStringLiteral("Kontroll saknas."));
  try {
    Stage(4, [&] {
      paSkin->show();
      paNoSkin->hide();
    });
    Stage(5, [&] { ShowLayout(file, paSkin, nullptr, 100); });
    Stage(6, [&] {
      for (QWidget* control : paSkin->ownedControls()) {
        // If several controls are classed as the same element, the last one in the list is kept.
        switch (ClassifySkinRecord(controlRecord(control))) {
          case SkinElementKind::Mask:
            conMask = control;
            break;
          case SkinElementKind::ViewFinder:
            conVF = control;
            break;
          case SkinElementKind::TakePicture:
            conTakePicture = control;
            break;
          case SkinElementKind::TakePictureDown:
            conTakePictureDown = control;
            break;
          case SkinElementKind::TakePictureOver:
            conTakePictureOver = control;
            break;
          case SkinElementKind::Settings:
            conSettings = control;
            break;
          case SkinElementKind::SettingsDown:
            conSettingsDown = control;
            break;
          case SkinElementKind::SettingsOver:
            conSettingsOver = control;
            break;
          case SkinElementKind::Cancel:
            conCancel = control;
            break;
          case SkinElementKind::CancelDown:
            conCancelDown = control;
            break;
          case SkinElementKind::CancelOver:
            conCancelOver = control;
            break;
          case SkinElementKind::Decoration:
            // The filter gives positions relative to the decoration, which suits FormMouseMove
            // because the decoration travels with the window.
            control->installEventFilter(FSkinDrag);
            break;
        }
      }
    });
    QCoreApplication::processEvents();
    // The mask gives the window its size and shape, so nothing can be shown without it. This falls
    // back with no message, unlike the missing elements below.
    if (!conMask) {
      LoadSkin(QString());
      return;
    }
    if (!conVF) {
      ShowSkinInfo(missing + QStringLiteral(" (VF)"));
      LoadSkin(QString());
      return;
    }
    Stage(7, [&] {
      for (TRotateImage* image : {Image1, ImageR}) {
        // Read before setParent, which hides the image, so that the image in use for the current
        // angle is shown again afterwards.
        const bool shown = !image->isHidden();
        image->setParent(paSkin);
        CopyBounds(conVF, image);
        StackAbove(conVF, image);
        image->setVisible(shown);
      }
    });
    const struct {
      QPointer<QWidget>& normal;
      QPointer<QWidget>& down;
      QPointer<QWidget>& over;
      SkinClickLabel* label;
      const char* name;
    } areas[] = {
        {conTakePicture, conTakePictureDown, conTakePictureOver, lumlabTakePicture,
         " (Take picture)"},
        {conSettings, conSettingsDown, conSettingsOver, lumlabSettings, " (Settings)"},
        {conCancel, conCancelDown, conCancelOver, lumlabCancel, " (Cancel)"},
    };
    for (const auto& a : areas) {
      bool placed = false;
      Stage(8, [&] {
        // The first picture that CopyBounds accepts, in the order normal, down, over, gives the
        // label its place. The button is reported as missing only when all three are refused.
        placed = CopyBounds(a.normal, a.label) || CopyBounds(a.down, a.label) ||
                 CopyBounds(a.over, a.label);
      });
      if (!placed) {
        ShowSkinInfo(missing + QLatin1String(a.name));
        LoadSkin(QString());
        return;
      }
      Stage(8, [&] {
        if (a.normal) a.normal->show();
        if (a.down) a.down->hide();
        if (a.over) a.over->hide();
        a.label->show();
        // Above the pictures, or they would take the mouse press before the label.
        a.label->raise();
      });
    }
    Stage(9, [&] {
      SetSkinTexts();
      // A fresh layout is unturned. An angle left over from the last skin would count as a turn
      // already made and spoil the delta in ShapeSkinWindow.
      FSkinAng = 0;
      ShapeSkinWindow(0);
    });
  } catch (const SkinStageError& e) {
    ShowSkinInfo(QStringLiteral("Fel: Ladda skal ") + QString::number(e.stage));
    LoadSkin(QString());
  }
}

void TdlgCanonEosSDK::SetSkinTexts() {
  // Cleared first so that no value from an earlier call survives, and refreshed once after all
  // values are set.
  ClearLayoutData();
  const auto pick = [this](const QString& en, const QString& sv) { return PickText(en, sv); };
  for (const auto& [name, value] : SkinTextValues(FSDKVersion, pick)) SetLayoutData(name, value);
  RefreshLayoutData(paSkin, nullptr);
}

// ---- Shape and rotation ----

void TdlgCanonEosSDK::ShapeSkinWindow(int angle) {
  if (!conMask) return;
  SetSkinWindowFrame(false);
  // The angle asked for is absolute, but the controls keep the turns already made, so only the
  // difference is applied to them.
  const int delta = SkinTurnDelta(angle, FSkinAng);
  if (delta != 0) {
    // A square on the longer side holds the layout both before and after the turn: 400 x 300
    // becomes 400 x 400 while the controls move. The resize to the mask below sets the final size.
    if (width() > height())
      resize(width(), width());
    else
      resize(height(), height());
    // RotateSkinControl reckons in FSkinW and FSkinH, which must keep the size from before the
    // turn until the last control has moved.
    RotateSkinControl(delta, paSkin);
    for (QWidget* control : paSkin->ownedControls()) {
      // Guarded one by one, so a control that fails does not leave the rest unturned.
      try {
        RotateSkinControl(delta, control);
      } catch (...) {
        ShowDebugBox(QStringLiteral("rot cont"));
      }
    }
    for (QWidget* control :
         {static_cast<QWidget*>(ImageR), static_cast<QWidget*>(Image1),
          static_cast<QWidget*>(lumlabTakePicture), static_cast<QWidget*>(lumlabSettings),
          static_cast<QWidget*>(lumlabCancel)})
      RotateSkinControl(delta, control);
  }
  QImage mask;
  try {
    // Read after the loop above, because conMask is one of the controls turned there and its
    // picture now has the new orientation.
    if (auto* image = qobject_cast<LayoutImage*>(conMask.data())) {
      const Picture& picture = image->picture();
      if (picture.hasMetafile())
        MetafileToBitmap(picture.metafile.get(), mask);
      else
        mask = to24Bit(picture.bitmap);
    }
  } catch (...) {
    mask = QImage();
  }
  FSkinAng = angle;
  resize(mask.width(), mask.height());
  // Taken from the window and not from the mask, as Qt holds a resize within the minimum and
  // maximum size. The next turn starts from these values.
  FSkinW = width();
  FSkinH = height();
  CentreOnScreen(this);  // as when first shown, whatever size the skin gave it
  FSkinRegion = SkinRegionFromMask(mask);
  // An empty region would remove the mask; a window whose mask is all white
  // is cut away entirely, so it gets a region outside itself.
  setMask(FSkinRegion.isEmpty() ? QRegion(-1, -1, 1, 1) : FSkinRegion);
  update();
}

void TdlgCanonEosSDK::RotateSkinControl(int delta, QWidget* control) {
  // Accepts a null control and ignores every delta that is not a quarter or half turn, leaving the
  // control where it is.
  if (!control || (delta != 90 && delta != 180 && delta != 270)) return;
  const QRect bounds = RotatedSkinBounds(delta, control->geometry(), FSkinW, FSkinH);
  if (auto* image = qobject_cast<LayoutImage*>(control)) {
    TurnImagePicture(delta, *image);
  } else if (auto* shape = qobject_cast<TExShape*>(control)) {
    // TurnedShape swaps shapes in pairs, so two quarter turns would bring back the same shape and
    // a half turn can skip it.
    if (delta != 180) shape->SetShape(TurnedShape(shape->Shape()));
  } else if (auto* label = qobject_cast<TgaRotateLabel*>(control)) {
    label->SetAngle(TurnedLabelAngle(label->Angle(), delta));
  } else if (control == Image1) {
    // Here the pixels themselves are turned and the control's angle is left alone. ImageR and the
    // click labels match no branch and only get new bounds.
    QImage picture = Image1->Picture();
    if (!picture.isNull()) {
      picture = to24Bit(picture);
      TurnBitmap(delta, picture);
      Image1->SetPicture(picture);
    }
  }
  control->setGeometry(bounds);
}

// ---- Dragging ----

void TdlgCanonEosSDK::FormMouseDown(int x, int y) {
  FDown = true;
  Fx = x;
  Fy = y;
}

void TdlgCanonEosSDK::FormMouseMove(int x, int y) {
  // Positions are relative to a widget that moves with the window, so x - Fx is the step still to
  // make and Fx stays as pressed. Example: pressed at 10, a move to 14 shifts the window by 4,
  // after which the resting pointer reads 10 again.
  if (FDown) move(this->x() + x - Fx, this->y() + y - Fy);
}

// Any button's release ends the drag, as the filter does not pass on which one it was.
void TdlgCanonEosSDK::FormMouseUp() { FDown = false; }

}  // namespace vx
