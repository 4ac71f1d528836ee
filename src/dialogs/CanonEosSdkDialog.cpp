#include "dialogs/CanonEosSdkDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include "camera/CamException.h"
#include "dialogs/OutlinedDigits.h"
#include "dialogs/ResizeFrame.h"
#include "dialogs/RotateImage.h"
#include "dialogs/SkinControls.h"
#include "dialogs/ToolIcons.h"
#include "dialogs/WindowPlacement.h"
#include "platform/DiagnosticLog.h"
#include "platform/MessageBoxService.h"

namespace vx {
namespace {

// The size is in pixels, not points, to suit the form's fixed pixel geometry on screens of any
// resolution.
QFont FormFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  return font;
}

// The bar owns the button. x counts from the bar's left edge, and with a width of 23 the buttons
// of a bar sit at 0, 23 and 46.
QToolButton* ToolButton(QWidget* bar, const QString& name, ToolIconKind icon, const QString& hint,
                        int x) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setIcon(ToolIcon(icon));
  button->setToolTip(hint);
  button->setAutoRaise(true);
  button->setGeometry(x, 0, 23, 22);
  return button;
}

// The timers repeat, so a handler meant to run once has to stop its timer, as timSettingsTimer
// does.
void InitTimer(QTimer& timer, const char* name, int interval) {
  timer.setObjectName(QString::fromLatin1(name));
  timer.setInterval(interval);
  timer.setSingleShot(false);
}

}  // namespace

TdlgCanonEosSDK::TdlgCanonEosSDK(CaptureSharedState& state, CaptureServices services)
    : QDialog(nullptr, kNormalWindowFlags), state_(state), services_(std::move(services)) {
  setObjectName(QStringLiteral("dlgCanonEosSDK"));
  setFont(FormFont());
  setModal(true);
  BuildForm();
  camera_ = std::make_unique<CaptureController>(state_, services_);
  BindCamera();
  InitTimer(timSettings, "timSettings", 100);
  InitTimer(timAutoFocusDone, "timAutoFocusDone", 8000);
  InitTimer(timFocusRepeat, "timFocusRepeat", 100);
  InitTimer(timAuto, "timAuto", 200);
  connect(&timSettings, &QTimer::timeout, this,
          [this] { runGuarded([this] { timSettingsTimer(); }); });
  connect(&timAutoFocusDone, &QTimer::timeout, this,
          [this] { runGuarded([this] { timAutoFocusDoneTimer(); }); });
  connect(&timFocusRepeat, &QTimer::timeout, this,
          [this] { runGuarded([this] { timFocusRepeatTimer(); }); });
  connect(&timAuto, &QTimer::timeout, this, [this] { runGuarded([this] { timAutoTimer(); }); });
  setMinimumSize(NormalMinimumSize());
  resize(kClientWidth, kClientHeight);
  CentreOnScreen(this);
}

void TdlgCanonEosSDK::StartMessageThread() { camera_->StartMessageThread(); }

void TdlgCanonEosSDK::ApplyHostOptions(const CaptureOptions& options) {
  FAuto = options.autoRelease;
  if (options.hideSettings) btSettings->hide();
  if (options.hideFocus) {
    btFocusFar->hide();
    btFocusNear->hide();
    btAF->hide();
  }
  if (options.hideTakePicture) btRel->hide();
  ShowPhotoGuide(options.photoBox);
}

void TdlgCanonEosSDK::SetSdkVersion(const QString& version) {
  FSDKVersion = version;
  // A skin shown by the stored settings got its texts before the version was
  // known: give "Info" and "SDKVersion" the version now.
  if (skin_->Shown()) skin_->SetTexts();
}

// Blocks until the dialog ends. Only a done(1) counts as a capture; the 2 of a cancel or an error
// gives false.
bool TdlgCanonEosSDK::RunCapture() {
  // With a skin shown, the button row is left alone, as it belongs to the normal panel.
  if ((FAuto || state_.settingsOnly) && !skin_->Shown()) HideButtonRow();
  // Without a viewfinder there are no live frames to wait for, so a timer drives the automatic
  // release.
  if (!state_.viewfinderSupported && FAuto) timAuto.start();
  return exec() == 1;
}

void TdlgCanonEosSDK::BuildForm() {
  paNoSkin = new QFrame(this);
  paNoSkin->setObjectName(QStringLiteral("paNoSkin"));
  Panel3 = new QFrame(paNoSkin);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  paBord = new ResizeFrame(Panel3);
  paBord->setObjectName(QStringLiteral("paBord"));
  paImx = new QFrame(paBord);
  paImx->setObjectName(QStringLiteral("paImx"));
  paImx->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  paImx->setLineWidth(2);
  paImx->setGeometry(0, 4, 608, 408);
  paIm = new QFrame(paImx);
  paIm->setObjectName(QStringLiteral("paIm"));
  paIm->setAutoFillBackground(true);
  QPalette cream = paIm->palette();
  cream.setColor(QPalette::Window, QColor(255, 251, 240));
  paIm->setPalette(cream);
  ImageR = new TRotateImage(paIm);
  ImageR->setObjectName(QStringLiteral("ImageR"));
  ImageR->hide();
  Image1 = new TRotateImage(paIm);
  Image1->setObjectName(QStringLiteral("Image1"));
  // Green digits outlined in the picture area's cream, readable over any frame.
  laDelay = new OutlinedDigits(QStringLiteral(" "), cream.color(QPalette::Window), paIm);
  laDelay->setObjectName(QStringLiteral("laDelay"));
  laDelay->setAlignment(Qt::AlignCenter);
  laDelay->setAttribute(Qt::WA_TranslucentBackground);
  QFont digits(QStringLiteral("Arial"));
  digits.setPixelSize(64);
  laDelay->setFont(digits);
  QPalette green = laDelay->palette();
  green.setColor(QPalette::WindowText, QColor(0, 128, 0));
  laDelay->setPalette(green);
  beButtons = new QFrame(paNoSkin);
  beButtons->setObjectName(QStringLiteral("beButtons"));
  beButtons->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  BuildButtonRow();
  paSkin = new LayoutPanel(this);
  paSkin->setObjectName(QStringLiteral("paSkin"));
  paSkin->hide();
  paBord->onResize = [this] { paBordResize(); };
  BuildSkin();
}

void TdlgCanonEosSDK::BuildSkin() {
  const auto label = [this](const char* name, void (TdlgCanonEosSDK::*handler)()) {
    auto* l = new SkinClickLabel(paSkin);
    l->setObjectName(QLatin1String(name));
    connect(l, &SkinClickLabel::clicked, this,
            [this, handler] { runGuarded([&] { (this->*handler)(); }); });
    return l;
  };
  lumlabTakePicture = label("lumlabTakePicture", &TdlgCanonEosSDK::btRelClick);
  lumlabSettings = label("lumlabSettings", &TdlgCanonEosSDK::btSettingsXClick);
  lumlabCancel = label("lumlabCancel", &TdlgCanonEosSDK::btCancelClick);
  SkinForm form;
  form.window = this;
  form.normalFlags = kNormalWindowFlags;
  form.normalMinimum = [this] { return NormalMinimumSize(); };
  form.normalPanel = paNoSkin;
  form.surface = paSkin;
  form.imageArea = paIm;
  form.image = Image1;
  form.turnedImage = ImageR;
  form.delayLabel = laDelay;
  form.takePicture = lumlabTakePicture;
  form.settings = lumlabSettings;
  form.cancel = lumlabCancel;
  form.angle = [this] { return PictureAngle(); };
  skin_ = std::make_unique<CaptureSkin>(
      form, [this](const QString& en, const QString& sv) { return PickText(en, sv); },
      [this] { return FSDKVersion; });
}

void TdlgCanonEosSDK::BuildButtonRow() {
  paButtons = new QFrame(paNoSkin);
  paButtons->setObjectName(QStringLiteral("paButtons"));
  ToolBar1 = new QWidget(paButtons);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setGeometry(8, 6, 3 * 23, 22);
  btFocusFar = ToolButton(ToolBar1, QStringLiteral("btFocusFar"), ToolIconKind::FocusFar,
                          QStringLiteral("Fokusera längre bort"), 0);
  // Far carries 1 and near -1, so the press handler they share can tell the direction from the
  // button it is given.
  btFocusFar->setProperty("Tag", 1);
  btFocusNear = ToolButton(ToolBar1, QStringLiteral("btFocusNear"), ToolIconKind::FocusNear,
                           QStringLiteral("Fokusera närmare"), 23);
  btFocusNear->setProperty("Tag", -1);
  btAF = ToolButton(ToolBar1, QStringLiteral("btAF"), ToolIconKind::AutoFocus,
                    QStringLiteral("Autofokus"), 46);
  ToolBar2 = new QWidget(paButtons);
  ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
  // Starts 8 pixels after the first bar: 8 + 69 + 8 = 85.
  ToolBar2->setGeometry(8 + 3 * 23 + 8, 6, 23, 22);
  btSettings = ToolButton(ToolBar2, QStringLiteral("btSettings"), ToolIconKind::Settings,
                          QStringLiteral("Inställningar"), 0);
  btRel = new QPushButton(QStringLiteral("Ta bild"), paButtons);
  btRel->setObjectName(QStringLiteral("btRel"));
  // Push buttons in a QDialog are auto-default and would take Enter when focused. With this off,
  // the key reaches keyPressEvent, which runs the release.
  btRel->setAutoDefault(false);
  btCancel = new QPushButton(QStringLiteral("Avbryt"), paButtons);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btCancel->setAutoDefault(false);
  // Press and release are handled apart so that a button can act while it is held. The pointer is
  // captured by value, because b changes with the loop.
  for (QToolButton* b : {btFocusFar, btFocusNear}) {
    connect(b, &QToolButton::pressed, this,
            [this, b] { runGuarded([this, b] { btFocusFarXMouseDown(b); }); });
    connect(b, &QToolButton::released, this,
            [this] { runGuarded([this] { btFocusFarXMouseUp(); }); });
  }
  connect(btFocusFar, &QToolButton::clicked, this,
          [this] { runGuarded([this] { btFocusFarClick(); }); });
  connect(btAF, &QToolButton::clicked, this,
          [this] { runGuarded([this] { btAutoFocusClick(); }); });
  connect(btSettings, &QToolButton::clicked, this,
          [this] { runGuarded([this] { btSettingsXClick(); }); });
  connect(btRel, &QPushButton::clicked, this, [this] { runGuarded([this] { btRelClick(); }); });
  connect(btCancel, &QPushButton::clicked, this,
          [this] { runGuarded([this] { btCancelClick(); }); });
}

void TdlgCanonEosSDK::BindCamera() {
  CaptureHooks hooks;
  hooks.shootingParametersReady = [this](const RemoteReleaseParametersType& values) {
    GetCameraValues();
    ShowCameraValues(values, nullptr);
  };
  hooks.cameraClosing = [this](const QString& reason) { CameraClosing(reason); };
  hooks.pictureStored = [this](bool stored, const QString&) { PictureStored(stored); };
  hooks.liveViewFrame = [this](QBuffer& jpeg, ViewfinderPositionType& meta) {
    CamRemoteViewfinderEvent(jpeg, meta);
  };
  hooks.liveViewStopped = [this] { CamRemoteViewfinderStopped(); };
  camera_->SetHooks(std::move(hooks));
}

// Stacks the form from the bottom up: button row, bevel line, then the image area in what is left.
// bottom is the lower edge still free, so each block must be placed before the next is computed.
void TdlgCanonEosSDK::LayoutForm() {
  const QRect all = rect();
  paNoSkin->setGeometry(all);
  // paSkin keeps the size of its skin (ShowLayout sets it).
  int bottom = all.height();
  if (paButtons->isVisibleTo(this) || !buttonRowHidden_) {
    paButtons->setGeometry(0, bottom - kButtonRowHeight, all.width(), kButtonRowHeight);
    bottom -= kButtonRowHeight;
    beButtons->setGeometry(0, bottom - kButtonBevelHeight, all.width(), kButtonBevelHeight);
    bottom -= kButtonBevelHeight;
  }
  Panel3->setGeometry(0, 0, all.width(), bottom);
  // Leaves a margin of 8 on each side; qMax keeps a very small window from giving a negative size.
  paBord->setGeometry(8, 8, qMax(0, all.width() - 16), qMax(0, bottom - 16));
  const int w = paButtons->width();
  // Both buttons hang on the right edge: in a row 600 wide, btCancel starts at 517 and btRel at
  // 434.
  btCancel->setGeometry(w - 8 - 75, 5, 75, 25);
  btRel->setGeometry(w - 8 - 75 - 8 - 75, 5, 75, 25);
}

void TdlgCanonEosSDK::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutForm();
}

void TdlgCanonEosSDK::HideButtonRow() {
  if (buttonRowHidden_) return;
  // The design heights: a hidden form has not laid out its children yet.
  buttonRowHidden_ = true;
  paButtons->hide();
  beButtons->hide();
  setMinimumSize(NormalMinimumSize());
  resize(width(), height() - kButtonRowHeight - kButtonBevelHeight);
  CentreOnScreen(this);
}

QSize TdlgCanonEosSDK::NormalMinimumSize() const {
  constexpr int kGap = 8;
  const auto hinted = [](const QWidget* w, int designed) {
    return qMax(designed, w->sizeHint().width());
  };
  const int tools = ToolBar2->geometry().right() + 1;
  const int row = tools + kGap + hinted(btRel, 75) + kGap + hinted(btCancel, 75) + kGap;
  const int picture = (row - 2 * kGap) * 2 / 3;
  const int buttons = buttonRowHidden_ ? 0 : kButtonRowHeight + kButtonBevelHeight;
  return {row, 2 * kGap + picture + buttons};
}

int TdlgCanonEosSDK::HiddenButtonRowHeight() const {
  return buttonRowHidden_ ? kButtonRowHeight + kButtonBevelHeight : 0;
}

void TdlgCanonEosSDK::SetOuterSize(int outerWidth, int outerHeight) {
  // No larger than the screen can show: a stored size of 40000 would cost
  // gigabytes of window surface for nothing anyone could see.
  if (const QRect area = ScreenArea(this); !area.isEmpty()) {
    outerWidth = qMin(outerWidth, area.width());
    outerHeight = qMin(outerHeight, area.height());
  }
  const QRect outer = frameGeometry();
  const int w = outerWidth > 0 ? qMax(1, outerWidth - (outer.width() - width())) : width();
  const int h = outerHeight > 0 ? qMax(1, outerHeight - (outer.height() - height())) : height();
  resize(w, h);
  CentreOnScreen(this);
  // A window that was never shown, or has just got its frame back from a
  // skin, has no frame known yet: take it off once known.
  if (!isVisible() || frameGeometry().size() == size()) {
    outerWidthPending_ |= outerWidth > 0;
    outerHeightPending_ |= outerHeight > 0;
  }
}

// Completes SetOuterSize for a window sized before it had a frame: its client width was set to the
// full 800, and a frame of 16 now brings it to 784. It does nothing until the frame is known.
void TdlgCanonEosSDK::TakeFrameFromSize() {
  if (!outerWidthPending_ && !outerHeightPending_) return;
  const QRect outer = frameGeometry();
  const int frameW = outer.width() - width();
  const int frameH = outer.height() - height();
  if (frameW <= 0 && frameH <= 0) return;  // not known yet
  resize(outerWidthPending_ ? qMax(1, width() - frameW) : width(),
         outerHeightPending_ ? qMax(1, height() - frameH) : height());
  // Cleared before the window is centred, because the move calls this method again through
  // moveEvent and the frame would be deducted twice.
  outerWidthPending_ = outerHeightPending_ = false;
  CentreOnScreen(this);
}

void TdlgCanonEosSDK::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  TakeFrameFromSize();
  CentreWhenFramed();
  if (event->spontaneous()) return;  // restored from minimised: not a showing
  LogLabel(QStringLiteral("FormShow: "));
  if (state_.settingsOnly) timSettings.start();
  UpdateButtons();
  if (autoReleasePending_) QueueAutomaticRelease();
  // Ended before it was shown (live view lost with its first frame): end now.
  if (endedByError_)
    QMetaObject::invokeMethod(
        this, [this] { done(2); }, Qt::QueuedConnection);
}

void TdlgCanonEosSDK::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  TakeFrameFromSize();  // a window manager may frame the window after showing it
  CentreWhenFramed();
}

void TdlgCanonEosSDK::CentreWhenFramed() {
  if (!centreWhenFramed_ || !isVisible()) return;
  if (frameGeometry().size() == size()) return;  // no frame known yet
  centreWhenFramed_ = false;
  CentreOnScreen(this);
}

void TdlgCanonEosSDK::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);  // reject: modal result 2
}

void TdlgCanonEosSDK::done(int result) {
  // FormClose: every way of closing (a modal result, Escape, the close box)
  // ends a running autofocus first.
  if (isVisible()) runGuarded([this] { StopAutoFocus(false); });
  QDialog::done(result);
}

// Replaces QDialog's own reject, whose result would be 0, so that every cancel gives the same 2.
void TdlgCanonEosSDK::reject() { done(2); }

void TdlgCanonEosSDK::btCancelClick() { done(2); }

// The text and the flag are set before anything closes. If the form is not shown yet, showEvent
// finds the flag and ends it then. An open settings dialog is closed first, because it lies on top
// of this one.
void TdlgCanonEosSDK::CancelWithError(const QString& text) {
  state_.lastError = text;
  endedByError_ = true;
  // A settings dialog open over this one closes as its Cancel would.
  if (TdlgCanonEosSdkSettings* settings = Settings(); settings && settings->isVisible())
    settings->done(2);
  done(2);
}

void TdlgCanonEosSDK::CameraClosing(const QString& reason) {
  // A camera unplugged by a failed download closes after that failure ended
  // the capture: the host hears the failure that ended it, not its echo.
  if (endedByError_) {
    Log(QStringLiteral("Camera closing after the capture ended: ") + reason);
    return;
  }
  state_.lastError = reason;
  EndAfterError();
}

// With a user present, the window stays open after the camera closes. Only an unattended capture
// ends by itself, keeping the error already stored in lastError.
void TdlgCanonEosSDK::EndAfterError() {
  if (!isUnattended()) return;
  Log(QStringLiteral("Unattended: the capture ends after ") + state_.lastError);
  CancelWithError(state_.lastError);
}

void TdlgCanonEosSDK::keyPressEvent(QKeyEvent* event) {
  // Enter runs the release even when btRel is hidden or disabled.
  switch (event->key()) {
    case Qt::Key_Escape:
      event->accept();
      btCancelClick();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Accepted here and not passed on, because QDialog would answer Enter by clicking its
      // default button.
      event->accept();
      runGuarded([this] { btRelClick(); });
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void TdlgCanonEosSDK::btSettingsXClick() {
  StopAutoFocus(false);
  ShowSettings();
}

void TdlgCanonEosSDK::timSettingsTimer() {
  // Stopped first, because the timer repeats and could fire again while the settings are open.
  timSettings.stop();
  ShowSettings();
}

TdlgCanonEosSDK::~TdlgCanonEosSDK() {
  // FormDestroy: never raises.
  timSettings.stop();
  timAutoFocusDone.stop();
  timFocusRepeat.stop();
  timAuto.stop();
  // The timers are already stopped and the settings dialog goes before the controller, so neither
  // can reach a camera that is gone. The explicit reset closes the camera while the members its
  // hooks use are still alive.
  FreeSettingsDialog();
  camera_.reset();  // closes the camera and ends the message thread
}

}  // namespace vx
