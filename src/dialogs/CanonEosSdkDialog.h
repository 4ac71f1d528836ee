#pragma once

#include <QDialog>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <memory>

#include "dialogs/CaptureController.h"
#include "dialogs/CaptureEnvironment.h"
#include "layout/LayoutPanel.h"

class QBuffer;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace vx {

class TRotateImage;
class SkinClickLabel;
class SkinDragFilter;
class TdlgCanonEosSdkSettings;
class ResizeFrame;
enum class SkinElementKind;

// The host's options for one capture.
struct CaptureOptions {
  bool autoRelease = false;  // released by the first live view frame (or a timer)
  bool hideSettings = false;
  bool hideFocus = false;
  bool hideTakePicture = false;
};

// The modal capture dialog: connects the camera, opens remote mode and live
// view, shows the live view turned and mirrored, offers focus controls and
// takes and downloads the picture. Modal result 1 = picture stored, 2 = closed.
class TdlgCanonEosSDK : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 624;
  static constexpr int kClientHeight = 470;
  static constexpr int kButtonRowHeight = 35;   // paButtons
  static constexpr int kButtonBevelHeight = 8;  // beButtons
  // The normal (unskinned) window: title, system menu, minimise, maximise, close.
  static constexpr Qt::WindowFlags kNormalWindowFlags =
      Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
      Qt::WindowCloseButtonHint;

  TdlgCanonEosSDK(CaptureSharedState& state, CaptureServices services);
  ~TdlgCanonEosSDK() override;  // FormDestroy: never raises

  // --- What the plug-in asks of the dialog for one capture ---
  void StartMessageThread();  // the thread that shows camera warnings
  void ApplyHostOptions(const CaptureOptions& options);
  // Connects, opens remote mode, sends cameraSettings() (called once remote
  // mode is open; a string that cannot be sent is passed over) and starts live
  // view, with a status window meanwhile. Failure: false, the reason in the
  // last-error text.
  bool OpenForCapture(const std::function<QString()>& cameraSettings);
  // The SDK's version for the skin's texts (refreshed when a skin is shown).
  void SetSdkVersion(const QString& version);
  // Shows the dialog modally until it closes; true when a picture was stored.
  bool RunCapture();

  // --- Components (owned by the form, in build order) ---
  QFrame* paNoSkin = nullptr;
  QFrame* Panel3 = nullptr;
  ResizeFrame* paBord = nullptr;
  QFrame* paImx = nullptr;
  QFrame* paIm = nullptr;
  TRotateImage* ImageR = nullptr;
  TRotateImage* Image1 = nullptr;
  QLabel* laDelay = nullptr;
  QFrame* beButtons = nullptr;
  QFrame* paButtons = nullptr;
  QPushButton* btRel = nullptr;
  QPushButton* btCancel = nullptr;
  QWidget* ToolBar1 = nullptr;
  QToolButton* btFocusFar = nullptr;
  QToolButton* btFocusNear = nullptr;
  QToolButton* btAF = nullptr;
  QWidget* ToolBar2 = nullptr;
  QToolButton* btSettings = nullptr;
  LayoutPanel* paSkin = nullptr;  // the skin's surface (Skin*.cpp)
  SkinClickLabel* lumlabTakePicture = nullptr;
  SkinClickLabel* lumlabSettings = nullptr;
  SkinClickLabel* lumlabCancel = nullptr;
  QTimer timSettings, timAutoFocusDone, timFocusRepeat, timAuto;
  int timFocusRepeatTag = 0;  // the current step code

  // --- State ---
  // For each exchanged setting (by its key), the supported codes in combo order.
  QMap<QString, QList<int>> FCameraRemoteSettings;
  bool FCanAF = false;
  bool FVFFirstImageDone = false;
  bool FAuto = false;
  int FThumbnailsToReceive = 0;
  int FPicturesToReceive = 0;
  QString FSDKVersion;
  QString FCurrentSkin;
  int FPreviewW = 0, FPreviewH = 0;
  bool FPreviewSizeSet = false;
  bool FCameraAutoFocusing = false;
  int FFocusRepeat = 0;
  QString FImageMode, FDriveMode;
  int FAngle = 0;
  bool FMirror = false;

  // The camera sequence and its flags, widget-free.
  CaptureController& Controller() { return *camera_; }

  // --- Camera events (CanonEosSdkConnect.cpp) ---
  void UpdateButtons();
  void CamRemoteEvent(const EventCallbackType& Event);
  void CamRemoteRemoteEvent(RemoteEventCallbackType Event,
                            AdditionNotifyRemoteEventType& EventData);

  // --- Live view (CanonEosSdkLiveView.cpp) ---
  void CamRemoteViewfinderEvent(QBuffer& Jpegdata, ViewfinderPositionType& Metadata);
  void CamRemoteViewfinderStopped();
  void ShowFrame(const QImage& frame);
  void paBordResize();
  void DoSetRotate(int ang);

  // --- Focus (CanonEosSdkFocus.cpp) ---
  void btFocusFarXMouseDown(QToolButton* Sender);
  void btFocusFarXMouseUp();
  void timFocusRepeatTimer();
  void btFocusFarClick();
  void btAutoFocusClick();
  void timAutoFocusDoneTimer();
  bool StopAutoFocus(bool Force);

  // --- Picture taking (CanonEosSdkRelease.cpp) ---
  void btRelClick();
  void DownloadPicture();  // closes with 1 once stored, else ends after the error
  void UpdateValueDelay(int del);
  void timAutoTimer();
  // The automatic release of the first frame: at once when shown, else on showing.
  void QueueAutomaticRelease();
  bool ReleaseInProgress() const { return releaseInProgress_; }
  // How long a fired shutter blocks further releases while no picture arrives.
  static constexpr qint64 kPictureWaitMs = 30000;

  // --- Settings exchange (CanonEosSdkSettingsExchange.cpp) ---
  QString BuildSettingsString();
  void ApplySettingsString(const QString& Settings);
  bool ShowSettings();
  void GetCameraValues();
  void UpdateComboValues(QComboBox* co);
  void SetCameraValues(QComboBox* co);
  QString GetComboValue(QComboBox* combo) const;

  // --- Ending on an error (CanonEosSdkDialog.cpp) ---
  // Closes the dialog as Cancel would, with text as the last-error text that
  // the capture command hands to the host (a capture bound that ran out).
  void CancelWithError(const QString& text);
  // Unattended, nobody can retry or cancel: a failure that leaves the dialog
  // waiting for a person ends it as CancelWithError with the last-error text.
  // With a display the dialog stays open.
  void EndAfterError();
  // The dialog was closed by CancelWithError or EndAfterError.
  bool EndedByError() const { return endedByError_; }

  // --- Handlers ---
  void btCancelClick();
  void btSettingsXClick();
  void timSettingsTimer();

  // --- Skin (SkinDialog.cpp) ---
  QPointer<QWidget> conMask, conVF;
  QPointer<QWidget> conTakePicture, conTakePictureDown, conTakePictureOver;
  QPointer<QWidget> conSettings, conSettingsDown, conSettingsOver;
  QPointer<QWidget> conCancel, conCancelDown, conCancelOver;
  int FSkinAng = 0;  // clockwise angle the skin's controls are turned to
  int FSkinW = 0, FSkinH = 0;
  bool FDown = false;
  int Fx = 0, Fy = 0;
  void LoadSkin(const QString& skin);
  void ShapeSkinWindow(int angle);
  void RotateSkinControl(int delta, QWidget* control);
  void SetSkinTexts();
  void FormMouseDown(int x, int y);
  void FormMouseMove(int x, int y);
  void FormMouseUp();
  bool SkinShown() const;  // paSkin is shown (not hidden), the form shown or not
  QRegion SkinRegion() const { return skinRegion_; }  // the window region cut from the mask

  // Wires the settings dialog's handlers to this dialog (after CreateSettingsDialog).
  void ConnectSettingsDialog();

  // Hides the button row and shortens the form by its height.
  void HideButtonRow();
  // The heights of paButtons and beButtons while hidden (0 when shown).
  int HiddenButtonRowHeight() const;
  // Sets the window's outer size (frame included), as stored window sizes are;
  // a value of 0 or less keeps that dimension; larger than the screen gives the screen.
  void SetOuterSize(int outerWidth, int outerHeight);

  CaptureSharedState& State() { return state_; }
  QString PickText(const QString& english, const QString& swedish) const;
  void Log(const QString& line) const;
  void LogLabel(const QString& label) const;  // label + "nn:ss:zzz"

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 public slots:
  void reject() override;          // close, Escape: modal result 2
  void done(int result) override;  // FormClose, then the modal result

 private:
  void BuildForm();
  bool OpenRemoteForCapture();  // remote mode, with its status text
  void BuildButtonRow();
  void BindCamera();
  void LayoutForm();
  void TakeFrameFromSize();
  TdlgCanonEosSdkSettings* Settings() const;
  bool RunSettingsDialog();
  // Opens the camera for its lists of choices; false when it could not.
  bool ProbeForSettings(TdlgCanonEosSdkSettings& settings);
  void FillSettingsChoices(TdlgCanonEosSdkSettings& settings);
  bool ExecSettingsDialog(TdlgCanonEosSdkSettings& settings);  // true: closed with OK
  void BuildSkinControls();
  void ShowNormalWindow();
  // Which member holds each kind of skin element; ends with the decoration,
  // which no member holds.
  struct SkinElementMember {
    SkinElementKind kind;
    QPointer<QWidget> TdlgCanonEosSDK::*member;
  };
  static const SkinElementMember* SkinElementMembers();
  void ForgetSkinElements();
  void TakeSkinElements();                   // the shown layout's elements into their members
  bool ShowSkinLayout(const QString& file);  // false: fall back to the normal window
  QString MissingControlText() const;
  void PlaceLiveViewInSkin();
  bool PlaceSkinButtons();  // the click labels over the button pictures
  void SetSkinWindowFrame(bool framed);

  CaptureSharedState& state_;
  CaptureServices services_;
  std::unique_ptr<CaptureController> camera_;
  bool releaseInProgress_ = false;
  qint64 pictureWaitStartMs_ = -1;  // when the shutter fired, on the clock; -1: not waiting
  bool autoReleasePending_ = false;
  bool endedByError_ = false;
  bool badFrameShown_ = false;
  bool buttonRowHidden_ = false;
  // SetOuterSize before the frame was known, by dimension.
  bool outerWidthPending_ = false, outerHeightPending_ = false;
  QRegion skinRegion_;
  SkinDragFilter* skinDrag_ = nullptr;
};

}  // namespace vx
