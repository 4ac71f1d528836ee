#pragma once

#include <QDialog>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <functional>

namespace vx {

class LayoutPanel;
class SkinClickLabel;
class SkinDragFilter;
class TRotateImage;
enum class SkinElementKind;

// The parts of the capture dialog a skin works on; the dialog owns them.
struct SkinForm {
  QDialog* window = nullptr;
  Qt::WindowFlags normalFlags;           // the unskinned window's flags
  std::function<QSize()> normalMinimum;  // the least size of the unskinned window
  QWidget* normalPanel = nullptr;        // paNoSkin: the unskinned form
  LayoutPanel* surface = nullptr;        // paSkin: where the skin's layout is drawn
  QWidget* imageArea = nullptr;          // paIm: the live view's place in the normal form
  TRotateImage* image = nullptr;         // Image1
  TRotateImage* turnedImage = nullptr;   // ImageR
  QWidget* delayLabel = nullptr;         // laDelay
  SkinClickLabel* takePicture = nullptr;
  SkinClickLabel* settings = nullptr;
  SkinClickLabel* cancel = nullptr;
  std::function<int()> angle;  // the clockwise angle the settings dialog holds
};

// The elements a skin's layout must or may hold, found by their records.
struct SkinElements {
  QPointer<QWidget> conMask, conVF;
  QPointer<QWidget> conTakePicture, conTakePictureDown, conTakePictureOver;
  QPointer<QWidget> conSettings, conSettingsDown, conSettingsOver;
  QPointer<QWidget> conCancel, conCancelDown, conCancelOver;
};

// A skin on the capture dialog: a layout drawn on the skin surface in place of
// the normal window, with the live view placed in the skin's photo
// placeholder, click labels over its button pictures, its texts, the window
// cut to its mask and turned with the dialog's rotation, and dragging.
class CaptureSkin {
 public:
  using PickText = std::function<QString(const QString& english, const QString& swedish)>;
  // sdkVersion gives the texts "Info" and "SDKVersion" their version.
  CaptureSkin(const SkinForm& form, PickText pickText, std::function<QString()> sdkVersion);

  // Shows the named skin, or the normal window for an empty name, a skin that
  // cannot be found or one that lacks a control (with its message).
  void Load(const QString& skin);
  // Gives the skin's texts their values.
  void SetTexts();
  // Turns the skin's controls to the clockwise angle and cuts the window to its mask.
  void Shape(int angle);
  void RotateControl(int delta, QWidget* control);

  bool Shown() const;  // the surface is shown (not hidden), the window shown or not
  const QString& Current() const { return current_; }  // empty: the normal window
  const SkinElements& Elements() const { return elements_; }
  QRegion Region() const { return region_; }  // the window region cut from the mask
  int Angle() const { return angle_; }
  bool Dragging() const { return dragging_; }

  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp();
  SkinDragFilter* DragFilter() const { return drag_; }

 private:
  struct ElementMember {
    SkinElementKind kind;
    QPointer<QWidget> SkinElements::*member;
  };
  // Which member holds each kind of element; ends with the decoration, which
  // no member holds.
  static const ElementMember* ElementMembers();
  void SetWindowFrame(bool framed);
  void ForgetElements();
  void TakeElements();  // the shown layout's elements into their members
  void ShowNormalWindow();
  bool ShowLayout(const QString& file);  // false: fall back to the normal window
  QString MissingControlText() const;
  void PlaceLiveView();
  bool PlaceButtons();  // the click labels over the button pictures
  QImage MaskPicture() const;

  SkinForm form_;
  PickText pickText_;
  std::function<QString()> sdkVersion_;
  SkinElements elements_;
  QString current_;
  int angle_ = 0;               // clockwise angle the skin's controls are turned to
  int width_ = 0, height_ = 0;  // the window's size at that angle
  bool dragging_ = false;
  int dragX_ = 0, dragY_ = 0;  // where a drag began
  QRegion region_;
  SkinDragFilter* drag_ = nullptr;
};

}  // namespace vx
