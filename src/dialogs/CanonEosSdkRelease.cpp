// The capture dialog's picture taking: release triggers, countdown, shutter,
// download and closing with result 1.
#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>

#include "camera/CamException.h"
#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/DelayWindow.h"
#include "layout/LayoutData.h"
#include "platform/Clock.h"
#include "util/lumutils.h"

namespace vx {

void TdlgCanonEosSDK::btRelClick() {
  // A trigger while a release is under way (counting, releasing, waiting for
  // the picture, downloading) would fire the shutter again and leave an extra
  // picture queued. A camera that never reports the picture must not lock the
  // button for good: the wait for it counts as over after kPictureWaitMs.
  if (releaseInProgress_) {
    if (pictureWaitStartMs_ < 0 || clock().monotonicMs() - pictureWaitStartMs_ < kPictureWaitMs)
      return;
    Log(QStringLiteral("TakePicture: no picture arrived, releasing again"));
  }
  releaseInProgress_ = true;
  pictureWaitStartMs_ = -1;
  StopAutoFocus(false);
  if (state_.delaySeconds > 0) {
    ShowCountdown(state_.delaySeconds, [this](int v) { UpdateValueDelay(v); });
    // Closed while counting (a capture bound ran out): no picture any more.
    if (!isVisible()) {
      releaseInProgress_ = false;
      return;
    }
  }
  if (camera_->TakePicture()) {
    pictureWaitStartMs_ = clock().monotonicMs();
    return;
  }
  releaseInProgress_ = false;
  EndAfterError();
}

void TdlgCanonEosSDK::UpdateValueDelay(int del) {
  const QString text = del == -1 ? QStringLiteral(" ") : QString::number(del);
  if (skin_->Shown()) {
    // The skin shows the count through its layout data value "Delay".
    SetLayoutDataAndRefresh(QStringLiteral("Delay"), text, paSkin, nullptr);
  } else {
    laDelay->setText(text);
    laDelay->raise();
  }
  QCoreApplication::processEvents();
}

void TdlgCanonEosSDK::PictureStored(bool stored) {
  releaseInProgress_ = false;
  if (stored)
    done(1);
  else
    EndAfterError();
}

void TdlgCanonEosSDK::QueueAutomaticRelease() {
  // Frames may arrive while the capture command still prepares the dialog; the
  // release waits until it is shown, so its outcome can close it.
  if (!isVisible()) {
    autoReleasePending_ = true;
    return;
  }
  autoReleasePending_ = false;
  // Queued, so the live-view tick returns and frames keep flowing under a countdown.
  QMetaObject::invokeMethod(
      this, [this] { runGuarded([this] { btRelClick(); }); }, Qt::QueuedConnection);
}

void TdlgCanonEosSDK::timAutoTimer() {
  timAuto.stop();
  btRelClick();
}

}  // namespace vx
