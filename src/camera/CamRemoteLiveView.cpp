// The component's live view: the live-view timer, one-shot frame requests,
// delivery of each frame to OnViewfinderEvent, and the live-view settings.

#include <QBuffer>
#include <utility>

#include "camera/CamRemote.h"
#include "camera/EdsCodes.h"
#include "camera/SdkHelpers.h"
#include "camera/SdkRef.h"

namespace vx {

namespace {

// Delay in milliseconds before a requested single frame is fetched. It must not be 0, because
// TimerEOSViewfinderTimer takes an interval of 0 as the first tick of continuous live view.
constexpr int kOneShotIntervalMs = 50;

// Reads a property made of N 32-bit words. The array is taken by reference so that sizeof gives
// its full size: 8 bytes for a point, 16 for a rectangle.
template <size_t N>
bool readWords(EdsBaseRef image, EdsUInt32 propertyID, qint32 (&words)[N]) {
  return eds().EdsGetPropertyData(image, propertyID, 0, sizeof words, words) == EDS_ERR_OK;
}

// Each value read from the frame; a failed read keeps the default.
void readMetadata(EdsBaseRef image, ViewfinderPositionType& m) {
  // Set before the reads, so it tells that a frame was downloaded, not that each property below
  // could be read.
  m.Valid = true;
  // Shared by three reads; words left from an earlier one do no harm, as they are used only after
  // a read that succeeded.
  qint32 point[2] = {};
  m.ZoomPosition =
      readWords(image, kEdsPropEvfZoomPosition, point) ? TPoint{point[0], point[1]} : TPoint{};
  // Word order is x, y, width, height.
  qint32 rect[4] = {};
  m.ZoomRect = readWords(image, kEdsPropEvfZoomRect, rect)
                   ? ZoomRectType{{rect[0], rect[1]}, {rect[2], rect[3]}}
                   : ZoomRectType{};
  m.ImagePosition =
      readWords(image, kEdsPropEvfImagePosition, point) ? TPoint{point[0], point[1]} : TPoint{};
  m.CoordSystem = readWords(image, kEdsPropEvfCoordinateSystem, point)
                      ? TPicRect{point[0], point[1]}
                      : TPicRect{};
  // Read into a local first, so a failed read cannot leave the stored counts half overwritten. The
  // size passed is 1024 counts of 4 bytes, 4096 in all.
  HistogramType histogram{};
  if (eds().EdsGetPropertyData(image, kEdsPropEvfHistogram, 0, sizeof histogram,
                               histogram.data()) == EDS_ERR_OK) {
    m.Histogram = histogram;  // otherwise the previous frame's counts stay
  }
}

}  // namespace

// Start and stop the timer through here, so that mViewfinderTimerEnabled keeps matching its state.
void TCamRemote::setViewfinderTimer(bool enabled) {
  if (enabled) {
    TimerEOSViewfinder.start();
  } else {
    TimerEOSViewfinder.stop();
  }
  mViewfinderTimerEnabled = enabled;
}

void TCamRemote::RemoteStartViewfinder(bool /*ViewfinderUseCanonThread*/) {
  checkRemote();
  checkConnected();
  mEDSDK->RemoteStartViewfinder();
  mRemoteViewfinderEnabled = true;
  // Forgets a single-frame request left over from before, which would otherwise make
  // RemoteGetViewfinderImage turn down new ones.
  mEOSViewfinderAction = false;
  // With a refresh of 0 no timer starts, and frames come only when RemoteGetViewfinderImage asks
  // for them.
  if (mEOSViewfinderRefresh > 0) {
    TimerEOSViewfinder.setInterval(0);  // the first frame at once, then the cadence
    setViewfinderTimer(true);
  }
}

void TCamRemote::RemoteStopViewfinder() {
  if (!mRemoteViewfinderEnabled || !eosConnected()) return;
  // The timer stops first, so no further tick is scheduled while the session ends live view.
  setViewfinderTimer(false);
  mEDSDK->RemoteStopViewfinder();
}

// Only schedules a fetch; the frame arrives later through OnViewfinderEvent. True means there is
// no connection. False means a request is under way, either this one or an earlier one still
// pending.
bool TCamRemote::RemoteGetViewfinderImage() {
  if (!eosConnected()) return true;
  if (mEOSViewfinderAction) return false;
  // Holds off further requests until fetchFrame has released the frame.
  mEOSViewfinderAction = true;
  TimerEOSViewfinder.setInterval(kOneShotIntervalMs);
  setViewfinderTimer(true);
  return false;
}

void TCamRemote::TimerEOSViewfinderTimer() {
  // A refresh of 0 means this tick serves a single request, so the timer stops. Otherwise an
  // interval of 0 marks the first tick: with a refresh of 200, one frame comes at once and the
  // next ones 200 ms apart. This is settled before the fetch, so an exception there cannot leave
  // the timer at 0.
  if (mEOSViewfinderRefresh == 0)
    setViewfinderTimer(false);
  else if (TimerEOSViewfinder.interval() == 0)
    TimerEOSViewfinder.setInterval(mEOSViewfinderRefresh);
  if (!assigned(FOnViewfinderEvent) || !eosConnected()) return;
  fetchFrame();
}

void TCamRemote::fetchFrame() {
  SdkRef stream;
  SdkRef image;
  // The stream is the memory the image writes its JPEG data to, so it must exist before the image
  // and outlive it.
  EDSDKCheck(eds().EdsCreateMemoryStream(0, stream.out()), QStringLiteral("EdsCreateMemoryStream"));
  EDSDKCheck(eds().EdsCreateEvfImageRef(stream.get(), image.out()),
             QStringLiteral("EdsCreateEvfImageRef"));
  // Both are released whatever the delivery did; their results count only
  // after a delivery that worked.
  const auto finish = [&] {
    // The image goes first because it was created on the stream.
    const EdsError imageReleased = image.releaseNow();
    const EdsError streamReleased = stream.releaseNow();
    mEOSViewfinderAction = false;
    return std::pair{imageReleased, streamReleased};
  };
  try {
    deliverFrame(stream.get(), image.get());
  } catch (...) {
    finish();
    throw;
  }
  // Both releases have run before either result is checked, so a failed image release does not
  // leave the stream behind.
  const auto [imageReleased, streamReleased] = finish();
  EDSDKCheck(imageReleased, QStringLiteral("EdsRelease(evfImage)"));
  EDSDKCheck(streamReleased, QStringLiteral("EdsRelease(stream)"));
}

// Downloads one frame and hands it to the handler. It returns quietly when no frame is ready or
// the camera is gone, and throws on other errors.
void TCamRemote::deliverFrame(EdsBaseRef stream, EdsBaseRef image) {
  const EdsError downloaded = eds().EdsDownloadEvfImage(mEDSDK->CameraDevice(), image);
  switch (downloaded) {
    case EDS_ERR_OK:
      break;
    case EDS_ERR_OBJECT_NOTREADY:
    case EDS_ERR_INVALID_HANDLE:
    case EDS_ERR_DEVICE_BUSY:
      return;  // no frame this tick
    case EDS_ERR_COMM_DISCONNECTED:
      // A lost camera ends live view without an exception: the ticks stop first, then the stopped
      // handler is told.
      setViewfinderTimer(false);
      if (const TNotifyViewfinderStoppedEvent stopped = OnViewfinderStoppedEvent()) stopped();
      return;
    default:
      throw ECamException(EdsErrorMessage(downloaded, QStringLiteral("EdsDownloadEvfImage")));
  }
  // The same member is filled for each frame, which is how an unread histogram keeps its earlier
  // counts. It is updated even when no handler is set.
  readMetadata(image, mViewfinderMetadata);
  void* data = nullptr;
  EdsUInt64 length = 0;
  EDSDKCheck(eds().EdsGetPointer(stream, &data), QStringLiteral("EdsGetPointer"));
  EDSDKCheck(eds().EdsGetLength(stream, &length), QStringLiteral("EdsGetLength"));
  const TNotifyViewfinderEvent handler = OnViewfinderEvent();
  if (!handler) return;
  // Copies the JPEG data out of the stream's memory, so the handler does not read from the SDK's
  // buffer.
  QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(length));
  QBuffer jpeg(&bytes);
  jpeg.open(QIODevice::ReadOnly);
  // The buffer lives only for this call; a handler that needs the picture later must read it
  // before returning.
  handler(jpeg, mViewfinderMetadata);
}

void TCamRemote::RemoteSetViewfinderOutput(RemoteViewFinderOutputType ViewfinderOutput) {
  // This and the settings below check live view first, then the connection, and pass their
  // arguments on unchanged.
  checkViewfinder();
  checkConnected();
  mEDSDK->RemoteSetViewfinderOutput(ViewfinderOutput);
}

void TCamRemote::RemoteSetViewfinderDriveLens(RemoteViewFinderDriveLensType DriveLens) {
  checkViewfinder();
  checkConnected();
  mEDSDK->RemoteSetViewfinderDriveLens(DriveLens);
}

void TCamRemote::RemoteSetViewfinderWhitebalance(int XCoord, int YCoord) {
  checkViewfinder();
  checkConnected();
  mEDSDK->RemoteSetViewfinderWhitebalance(XCoord, YCoord);
}

void TCamRemote::RemoteSetViewfinderAutofocusMode(RemoteViewFinderAFModeType AFMode) {
  checkViewfinder();
  checkConnected();
  mEDSDK->RemoteSetViewfinderAutofocusMode(AFMode);
}

RemoteViewFinderAFModeType TCamRemote::RemoteGetViewfinderAutofocusMode() {
  checkViewfinder();
  checkConnected();
  return mEDSDK->RemoteGetViewfinderAutofocusMode();
}

AFFocusInfoType TCamRemote::RemoteGetViewfinderAutofocusInfo() {
  checkViewfinder();
  checkConnected();
  // NrOfFrames in the result can exceed the 128 stored frames, so callers must limit their loops.
  return mEDSDK->RemoteGetViewfinderAutofocusInfo();
}

void TCamRemote::RemoteSetViewfinderZoom(RemoteViewFinderZoomType Zoom) {
  checkViewfinder();
  checkConnected();
  mEDSDK->RemoteSetViewfinderZoom(Zoom);
}

void TCamRemote::RemoteSetViewfinderZoomPosition(int X, int Y) {
  checkViewfinder();
  checkConnected();
  // The coordinates are not range-checked here.
  mEDSDK->RemoteSetViewfinderZoomPosition(X, Y);
}

void TCamRemote::RemoteSetViewfinderDepthOfFieldPreview(bool Activate) {
  checkViewfinder();
  checkConnected();
  mEDSDK->RemoteSetViewfinderDepthOfFieldPreview(Activate);
}

bool TCamRemote::RemoteGetViewfinderDepthOfFieldPreview() {
  checkViewfinder();
  checkConnected();
  return mEDSDK->RemoteGetViewfinderDepthOfFieldPreview();
}

void TCamRemote::RemoteActivateViewfinderAuto(bool EOSLockAF) {
  checkViewfinder();
  checkConnected();
  mEDSDK->RemoteActivateViewfinderAuto(EOSLockAF);
}

}  // namespace vx
