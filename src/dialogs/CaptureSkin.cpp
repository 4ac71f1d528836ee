/*
 * Replaces the capture dialog's framed window with a picture-shaped one and puts the framed one
 * back when that fails. Load drives it: it forgets the previous elements, has the layout drawn on
 * the surface, sorts the drawn controls into elements_, fits the live view and click labels over
 * them, and ends in Shape, which cuts the window to the mask. The angle and window size that Shape
 * stores are the starting point of the next turn, so they must match how the controls currently
 * stand. Failures inside a numbered stage surface as one exception type, which Load turns into a
 * message and a fallback to the normal window.
 */
#include "dialogs/CaptureSkin.h"

#include <QApplication>
#include <QWindow>

#include "capture/ExceptionText.h"
#include "dialogs/PictureArea.h"
#include "dialogs/RotateImage.h"
#include "dialogs/SkinControls.h"
#include "dialogs/SkinLayout.h"
#include "dialogs/WindowPlacement.h"
#include "imaging/Bitmaps.h"
#include "imaging/ImageFiles.h"
#include "layout/ExShape.h"
#include "layout/Garotate.h"
#include "layout/LayoutBuilder.h"
#include "layout/LayoutData.h"
#include "layout/LayoutImage.h"
#include "layout/LayoutPanel.h"
#include "platform/DiagnosticLog.h"
#include "platform/MessageBoxService.h"
#include "platform/ui/AppObject.h"
#include "util/BilingualTexts.h"
#include "util/lumutils.h"

namespace vx {
namespace {

constexpr Qt::WindowFlags kSkinFlags = Qt::Dialog | Qt::FramelessWindowHint;

// A stage of loading a skin failed.
struct SkinStageError {
  // The number Load appends to its message; the underlying reason has already been logged when
  // this is thrown.
  int stage;
};

// The reason goes to the log; the user sees the stage's number.
template <typename F>
void Stage(int stage, F&& body) {
  // Whatever body raises leaves here as a SkinStageError, the only type Load catches around
  // ShowLayout, so a step run outside a Stage would bypass the fallback.
  try {
    body();
  } catch (...) {
    writeDiagnosticLog(QStringLiteral("Skin stage %1 failed, the plain dialog is shown: %2")
                           .arg(stage)
                           .arg(CurrentExceptionText()));
    throw SkinStageError{stage};
  }
}

// What a skin step that goes on caught, with the box it shows (call inside a catch block).
void LogSkinFailure(const QString& box) {
  writeDiagnosticLog(box + QStringLiteral(": ") + CurrentExceptionText());
}

void ShowSkinInfo(const QString& text) {
  messageBoxes().show({text, AppObject::title(), MbOk | MbIconInformation});
}

// A quarter or half turn of an image's picture, clockwise.
void TurnBitmap(int delta, QImage& bitmap) {
  // A delta other than these three leaves the bitmap as it is.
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
  // The enum counts quarter turns counter-clockwise, so the angle is converted to clockwise,
  // turned and converted back. Example: value 1 is 270 clockwise; with delta 90 that makes 360,
  // which wraps to 0, and the label ends at value 0. The outer modulo keeps a turned angle of 0
  // from giving the value 4.
  const int clockwise = (360 - int(angle) * 90) % 360;
  const int turned = (clockwise + delta) % 360;
  return TgaAngle(((360 - turned) % 360) / 90);
}

}  // namespace

CaptureSkin::CaptureSkin(const SkinForm& form, PickText pickText,
                         std::function<QString()> sdkVersion)
    : form_(form), pickText_(std::move(pickText)), sdkVersion_(std::move(sdkVersion)) {
  // Mouse events stop at the two panels: a click on the mask, the live view or
  // a button picture never reaches the form's drag handlers.
  form_.surface->setAttribute(Qt::WA_NoMousePropagation);
  form_.normalPanel->setAttribute(Qt::WA_NoMousePropagation);
  // The callbacks hold this object's pointer, so it must still exist whenever the filter delivers
  // an event.
  drag_ = new SkinDragFilter({[this](int x, int y) { MouseDown(x, y); },
                              [this](int x, int y) { MouseMove(x, y); }, [this] { MouseUp(); }},
                             form_.window);
  form_.window->installEventFilter(drag_);
}

bool CaptureSkin::Shown() const { return form_.surface && !form_.surface->isHidden(); }

void CaptureSkin::SetWindowFrame(bool framed) {
  QDialog* window = form_.window;
  const Qt::WindowFlags wanted = framed ? form_.normalFlags : kSkinFlags;
  // A skin has the size of its picture; the framed window no less than its buttons need.
  window->setMinimumSize(framed && form_.normalMinimum ? form_.normalMinimum() : QSize(0, 0));
  // The minimum size is set before this return, so it is refreshed even when the flags already
  // match.
  if (window->windowFlags() == wanted) return;
  if (!window->isVisible()) {
    window->setWindowFlags(wanted);
    return;
  }
  // Shown (and so in the modal loop): setWindowFlags would hide the dialog,
  // which ends exec(). Tell the window system only.
  window->overrideWindowFlags(wanted);
  // overrideWindowFlags changes only what the widget records, so the native window needs the flags
  // as well. The handle is null until a native window has been created.
  if (QWindow* handle = window->windowHandle()) handle->setFlags(wanted);
}

// ---- Loading ----

const CaptureSkin::ElementMember* CaptureSkin::ElementMembers() {
  // The entry with the null member must stay last: ForgetElements and TakeElements both stop their
  // walk on it, and neither checks a length.
  static constexpr ElementMember kMembers[] = {
      {SkinElementKind::Mask, &SkinElements::conMask},
      {SkinElementKind::ViewFinder, &SkinElements::conVF},
      {SkinElementKind::TakePicture, &SkinElements::conTakePicture},
      {SkinElementKind::TakePictureDown, &SkinElements::conTakePictureDown},
      {SkinElementKind::TakePictureOver, &SkinElements::conTakePictureOver},
      {SkinElementKind::Settings, &SkinElements::conSettings},
      {SkinElementKind::SettingsDown, &SkinElements::conSettingsDown},
      {SkinElementKind::SettingsOver, &SkinElements::conSettingsOver},
      {SkinElementKind::Cancel, &SkinElements::conCancel},
      {SkinElementKind::CancelDown, &SkinElements::conCancelDown},
      {SkinElementKind::CancelOver, &SkinElements::conCancelOver},
      {SkinElementKind::Decoration, nullptr},  // dragged by, held by no member
  };
  return kMembers;
}

void CaptureSkin::ForgetElements() {
  current_.clear();
  // Only the pointers are cleared; the widgets themselves are not deleted here.
  for (const ElementMember* m = ElementMembers(); m->member; ++m) elements_.*m->member = nullptr;
}

void CaptureSkin::TakeElements() {
  for (QWidget* control : form_.surface->ownedControls()) {
    const SkinElementKind kind = ClassifySkinRecord(controlRecord(control));
    // The walk ends at the matching kind or at the closing entry, so a kind missing from the table
    // is treated like a decoration and gets the drag filter. If two controls share a kind, the
    // later one takes the member.
    const ElementMember* m = ElementMembers();
    while (m->kind != kind && m->member) ++m;
    if (m->member)
      elements_.*m->member = control;
    else
      control->installEventFilter(drag_);
  }
}

void CaptureSkin::ShowNormalWindow() {
  // The two blocks are guarded separately, so a failure while restoring the panels still lets the
  // right image be chosen below.
  try {
    SetWindowFrame(true);
    form_.window->clearMask();
    region_ = QRegion();
    form_.surface->hide();
    form_.normalPanel->show();
    // A skin moves both images onto its surface, so they are brought back here and fill the image
    // area again.
    for (TRotateImage* image : {form_.turnedImage, form_.image}) {
      image->setParent(form_.imageArea);
      image->setGeometry(form_.imageArea->rect());
    }
    // A reparented image lands on top of the children already in the image area and would cover a
    // delay label lying among them.
    form_.delayLabel->raise();
  } catch (...) {
    LogSkinFailure(QStringLiteral("Fel: Ladda skal 2"));
    ShowSkinInfo(QStringLiteral("Fel: Ladda skal 2"));
  }
  try {
    // Exactly one image is left visible: the plain one at angle 0, the turning one at any other
    // angle. This also undoes the hiding that setParent causes.
    const int angle = form_.angle ? form_.angle() : 0;
    form_.turnedImage->SetAngle(ImageRotateAngle(angle));
    form_.image->setVisible(angle == 0);
    form_.turnedImage->setVisible(angle != 0);
  } catch (...) {
    LogSkinFailure(QStringLiteral("Fel: Ladda skal 3"));
    ShowSkinInfo(QStringLiteral("Fel: Ladda skal 3"));
  }
  current_.clear();
}

void CaptureSkin::Load(const QString& skin) {
  try {
    ForgetElements();
  } catch (...) {
    LogSkinFailure(QStringLiteral("Fel: Ladda skal 1"));
    ShowSkinInfo(QStringLiteral("Fel: Ladda skal 1"));
  }
  QCoreApplication::processEvents();
  if (skin.isEmpty()) {
    ShowNormalWindow();
    return;
  }
  // Set before the layout is drawn, so Current() already names the skin while events are
  // processed. BuildSettingsString relies on it to decide whether the window size is stored.
  current_ = skin;
  const QString file = FindSkinFile(skin);
  try {
    if (!file.isEmpty() && ShowLayout(file)) return;
  } catch (const SkinStageError& e) {
    ShowSkinInfo(QStringLiteral("Fel: Ladda skal ") + QString::number(e.stage));
  }
  // Reached when the file was not found or the layout failed. The empty name takes the early
  // return above, so the call nests only once.
  Load(QString());
}

bool CaptureSkin::ShowLayout(const QString& file) {
  Stage(4, [&] {
    form_.surface->show();
    form_.normalPanel->hide();
  });
  // The qualifier is needed: inside the class the bare name would find the member function
  // instead.
  Stage(5, [&] { vx::ShowLayout(file, form_.surface, nullptr, 100); });
  Stage(6, [&] { TakeElements(); });
  QCoreApplication::processEvents();
  // A layout without a mask falls back with no message from here, unlike one without a live view
  // placeholder.
  if (!elements_.conMask) return false;
  if (!elements_.conVF) {
    ShowSkinInfo(MissingControlText() + QStringLiteral(" (VF)"));
    return false;
  }
  Stage(7, [&] { PlaceLiveView(); });
  if (!PlaceButtons()) return false;
  Stage(9, [&] {
    SetTexts();
    // Freshly drawn controls are unturned. Resetting the angle first gives Shape no difference to
    // turn by; an angle left from the previous skin would make it rotate them.
    angle_ = 0;
    Shape(0);
  });
  return true;
}

QString CaptureSkin::MissingControlText() const {
  return pickText_(texts::kSkinControlMissing.english(), texts::kSkinControlMissing.swedish());
}

void CaptureSkin::PlaceLiveView() {
  for (TRotateImage* image : {form_.image, form_.turnedImage}) {
    // Read before setParent, which hides the widget; afterwards the earlier choice between the two
    // images would be lost.
    const bool shown = !image->isHidden();
    image->setParent(form_.surface);
    CopyBounds(elements_.conVF, image);
    StackAbove(elements_.conVF, image);
    image->setVisible(shown);
  }
}

bool CaptureSkin::PlaceButtons() {
  SkinElements& e = elements_;
  const struct {
    QPointer<QWidget>& normal;
    QPointer<QWidget>& down;
    QPointer<QWidget>& over;
    SkinClickLabel* label;
    const char* name;
  } areas[] = {
      {e.conTakePicture, e.conTakePictureDown, e.conTakePictureOver, form_.takePicture,
       " (Take picture)"},
      {e.conSettings, e.conSettingsDown, e.conSettingsOver, form_.settings, " (Settings)"},
      {e.conCancel, e.conCancelDown, e.conCancelOver, form_.cancel, " (Cancel)"},
  };
  for (const auto& a : areas) {
    bool placed = false;
    // The click label covers the first of the button's pictures that exists.
    Stage(8, [&] {
      // The order matters: the down and over pictures are tried only when the ones before them
      // gave no bounds.
      placed = CopyBounds(a.normal, a.label) || CopyBounds(a.down, a.label) ||
               CopyBounds(a.over, a.label);
    });
    if (!placed) {
      ShowSkinInfo(MissingControlText() + QLatin1String(a.name));
      return false;
    }
    Stage(8, [&] {
      if (a.normal) a.normal->show();
      if (a.down) a.down->hide();
      if (a.over) a.over->hide();
      a.label->show();
      // Raised last, so that the label lies above the pictures and receives the clicks.
      a.label->raise();
    });
  }
  return true;
}

void CaptureSkin::SetTexts() {
  // Emptied first so that no value from an earlier call remains; the refresh must follow the loop
  // to pick up the new values.
  ClearLayoutData();
  for (const auto& [name, value] : SkinTextValues(sdkVersion_(), pickText_))
    SetLayoutData(name, value);
  RefreshLayoutData(form_.surface, nullptr);
}

// ---- Shape and rotation ----

QImage CaptureSkin::MaskPicture() const {
  QImage mask;
  try {
    // If the element is not a LayoutImage, or reading it fails, the result is a null image, whose
    // width and height are 0.
    if (auto* image = qobject_cast<LayoutImage*>(elements_.conMask.data())) {
      const Picture& picture = image->picture();
      if (picture.hasMetafile())
        MetafileToBitmap(picture.metafile.get(), mask);
      else
        mask = to24Bit(picture.bitmap);
    }
  } catch (...) {
    writeDiagnosticLog(QStringLiteral("Skin mask: none: ") + CurrentExceptionText());
    mask = QImage();
  }
  return mask;
}

void CaptureSkin::Shape(int angle) {
  if (!elements_.conMask) return;
  QDialog* window = form_.window;
  SetWindowFrame(false);
  const int delta = SkinTurnDelta(angle, angle_);
  if (delta != 0) {
    // The window is made square on its longer side so that the controls have room in both
    // orientations while they turn: 400 by 300 becomes 400 by 400. The final size comes from the
    // mask further down.
    if (window->width() > window->height())
      window->resize(window->width(), window->width());
    else
      window->resize(window->height(), window->height());
    RotateControl(delta, form_.surface);
    for (QWidget* control : form_.surface->ownedControls()) {
      // Guarded for each control, so one that fails is reported and the rest still turn.
      try {
        RotateControl(delta, control);
      } catch (...) {
        LogSkinFailure(QStringLiteral("rot cont"));
        ShowDebugBox(QStringLiteral("rot cont"));
      }
    }
    for (QWidget* control :
         {static_cast<QWidget*>(form_.turnedImage), static_cast<QWidget*>(form_.image),
          static_cast<QWidget*>(form_.takePicture), static_cast<QWidget*>(form_.settings),
          static_cast<QWidget*>(form_.cancel)})
      RotateControl(delta, control);
  }
  // The mask element is one of the controls turned above, so its picture must be read after that
  // loop for the size and region to fit the new angle.
  const QImage mask = MaskPicture();
  angle_ = angle;
  window->resize(mask.width(), mask.height());
  // Updated only now, because RotateControl needs the size from before the turn for every control.
  // These values serve the next turn.
  width_ = window->width();
  height_ = window->height();
  CentreOnScreen(window);  // as when first shown, whatever size the skin gave it
  region_ = SkinRegionFromMask(mask);
  // An empty region would remove the mask; a window whose mask is all white
  // is cut away entirely, so it gets a region outside itself.
  window->setMask(region_.isEmpty() ? QRegion(-1, -1, 1, 1) : region_);
  window->update();
}

void CaptureSkin::RotateControl(int delta, QWidget* control) {
  if (!control || (delta != 90 && delta != 180 && delta != 270)) return;
  // Computed within the window size stored by the last Shape, not the temporary square.
  const QRect bounds = RotatedSkinBounds(delta, control->geometry(), width_, height_);
  if (auto* image = qobject_cast<LayoutImage*>(control)) {
    TurnImagePicture(delta, *image);
  } else if (auto* shape = qobject_cast<TExShape*>(control)) {
    if (delta != 180) shape->SetShape(TurnedShape(shape->Shape()));
  } else if (auto* label = qobject_cast<TgaRotateLabel*>(control)) {
    label->SetAngle(TurnedLabelAngle(label->Angle(), delta));
  } else if (control == form_.image) {
    // Only this image has its pixels turned here; the other live view image just gets new bounds.
    QImage picture = form_.image->Picture();
    if (!picture.isNull()) {
      picture = to24Bit(picture);
      TurnBitmap(delta, picture);
      form_.image->SetPicture(picture);
    }
  }
  control->setGeometry(bounds);
}

// ---- Dragging ----

void CaptureSkin::MouseDown(int x, int y) {
  dragging_ = true;
  dragX_ = x;
  dragY_ = y;
}

void CaptureSkin::MouseMove(int x, int y) {
  QDialog* window = form_.window;
  // The press point is never updated during a drag, which suits coordinates that move with the
  // window. Example: window at 200, press at 10, move to 15 puts it at 205; the resting pointer
  // then reads 10 again and adds nothing.
  if (dragging_) window->move(window->x() + x - dragX_, window->y() + y - dragY_);
}

void CaptureSkin::MouseUp() { dragging_ = false; }

}  // namespace vx
