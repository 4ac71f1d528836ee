// The capture dialog's picture taking: release triggers, countdown, shutter,
// download and closing with result 1.
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMetaObject>

#include "camera/CamException.h"
#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/DelayWindow.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/PictureFile.h"
#include "dialogs/TextFormat.h"
#include "layout/LayoutData.h"
#include "platform/Clock.h"
#include "util/lumutils.h"

namespace vx {

void TdlgCanonEosSDK::btRelClick() {
  // A trigger while a release is under way (counting, releasing, waiting for
  // the picture, downloading) would fire the shutter again and leave an extra
  // picture queued. A camera that never reports the picture must not lock the
  // button for good: the wait for it counts as over after kPictureWaitMs.
  if (FReleaseInProgress) {
    if (FPictureWaitStartMs < 0 || clock().monotonicMs() - FPictureWaitStartMs < kPictureWaitMs)
      return;
    Log(QStringLiteral("TakePicture: no picture arrived, releasing again"));
  }
  FReleaseInProgress = true;
  FPictureWaitStartMs = -1;
  StopAutoFocus(false);
  if (state_.delaySeconds > 0) {
    ShowCountdown(state_.delaySeconds, [this](int v) { UpdateValueDelay(v); });
    // Closed while counting (a capture bound ran out): no picture any more.
    if (!isVisible()) {
      FReleaseInProgress = false;
      return;
    }
  }
  if (TakePicture()) {
    FPictureWaitStartMs = clock().monotonicMs();
    return;
  }
  FReleaseInProgress = false;
  EndAfterError();
}

void TdlgCanonEosSDK::UpdateValueDelay(int del) {
  const QString text = del == -1 ? QStringLiteral(" ") : QString::number(del);
  if (SkinShown()) {
    // The skin shows the count through its layout data value "Delay".
    SetLayoutDataAndRefresh(QStringLiteral("Delay"), text, paSkin, nullptr);
  } else {
    laDelay->setText(text);
    laDelay->raise();
  }
  QCoreApplication::processEvents();
}

bool TdlgCanonEosSDK::TakePicture() {
  state_.lastError.clear();
  if (!FCameraActive) {
    bool opened = false;
    try {
      opened = OpenCamera(false);
    } catch (...) {
      // Remote mode could not be opened: the same failure as a false result.
      Log(QStringLiteral("TakePicture: ") + CurrentExceptionText());
    }
    if (!opened) {
      ShowDebugBox(QStringLiteral("fel"));
      state_.lastError =
          PickText(QStringLiteral("Error opening camera while taking picture"),
                   QStringLiteral("Misslyckades att öppna kameran när ta bild skulle utföras"));
      return false;
    }
  }
  LogLabel(QStringLiteral("TakePicture: "));
  try {
    Log(QStringLiteral("Taking the picture ") +
        QString::number(FCameraCapability.ReqViewfinderOffWhenShooting ? 1 : 0));
    SwitchViewfinder(false);
    CamRemote->RemoteTakePicture();
    return true;
  } catch (...) {
    const QString message = CurrentExceptionText();
    try {
      CloseCamera();
    } catch (...) {
      Log(QStringLiteral("CloseCamera: ") + CurrentExceptionText());
    }
    state_.lastError = FillFormat(PickText(QStringLiteral("Remote process stopped: %s"),
                                           QStringLiteral("Fjärrstyrning upphörde: %s")),
                                  message);
    return false;
  }
}

void TdlgCanonEosSDK::DiscardPicture() {
  try {
    CamRemote->RemoteDiscardPicture();
  } catch (...) {
    Log(QStringLiteral("DiscardPicture: ") + CurrentExceptionText());
  }
}

void TdlgCanonEosSDK::DownloadPicture() {
  if (!FCameraActive) {
    ShowDebugBox(QStringLiteral("Exception, nearly. mReleaseProcessActive"));
    DiscardPicture();
    FReleaseInProgress = false;
    if (state_.lastError.isEmpty())
      state_.lastError = PickText(
          QStringLiteral("The camera is not in remote mode; the picture was not downloaded"),
          QStringLiteral("Kameran är inte fjärrstyrd; bilden hämtades inte"));
    EndAfterError();
    return;
  }
  // The host's file is replaced only by a complete picture: the download goes
  // into a new file beside it, which then takes the host's name in one step.
  // Until then an existing file stays as it was.
  const QString target = state_.picturePath;
  QString temporary;
  bool handedToCamera = false;  // from then on the component consumes the picture
  try {
    CheckPictureName(target);
    temporary = CreateTemporarySibling(target);
    handedToCamera = true;
    const QString afterArrival = CamRemote->RemoteGetPicture(temporary, PictureTypeFull);
    if (!afterArrival.isEmpty())
      Log(QStringLiteral("DownloadPicture: the picture arrived whole, then ") + afterArrival);
    ReplaceFile(temporary, target);
  } catch (...) {
    if (!temporary.isEmpty()) QFile::remove(temporary);
    if (!handedToCamera) DiscardPicture();
    state_.lastError =
        FillFormat(PickText(QStringLiteral("The picture could not be downloaded: %s"),
                            QStringLiteral("Bilden kunde inte hämtas: %s")),
                   CurrentExceptionText());
    Log(QStringLiteral("DownloadPicture: ") + state_.lastError);
    FReleaseInProgress = false;
    EndAfterError();
    return;
  }
  FReleaseInProgress = false;
  done(1);
}

void TdlgCanonEosSDK::QueueAutomaticRelease() {
  // Frames may arrive while the capture command still prepares the dialog; the
  // release waits until it is shown, so its outcome can close it.
  if (!isVisible()) {
    FAutoReleasePending = true;
    return;
  }
  FAutoReleasePending = false;
  // Queued, so the live-view tick returns and frames keep flowing under a countdown.
  QMetaObject::invokeMethod(
      this, [this] { runGuarded([this] { btRelClick(); }); }, Qt::QueuedConnection);
}

void TdlgCanonEosSDK::timAutoTimer() {
  timAuto.stop();
  btRelClick();
}

}  // namespace vx
