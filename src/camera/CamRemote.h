#pragma once

// TCamRemote: the camera component. It starts the SDK, lists and connects
// cameras, switches remote mode and live view, takes and downloads pictures,
// reads and writes settings, and turns what the SDK reports into events that
// its owner receives on the main thread (one queued notification per 25 ms
// tick; a picture is handed over at once, after whatever was queued before
// it). Every public operation first makes its guard checks (remote mode,
// live view, connected camera) and raises ECamException when one fails.

#include <QBuffer>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "camera/CamException.h"
#include "camera/CameraTypes.h"
#include "camera/CameraValues.h"
#include "camera/RemoteParams.h"
#include "camera/TEDSDK.h"

namespace vx {

// Events of the component. All run on the main thread.
using TNotifyCameraEvent = std::function<void(const EventCallbackType& Event)>;
using TNotifyRemoteEvent =
    std::function<void(RemoteEventCallbackType Event, AdditionNotifyRemoteEventType& EventData)>;
// Jpegdata holds one JPEG frame at position 0; it is freed when the handler returns.
using TNotifyViewfinderEvent =
    std::function<void(QBuffer& Jpegdata, ViewfinderPositionType& Metadata)>;
// Live view stopped by itself: the camera went away while frames were fetched.
using TNotifyViewfinderStoppedEvent = std::function<void()>;
using TNotifyProgressEvent = std::function<void(int PercentageDone)>;
using TNotifyRemoteTakePictureEvent = TNotifyProgressEvent;
using TNotifyRemoteGetPictureEvent = TNotifyProgressEvent;
using TNotifyRemoteGetMovieEvent = TNotifyProgressEvent;
using TNotifyGetPictureEvent = TNotifyProgressEvent;
using TNotifyRemoteProbeParamEvent = TNotifyProgressEvent;
using TNotifyRawDevelopEvent = TNotifyProgressEvent;

// Kinds of queued notifications.
enum class NotifyKind : quint8 {
  CameraEvent,
  RemoteEvent,
  TakePictureProgress,
  MovieProgress,
  GetPictureProgress,
  ProbeProgress,
};

// One queued notification: its kind and its data.
struct NotifyQueueElement {
  NotifyKind Kind = NotifyKind::CameraEvent;
  EventCallbackType CameraEvent;
  RemoteEventCallbackType RemoteEvent = RemoteEventCallbackNotUsed;
  AdditionNotifyRemoteEventType RemoteEventData;
  int PercentageDone = 0;
};

class TCamRemote : public QObject {
  Q_OBJECT

 public:
  explicit TCamRemote(QObject* AOwner = nullptr);
  ~TCamRemote() override;

  // --- Published properties ------------------------------------------------
  float Version() const { return mCamRemoteVersion; }
  int EOSViewfinderRefreshInterval() const { return mEOSViewfinderRefresh; }
  void SetEOSViewfinderRefreshInterval(int milliseconds) { mEOSViewfinderRefresh = milliseconds; }
  ReleaseDataKindType ReleaseDataKind() const { return mReleaseDataKind; }
  ReleaseModeType ReleaseMode() const { return mReleaseMode; }

  TNotifyCameraEvent OnEvent() const;
  void SetOnEvent(TNotifyCameraEvent handler);
  TNotifyRemoteEvent OnRemoteEvent() const;
  void SetOnRemoteEvent(TNotifyRemoteEvent handler);
  TNotifyRemoteTakePictureEvent OnRemoteTakePictureEvent() const;
  void SetOnRemoteTakePictureEvent(TNotifyRemoteTakePictureEvent handler);
  TNotifyRemoteGetPictureEvent OnRemoteGetPictureEvent() const;  // never raised
  void SetOnRemoteGetPictureEvent(TNotifyRemoteGetPictureEvent handler);
  TNotifyRemoteGetMovieEvent OnRemoteGetMovieEvent() const;
  void SetOnRemoteGetMovieEvent(TNotifyRemoteGetMovieEvent handler);
  TNotifyGetPictureEvent OnGetPictureEvent() const;
  void SetOnGetPictureEvent(TNotifyGetPictureEvent handler);
  TNotifyRemoteProbeParamEvent OnRemoteProbeParamEvent() const;
  void SetOnRemoteProbeParamEvent(TNotifyRemoteProbeParamEvent handler);
  TNotifyRawDevelopEvent OnRawDevelopEvent() const;  // never raised
  void SetOnRawDevelopEvent(TNotifyRawDevelopEvent handler);
  TNotifyViewfinderEvent OnViewfinderEvent() const;
  void SetOnViewfinderEvent(TNotifyViewfinderEvent handler);
  TNotifyViewfinderStoppedEvent OnViewfinderStoppedEvent() const;
  void SetOnViewfinderStoppedEvent(TNotifyViewfinderStoppedEvent handler);

  // --- Public read-only properties -----------------------------------------
  TEDSDK& EDSDK() { return *mEDSDK; }
  std::vector<NotifyKind> NotifyQueueInfo() const;
  std::vector<NotifyQueueElement> NotifyQueueData() const;
  int InstanceNumber() const { return mInstanceNumber; }
  const ConnectInfoType& CameraInfo() const { return mCameraInfo; }

  // --- Enumeration and connection --------------------------------------------
  const CameraConnectedType& OpenCameraEnumeration();
  ConnectInfoType Connect(CamModType CameraType, int CameraNumber);
  void Disconnect();
  void CloseCameraEnumeration();
  void StartTheSDKs();

  // --- Camera maintenance ------------------------------------------------------
  void SetTimeInCamera(const QDateTime& TimeToSet);
  void SetOwnerName(const QString& OwnerName);
  QString GetBodyID();
  void FormatCameraCard();

  // --- Remote capture ------------------------------------------------------------
  bool RemoteSupported();
  RemoteFuncType RemoteStart(ReleaseModeType ReleaseMode, ReleaseDataKindType ReleaseDataKind,
                             bool ProbeRemoteParameters, const QString& CacheRemoteParamDir);
  void RemoteEnd();
  int RemoteGetNumberOfAvailableShots();
  void RemoteTakePicture();
  void RemotePressShutter(RemoteShutterButtonType ShutterButton);
  // Raise when the file did not arrive whole; a file that did is kept and a
  // failure after it is returned as a message (empty: none).
  QString RemoteGetPicture(const QString& FileName, PictureTypeType PictureType);
  // The oldest offered picture that will not be downloaded is completed and
  // released (TEDSDK::RemoteDiscardPicture). Needs no remote mode, only the
  // running SDK; after the SDK ended it does nothing.
  void RemoteDiscardPicture();
  QString RemoteGetMovie(const QString& FileName, bool DeleteFromCameraAfterTransfer);
  QString RemoteGetCFPicture(const QString& FileName, bool DeleteFromCameraAfterTransfer);
  void RemoteStartMovieRecording();
  void RemoteEndMovieRecording();
  RemoteZoomCapabilityType RemoteGetZoomPos();
  void RemoteSetZoomPos(int ZoomPos);
  void RemoteAFLock(bool AFLock);

  // --- Settings ------------------------------------------------------------------
  RemoteReleaseParametersType RemoteGetRemoteParams();
  void RemoteSetRemoteParams(const RemoteReleaseParametersType& RemoteParam);
  void RemoteLoadCameraRemoteParams(const QString& FileName);
  void RemoteSaveCameraRemoteParams(const QString& FileName);

  // --- Live view -------------------------------------------------------------------
  void RemoteStartViewfinder(bool ViewfinderUseCanonThread);
  void RemoteStopViewfinder();
  bool RemoteGetViewfinderImage();
  void RemoteSetViewfinderOutput(RemoteViewFinderOutputType ViewfinderOutput);
  void RemoteSetViewfinderDriveLens(RemoteViewFinderDriveLensType DriveLens);
  void RemoteSetViewfinderWhitebalance(int XCoord, int YCoord);
  void RemoteSetViewfinderAutofocusMode(RemoteViewFinderAFModeType AFMode);
  RemoteViewFinderAFModeType RemoteGetViewfinderAutofocusMode();
  AFFocusInfoType RemoteGetViewfinderAutofocusInfo();
  void RemoteSetViewfinderZoom(RemoteViewFinderZoomType Zoom);
  void RemoteSetViewfinderZoomPosition(int X, int Y);
  void RemoteSetViewfinderDepthOfFieldPreview(bool Activate);
  bool RemoteGetViewfinderDepthOfFieldPreview();
  void RemoteActivateViewfinderAuto(bool EOSLockAF);

  // --- Card browsing and RAW development ---------------------------------------------
  ImageListType OpenCameraCollection(const QString& TempDir, bool GetThumbnails);
  void CloseCameraCollection(ImageListType& ImageListToClear);
  void GetPicture(int NrInList, bool GetJPEGInRaw, const QString& FileName);
  void DeletePicture(ImageListType& ImageList, int NrInList);
  RAWObjectDevAvailType OpenRAWObject(const QString& FileName);
  void SetRAWDevelopmentParameters(const RAWObjectDevType& RAWDevPara);
  RAWObjectDevType GetRAWDevelopmentParameters();
  void DevelopRAWPicture(const QString& OutFileName, FileFormatType FileFormat,
                         BitsPerPixelType BitsPerPixel, const QString& ICCProfileFileName,
                         int JPEGQuality);
  void CloseRAWObject();

  // --- Timers (public so the owner's tests can drive them) ----------------------------
  // One tick of the notification timer: takes the oldest notification off
  // the queue and delivers it. An exception of the owner's event goes to the
  // application's exception handler; a tick inside a delivery (an event that
  // runs a nested message loop) does nothing.
  void ProcessNotifyQueue();
  // Delivers the queue up to and including its last picture (or movie)
  // notification, in order; posted to the main thread as each one is queued.
  void DeliverPicturesNow();
  // One tick of the live-view timer: fetches and delivers one frame.
  void TimerEOSViewfinderTimer();
  bool NotifyTimerActive() const { return mNotifyTimer && mNotifyTimer->isActive(); }
  int NotifyTimerInterval() const { return mNotifyTimer ? mNotifyTimer->interval() : 0; }
  bool ViewfinderTimerActive() const { return TimerEOSViewfinder.isActive(); }
  int ViewfinderTimerInterval() const { return TimerEOSViewfinder.interval(); }

  // Process-wide state, for tests: the number of slots in the instance list
  // (-1 while there is no list) and the camera-name lists (null when absent).
  static int InstanceListSize();
  static const CameraConnectedType* CameraNames();

 private:
  void checkRemote() const;
  void checkViewfinder() const;
  void checkConnected() const;
  bool eosConnected() const { return mCameraInfo.CameraModel == CamModEOS; }
  template <typename Handler>
  bool assigned(const Handler& handler) const {
    std::lock_guard lock(mEventLock);
    return static_cast<bool>(handler);
  }
  void setViewfinderTimer(bool enabled);
  void queue(const NotifyQueueElement& element);
  // Queued as queue() does, and handed to the main thread at once.
  void queuePicture(const NotifyQueueElement& element);
  bool deliverNext();  // false when nothing was delivered
  bool picturesQueued() const;
  void deliver(const NotifyQueueElement& element);
  void fetchFrame();
  void deliverFrame(EdsBaseRef stream, EdsBaseRef image);

  // SDK handlers; they may run on the SDK's thread.
  static EdsError VX_EDSAPI ObjectEventHandler(EdsUInt32 event, EdsBaseRef ref, void* context);
  static EdsError VX_EDSAPI PropertyEventHandler(EdsUInt32 event, void* context);
  static EdsError VX_EDSAPI StateEventHandler(EdsUInt32 event, void* context);
  static EdsError VX_EDSAPI ProgressHandler(EdsUInt32 percent, void* context);
  void onObjectEvent(EdsUInt32 event, EdsBaseRef ref);
  void onPropertyEvent(EdsUInt32 event);
  void onStateEvent(EdsUInt32 event);
  void onProgress(int percent);

  QTimer TimerEOSViewfinder;
  ConnectInfoType mCameraInfo;
  std::atomic<bool> mCameraConnected{false};  // mirrors CameraModel for the handlers
  bool mRemoteModeEnabled = false;
  bool mRemoteViewfinderEnabled = false;
  std::atomic<bool> mViewfinderTimerEnabled{false};  // mirrors the timer for the handlers

  mutable std::mutex mEventLock;  // the event handlers, read on the SDK's thread
  TNotifyCameraEvent FOnEvent;
  TNotifyRemoteEvent FOnRemoteEvent;
  TNotifyRemoteTakePictureEvent FOnRemoteTakePictureEvent;
  TNotifyRemoteGetPictureEvent FOnRemoteGetPictureEvent;
  TNotifyRemoteGetMovieEvent FOnRemoteGetMovieEvent;
  TNotifyGetPictureEvent FOnGetPictureEvent;
  TNotifyRemoteProbeParamEvent FOnRemoteProbeParamEvent;
  TNotifyRawDevelopEvent FOnRawDevelopEvent;
  TNotifyViewfinderEvent FOnViewfinderEvent;
  TNotifyViewfinderStoppedEvent FOnViewfinderStoppedEvent;

  mutable std::mutex mQueueLock;  // the notification queue
  std::unique_ptr<std::deque<NotifyQueueElement>> mNotifyQueue;
  int mPicturesQueued = 0;         // picture notifications in mNotifyQueue
  QTimer* mNotifyTimer = nullptr;  // owned by the component
  bool mDelivering = false;

  ReleaseDataKindType mReleaseDataKind = ReleaseDataKindTakeOnlyThumbnail;
  ReleaseModeType mReleaseMode = ReleaseModeOnlyToPC;
  int mInstanceNumber = -1;
  void* mHandlerContext = nullptr;  // this component's slot in a process-lifetime table
  float mCamRemoteVersion = 7.4f;
  ViewfinderPositionType mViewfinderMetadata;
  int mEOSViewfinderRefresh = 50;
  bool mEOSViewfinderAction = false;
  bool mRemoteMovieRecordingEnabled = false;
  std::unique_ptr<TEDSDK> mEDSDK;
};

}  // namespace vx
