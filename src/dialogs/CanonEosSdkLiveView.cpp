// The capture dialog's live view: each frame decoded, turned, mirrored, shown.
#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>

#include "camera/CamException.h"
#include "dialogs/CanonEosSdkDialog.h"
#include "dialogs/PictureArea.h"
#include "dialogs/ResizeFrame.h"
#include "dialogs/RotateImage.h"
#include "dialogs/uCanonEosSdkSettings.h"
#include "imaging/Bitmaps.h"
#include "imaging/JpegCodec.h"

namespace vx {

void TdlgCanonEosSDK::CamRemoteViewfinderEvent(QBuffer& Jpegdata, ViewfinderPositionType&) {
  QString error;
  const QImage frame = decodeJpeg(Jpegdata.data(), &error);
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
  state_.lastError = PickText(QStringLiteral("Live view stopped: the camera is disconnected"),
                              QStringLiteral("Livebilden upphörde: kameran är frånkopplad"));
  EndAfterError();
}

void TdlgCanonEosSDK::ShowFrame(const QImage& frame) {
  if (!FPreviewSizeSet) {
    FPreviewSizeSet = true;
    FPreviewW = frame.width();
    FPreviewH = frame.height();
    paBordResize();
  }
  TdlgCanonEosSdkSettings* settings = dlgCanonEosSdkSettings();
  FAngle = settings ? settings->AngleTag() : 0;
  FMirror = settings && settings->ckMirror->isChecked();
  if (FAngle != 0) {
    ImageR->SetAngle(ImageRotateAngle(FAngle));
    if (FMirror && (FAngle == 90 || FAngle == 270))
      ImageR->SetPicture(MirroredBitmap(frame, true));  // reads left-right after the turn
    else if (FMirror)
      ImageR->SetPicture(MirroredBitmap(frame, false));
    else
      ImageR->SetPicture(frame);
    Image1->hide();
    ImageR->show();
  } else {
    Image1->show();
    if (FMirror) {
      QImage mirrored(frame.size(), QImage::Format_RGB888);
      QPainter canvas(&mirrored);
      const bool drawn = DrawMirrored(frame, canvas, false);
      canvas.end();
      // An unusable drawing surface keeps the previous picture. (A white
      // pixel reads as all bits set here, so the painter's state is the test.)
      if (drawn) Image1->SetPicture(mirrored);
    } else {
      Image1->SetPicture(frame);
    }
    Image1->show();
    ImageR->hide();
  }
  if (!FVFFirstImageDone) {
    FVFFirstImageDone = true;
    if (FAuto) QueueAutomaticRelease();
  }
}

void TdlgCanonEosSDK::paBordResize() {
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
  if (TdlgCanonEosSdkSettings* settings = dlgCanonEosSdkSettings()) settings->SetAngle(ang);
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
