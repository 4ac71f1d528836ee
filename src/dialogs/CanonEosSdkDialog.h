#pragma once

#include <QDialog>
#include <QImage>
#include <QList>
#include <QMap>
#include <QTimer>
#include <memory>
#include <optional>

#include "capture/CaptureController.h"
#include "capture/CaptureEnvironment.h"
#include "capture/PhotoBox.h"
#include "dialogs/CaptureSkin.h"
#include "dialogs/uCanonEosSdkSettings.h"
#include "imaging/LiveViewDecoder.h"
#include "layout/LayoutPanel.h"

class QBuffer;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace vx {

class CaptureDialogProbe;
class TRotateImage;
class FaceTracker;
class SkinClickLabel;
class TdlgCanonEosSdkSettings;
class ResizeFrame;

// The host's options for one capture.
struct CaptureOptions {
  bool autoRelease = false;  // released by the first live view frame (or a timer)
  bool hideSettings = false;
  bool hideFocus = false;
  bool hideTakePicture = false;
  PhotoBoxOptions photoBox;
};

// The modal capture dialog: shows the live view turned and mirrored, offers
// focus controls, the countdown, the settings and a skin, and takes the
// picture. The camera sequence runs in its CaptureController, the skin in its
// CaptureSkin. Modal result 1 = picture stored, 2 = closed.
class TdlgCanonEosSDK : public QDialog {
  Q_OBJECT
  friend class CaptureDialogProbe;  // tests/fixtures/CaptureDialogProbe.h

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

  // The camera sequence and its flags, widget-free.
  CaptureController& Controller() { return *camera_; }
  // The skin shown in place of the normal window (CaptureSkin.cpp).
  CaptureSkin& Skin() { return *skin_; }
  const CaptureSkin& Skin() const { return *skin_; }

  // --- Live view (CanonEosSdkLiveView.cpp) ---
  void CamRemoteViewfinderEvent(QBuffer& Jpegdata, ViewfinderPositionType& Metadata);
  void DoSetRotate(int ang);

  // --- Picture taking (CanonEosSdkRelease.cpp) ---
  void UpdateValueDelay(int del);
  bool ReleaseInProgress() const { return releaseInProgress_; }
  // How long a fired shutter blocks further releases while no picture arrives.
  static constexpr qint64 kPictureWaitMs = 30000;

  // --- Settings exchange (CanonEosSdkSettingsExchange.cpp) ---
  // The settings string of what is in force; empty, with the camera's reason
  // in problem, when the camera's values cannot be read.
  QString BuildSettingsString(QString* problem = nullptr);
  // Sends the string's camera part (once per process, until a Cancel rolls
  // back) and applies the rest; false, with the camera's reason in problem
  // and the rest unapplied, when the camera does not take the settings.
  bool ApplySettingsString(const QString& Settings, QString* problem = nullptr);
  bool ShowSettings();

  // --- Ending on an error (CanonEosSdkDialog.cpp) ---
  // Closes the dialog as Cancel would, with text as the last-error text that
  // the capture command hands to the host (a capture bound that ran out).
  void CancelWithError(const QString& text);
  // The dialog was closed by CancelWithError or by a failure while unattended.
  bool EndedByError() const { return endedByError_; }

  // Creates the settings dialog this dialog owns, wired to it (once); false
  // when it could not be created.
  bool CreateSettingsDialog();
  bool FreeSettingsDialog();  // false when freeing it raised
  // The angle and mirror of the settings dialog: how the host is to turn the picture.
  int PictureAngle() const;
  bool PictureMirrored() const;

  // Hides the button row and shortens the form by its height.
  void HideButtonRow();
  // Sets the window's outer size (frame included), as stored window sizes are;
  // a value of 0 or less keeps that dimension; larger than the screen gives the screen.
  void SetOuterSize(int outerWidth, int outerHeight);

  CaptureSharedState& State() { return state_; }

  // --- The photo box (CanonEosSdkPhotoBox.cpp) ---
  // Where the photo box lay in the stored picture (empty without one).
  const PhotoBoxOutcome& PhotoOutcome() const { return camera_->PhotoOutcome(); }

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
  // --- Steps and handlers only the dialog runs ---
  // The buttons' enabled state from the camera's flags (CanonEosSdkConnect.cpp).
  void UpdateButtons();
  // Focus (CanonEosSdkFocus.cpp).
  void btFocusFarXMouseDown(QToolButton* Sender);
  void btFocusFarXMouseUp();
  // One step of the held button; false when the camera refused it (reported).
  bool timFocusRepeatTimer();
  // The controller's autofocus, with the events that queued meanwhile handled.
  bool StartAutoFocus();
  bool StopAutoFocus(bool force);
  void timAutoFocusDoneTimer();
  void btRelClick();
  // The combos and the camera's values (CanonEosSdkSettingsExchange.cpp).
  void GetCameraValues();
  // Reads the camera's values, then ShowCameraValues. changed: the one
  // setting to select anew after the probe; nullptr: all, and the shooting mode.
  void UpdateComboValues(const CameraSetting* changed);
  void ShowCameraValues(const RemoteReleaseParametersType& params, const CameraSetting* changed);
  bool SetCameraValues(const CameraSetting& changed);  // false: the camera refused (reported)
  // A camera failure of the settings exchange: reported; in settings-only
  // mode the capture dialog closes with 2 and the command answers with reason.
  void SettingsFailed(const QString& reason);
  // The value the settings dialog shows for setting (GetComboValue).
  QString ShownValue(const CameraSetting& setting) const;
  void CamRemoteViewfinderStopped();
  void ShowFrame(const QImage& frame);
  void paBordResize();
  void btFocusFarClick();
  void btAutoFocusClick();
  void timAutoTimer();
  // The automatic release of the first frame: at once when shown, else on showing.
  void QueueAutomaticRelease();
  void PictureStored(bool stored);  // closes with 1 once stored, else ends after the error
  // Unattended, nobody can retry or cancel: a failure that leaves the dialog
  // waiting for a person ends it as CancelWithError with the last-error text.
  // With a display the dialog stays open.
  void EndAfterError();
  void CameraClosing(const QString& reason);  // the cameraClosing hook
  void btCancelClick();
  void btSettingsXClick();
  void timSettingsTimer();
  // The heights of paButtons and beButtons while hidden (0 when shown).
  int HiddenButtonRowHeight() const;
  // The least client size of the unskinned window: the button row's buttons
  // side by side at their own sizes, over a 3:2 picture as wide as the row.
  QSize NormalMinimumSize() const;
  // Centres the window again once the window manager has framed it.
  void CentreWhenFramed();
  QString PickText(const QString& english, const QString& swedish) const {
    return services_.Pick(english, swedish);
  }
  static void Log(const QString& line) { writeDiagnosticLog(line); }
  static void LogLabel(const QString& label) { writeDiagnosticLog(label + LogTime()); }

  void BuildForm();
  bool OpenRemoteForCapture();  // remote mode, with its status text
  void BuildButtonRow();
  void BindCamera();
  void LayoutForm();
  void TakeFrameFromSize();
  TdlgCanonEosSdkSettings* Settings() const { return settings_.get(); }
  bool RunSettingsDialog();
  // Opens the camera for its lists of choices; false when it could not.
  bool ProbeForSettings();
  // true: closed with OK; nothing when the camera failed (reported by SettingsFailed).
  std::optional<bool> ExecSettingsDialog();
  void BuildSkin();  // the click labels over a skin's buttons, and the skin
  void ShowPhotoGuide(const PhotoBoxOptions& options);  // the guide over both images
  // The turn and mirror in force, for the picture the controller stores.
  void SendPictureTurn();
  void ShowFaceGuide();                      // the guide where the face tracker put it
  void OfferFaceFrame(const QImage& frame);  // a live-view frame to look for the face in

  // Members keep the names of the published form: its components by their
  // form names, its fields F-prefixed; the rest end in an underscore.
  // --- The form's components (owned by the form, in build order) ---
  QFrame* paNoSkin = nullptr;
  ResizeFrame* paBord = nullptr;
  QFrame* paImx = nullptr;
  QFrame* paIm = nullptr;
  TRotateImage* ImageR = nullptr;
  TRotateImage* Image1 = nullptr;
  QLabel* laDelay = nullptr;
  QFrame* paButtons = nullptr;
  QPushButton* btRel = nullptr;
  QPushButton* btCancel = nullptr;
  QToolButton* btFocusFar = nullptr;
  QToolButton* btFocusNear = nullptr;
  QToolButton* btAF = nullptr;
  QToolButton* btSettings = nullptr;
  LayoutPanel* paSkin = nullptr;  // the skin's surface (Skin*.cpp)
  SkinClickLabel* lumlabTakePicture = nullptr;
  SkinClickLabel* lumlabSettings = nullptr;
  SkinClickLabel* lumlabCancel = nullptr;
  QTimer timAutoFocusDone, timFocusRepeat;
  int focusStep_ = 0;  // the current step code

  // --- State ---
  // For each exchanged setting (by its key), the supported codes in combo order.
  QMap<QString, QList<int>> FCameraRemoteSettings;
  bool FCanAF = false;
  bool FVFFirstImageDone = false;
  bool FAuto = false;
  QString FSDKVersion;
  int FPreviewW = 0, FPreviewH = 0;
  bool FPreviewSizeSet = false;
  QString FImageMode;
  QString FDriveMode;
  int FAngle = 0;
  bool FMirror = false;

  QFrame* Panel3 = nullptr;
  QFrame* beButtons = nullptr;
  QWidget* ToolBar1 = nullptr;
  QWidget* ToolBar2 = nullptr;
  QTimer timSettings, timAuto;

  CaptureSharedState& state_;
  CaptureServices services_;
  std::unique_ptr<CaptureController> camera_;
  // The settings dialog (a window of its own) and the skins it offers.
  std::unique_ptr<TdlgCanonEosSdkSettings> settings_;
  FileNameList skinFiles_;
  int focusRepeat_ = 0;  // ticks at the current step size
  bool releaseInProgress_ = false;
  qint64 pictureWaitStartMs_ = -1;  // when the shutter fired, on the clock; -1: not waiting
  bool autoReleasePending_ = false;
  bool endedByError_ = false;
  bool badFrameShown_ = false;
  LiveViewDecoder liveView_;
  bool buttonRowHidden_ = false;
  // SetOuterSize before the frame was known, by dimension.
  bool outerWidthPending_ = false, outerHeightPending_ = false;
  // Centred before the frame was known: centred again with it.
  bool centreWhenFramed_ = true;
  std::unique_ptr<CaptureSkin> skin_;
  FaceTracker* faceTracker_ = nullptr;  // a child, with Face asked
  bool faceProblemLogged_ = false;
};

}  // namespace vx
