// The capture dialog's picture taking: release triggers, countdown, shutter,
// download and closing with result 1.
#include <QCoreApplication>
#include <QFile>
#include <QLabel>

#include "camera/CamException.h"
#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/DelayWindow.h"
#include "dialogs/PictureFile.h"
#include "dialogs/TextFormat.h"
#include "layout/LayoutData.h"
#include "util/lumutils.h"

namespace vx {
namespace {

QString ExceptionText(const std::exception& e) {
  if (auto* cam = dynamic_cast<const CamError*>(&e)) return cam->message();
  return QString::fromUtf8(e.what());
}

}  // namespace

void TdlgCanonEosSDK::btRelClick() {
  // A trigger while a release is under way (counting, waiting, downloading)
  // would fire the shutter again and leave an extra picture queued.
  if (FReleaseInProgress) return;
  FReleaseInProgress = true;
  StopAutoFocus(false);
  if (state_.delaySeconds > 0) ShowCountdown(state_.delaySeconds, [this](int v) { UpdateValueDelay(v); });
  if (!TakePicture()) FReleaseInProgress = false;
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
    } catch (const std::exception&) {
      opened = false;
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
  } catch (const std::exception& e) {
    const QString message = ExceptionText(e);
    try {
      CloseCamera();
    } catch (...) {
    }
    state_.lastError = FillFormat(
        PickText(QStringLiteral("Remote process stopped: %s"), QStringLiteral("Fjärrstyrning upphörde: %s")),
        message);
    return false;
  }
}

void TdlgCanonEosSDK::DownloadPicture() {
  if (!FCameraActive) {
    ShowDebugBox(QStringLiteral("Exception, nearly. mReleaseProcessActive"));
    return;
  }
  const QString target = state_.picturePath;
  QString temporary;
  try {
    // The host's file is replaced only by a complete picture: download next to
    // it and move the result over it.
    if (target.size() > kMaxPictureNameLength)
      throw ECamException(QStringLiteral("Filename ") + target + QStringLiteral(" too long"));
    temporary = TemporarySiblingName(target);
    CamRemote->RemoteGetPicture(temporary, PictureTypeFull);
    ReplaceFile(temporary, target);
  } catch (const std::exception& e) {
    if (!temporary.isEmpty()) QFile::remove(temporary);
    state_.lastError = ExceptionText(e);
    FReleaseInProgress = false;
    return;
  }
  FReleaseInProgress = false;
  done(1);
}

void TdlgCanonEosSDK::timAutoTimer() {
  timAuto.stop();
  btRelClick();
}

}  // namespace vx
