// The capture dialog's live view: each frame decoded, turned, mirrored, shown.
#include <QBuffer>
#include <QLabel>
#include <QMetaObject>

#include "camera/CamException.h"
#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/PictureArea.h"
#include "dialogs/ResizeFrame.h"
#include "dialogs/RotateImage.h"
#include "util/BilingualTexts.h"

namespace vx {

void TdlgCanonEosSDK::CamRemoteViewfinderEvent(QBuffer& Jpegdata, ViewfinderPositionType&) {
  // Decoded no larger than the control that will show it needs.
  const TRotateImage* target = PictureAngle() != 0 ? ImageR : Image1;
  QString error;
  const QImage frame =
      liveView_.Decode(Jpegdata.data(), FPreviewSizeSet ? target->PictureCover() : QSize(), &error);
  if (frame.isNull()) {
    // An undecodable frame changes nothing; it is reported once per dialog.
    if (!badFrameShown_) {
      badFrameShown_ = true;
      reportApplicationError(QStringLiteral("Live view frame could not be decoded: ") + error);
    }
    return;
  }
  ShowFrame(frame);
}

void TdlgCanonEosSDK::CamRemoteViewfinderStopped() {
  Log(QStringLiteral("Live view stopped: the camera is disconnected"));
  // An automatic release waits for the first frame, which will not come now.
  if (!FAuto || FVFFirstImageDone) return;
  state_.lastError = PickText(texts::kLiveViewStopped.english(), texts::kLiveViewStopped.swedish());
  EndAfterError();
}

void TdlgCanonEosSDK::ShowFrame(const QImage& frame) {
  if (!FPreviewSizeSet) {
    FPreviewSizeSet = true;
    FPreviewW = liveView_.FrameSize().width();
    FPreviewH = liveView_.FrameSize().height();
    paBordResize();
  }
  FAngle = PictureAngle();
  FMirror = PictureMirrored();
  if (FAngle != 0) {
    ImageR->SetAngle(ImageRotateAngle(FAngle));
    // After a quarter turn a top-bottom mirror is what reads left-right.
    const bool quarter = FAngle == 90 || FAngle == 270;
    ImageR->SetMirror(FMirror && !quarter, FMirror && quarter);
    ImageR->SetPicture(frame);
    Image1->hide();
    ImageR->show();
  } else {
    Image1->SetMirror(FMirror, false);
    Image1->SetPicture(frame);
    Image1->show();
    ImageR->hide();
  }
  OfferFaceFrame(frame);
  if (!FVFFirstImageDone) {
    FVFFirstImageDone = true;
    if (FAuto) QueueAutomaticRelease();
  }
}

void TdlgCanonEosSDK::paBordResize() {
  // The width test keeps a zero-width frame from causing a division by zero.
  const double ratio = FPreviewSizeSet && FPreviewW > 0 ? double(FPreviewH) / FPreviewW : 2.0 / 3;
  paImx->setGeometry(FitPictureArea(paImx->geometry(), paBord->size(), ratio));
  paIm->setGeometry(paImx->rect().adjusted(4, 4, -4, -4));
  for (QWidget* w : {static_cast<QWidget*>(ImageR), static_cast<QWidget*>(Image1),
                     static_cast<QWidget*>(laDelay)})
    if (w->parentWidget() == paIm) w->setGeometry(paIm->rect());  // a skin places its own
}

void TdlgCanonEosSDK::DoSetRotate(int ang) {
  ang = NormaliseRotateAngle(ang);
  const bool wide = paImx->width() > paImx->height();
  const bool high = paImx->height() > paImx->width();
  if (((ang == 90 || ang == 270) && wide) || ((ang == 0 || ang == 180) && high)) {
    paImx->resize(paImx->height(), paImx->width());
    paBordResize();
  }
  ImageR->SetAngle(ImageRotateAngle(ang));
  if (settings_) settings_->SetAngle(ang);
  SendPictureTurn();
  if (ang == 0) {
    Image1->show();
    ImageR->hide();
  } else {
    Image1->hide();
    ImageR->show();
  }
  if (skin_->Shown()) skin_->Shape(ang);
}

}  // namespace vx
