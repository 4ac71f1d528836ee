#include "camera/CamRemote.h"

#include <QSysInfo>
#include <algorithm>
#include <condition_variable>
#include <string_view>

#include "camera/EdsCodes.h"
#include "camera/SdkHelpers.h"
#include "camera/SdkRef.h"

namespace vx {
namespace {

// The slot a component's handlers find it by. Slots live as long as the
// process, so a late SDK callback for a destroyed component finds an empty
// slot and does nothing.
struct HandlerSlot {
  TCamRemote* component = nullptr;
  int references = 0;  // handlers running on the component
};

struct ProcessState {
  std::mutex instanceLock;  // the instance list and the handler slots
  std::condition_variable handlerReturned;
  std::mutex connectLock;
  std::mutex destroyLock;
  std::unique_ptr<std::vector<TCamRemote*>> instances;  // empty slot = nullptr
  // The SDK side holds raw pointers to these elements as its callback context. A deque's push_back
  // leaves existing elements where they are, whereas a growing vector would move them and leave
  // those pointers dangling.
  std::deque<HandlerSlot> handlerSlots;                 // never shrinks
  std::unique_ptr<CameraConnectedType> cameraNames;
};

ProcessState& process() {
  // Never deleted, so an SDK thread that calls back during process exit still finds valid locks
  // and slots.
  static ProcessState* state = new ProcessState;  // lives until the process ends
  return *state;
}

// A handler's hold on its component: taken under the instance lock, it keeps
// the component alive until given back, so the handler itself runs (and
// calls the SDK) outside that lock.
class ComponentReference {
 public:
  explicit ComponentReference(HandlerSlot* slot) : slot_(slot) {
    std::lock_guard lock(process().instanceLock);
    if (slot_ && slot_->component) {
      component_ = slot_->component;
      ++slot_->references;
    }
  }
  ~ComponentReference() {
    if (!component_) return;
    ProcessState& p = process();
    {
      std::lock_guard lock(p.instanceLock);
      --slot_->references;
    }
    // Wakes a destructor waiting for its slot's count to reach zero. The variable serves all
    // slots, so the return of another component's handler wakes it too, and its predicate sends it
    // back to sleep.
    p.handlerReturned.notify_all();
  }
  ComponentReference(const ComponentReference&) = delete;
  ComponentReference& operator=(const ComponentReference&) = delete;
  TCamRemote* get() const { return component_; }

 private:
  HandlerSlot* slot_;
  TCamRemote* component_ = nullptr;
};

// Runs f on the component of a handler's context. The instance lock is not
// held meanwhile: a vendor library that keeps its own lock while it calls
// back (a download's progress) would otherwise wait for a handler that waits
// for the library. Nothing leaves here.
template <typename F>
EdsError withComponent(void* context, F&& f) noexcept {
  try {
    const ComponentReference component(static_cast<HandlerSlot*>(context));
    if (component.get()) f(*component.get());
  } catch (...) {
    logCaughtException(QStringLiteral("SDK handler"));  // a handler never raises into the SDK
  }
  return EDS_ERR_OK;
}

NotifyQueueElement cameraEvent(EventSeverityType severity, EventEnumType event) {
  NotifyQueueElement e;
  e.Kind = NotifyKind::CameraEvent;
  e.CameraEvent = {severity, event};
  return e;
}

NotifyQueueElement remoteEvent(RemoteEventCallbackType event, NotifyRemoteEventValidType valid,
                               TypeOfPictureType picture) {
  NotifyQueueElement e;
  e.Kind = NotifyKind::RemoteEvent;
  e.RemoteEvent = event;
  e.RemoteEventData = {valid, picture, 0};
  return e;
}

// The notifications of a picture or movie the camera has made.
bool isPictureEvent(RemoteEventCallbackType event) {
  return event == RemoteEventCallbackReleaseImageReady ||
         event == RemoteEventCallbackReleaseMovieReady ||
         event == RemoteEventCallbackReleaseImageFromCFCardReady;
}

NotifyQueueElement progress(NotifyKind kind, int percent) {
  NotifyQueueElement e;
  e.Kind = kind;
  e.PercentageDone = percent;
  return e;
}

// A movie is told by an upper-case "M" right after the extension's dot.
bool isMovieItem(EdsBaseRef item) {
  EdsDirectoryItemInfo info{};
  if (eds().EdsGetDirectoryItemInfo(item, &info) != EDS_ERR_OK) return false;
  const std::string_view name(info.fileName, textLength(info.fileName, sizeof info.fileName));
  // For example, MVI_0001.MOV has 'M' after its last dot and counts as a movie, while IMG_0001.JPG
  // has 'J' and does not. A failed query, a name without a dot, a name ending in one and a
  // lower-case .mov also count as no movie.
  const size_t dot = name.rfind('.');
  return dot != std::string_view::npos && dot + 1 < name.size() && name[dot + 1] == 'M';
}

}  // namespace

// --- Construction and destruction --------------------------------------------

TCamRemote::TCamRemote(QObject* AOwner) : QObject(AOwner), mEDSDK(std::make_unique<TEDSDK>()) {
  mViewfinderMetadata.Valid = false;
  TimerEOSViewfinder.setSingleShot(false);
  connect(&TimerEOSViewfinder, &QTimer::timeout, this,
          [this] { runGuarded([this] { TimerEOSViewfinderTimer(); }); });
  ProcessState& p = process();
  {
    std::lock_guard lock(p.instanceLock);
    if (!p.instances) p.instances = std::make_unique<std::vector<TCamRemote*>>();
    p.instances->push_back(this);
    // The number is the index in the list: two components made one after the other get 0 and 1.
    // Destroying the first leaves a null entry, so the next one gets 2, not 0. Numbering starts
    // again once every entry is null and the list is dropped.
    mInstanceNumber = static_cast<int>(p.instances->size()) - 1;
    // The slot must exist before SetHandlers below, which passes its address as the context of
    // later callbacks.
    p.handlerSlots.push_back(HandlerSlot{this});
    mHandlerContext = &p.handlerSlots.back();
  }
  mEDSDK->SetInstanceNumber(static_cast<quint32>(mInstanceNumber));
  mEDSDK->SetHandlers({ObjectEventHandler, PropertyEventHandler, StateEventHandler, ProgressHandler,
                       mHandlerContext});
  mEDSDK->SetProbeProgress([this](int percent) {
    if (assigned(FOnRemoteProbeParamEvent)) queue(progress(NotifyKind::ProbeProgress, percent));
  });
}

TCamRemote::~TCamRemote() {
  ProcessState& p = process();
  std::lock_guard destroy(p.destroyLock);
  {
    std::unique_lock lock(p.instanceLock);
    auto* slot = static_cast<HandlerSlot*>(mHandlerContext);
    // The order matters: the slot is emptied first, so no new handler can get in, then running
    // handlers are waited for, and only then are the engine and the members they use destroyed.
    // The wait releases instanceLock, which those handlers need to give back their count. A
    // handler must therefore not destroy its own component, as its count would never reach zero.
    slot->component = nullptr;
    // Handlers that took the component before keep it until they return.
    p.handlerReturned.wait(lock, [slot] { return slot->references == 0; });
    if (p.instances) {
      auto& list = *p.instances;
      if (mInstanceNumber >= 0 && mInstanceNumber < static_cast<int>(list.size())) {
        list[static_cast<size_t>(mInstanceNumber)] = nullptr;
      }
      if (std::all_of(list.begin(), list.end(), [](TCamRemote* c) { return c == nullptr; })) {
        p.instances.reset();
        eosDeviceList().clear();
      }
    }
  }
  TimerEOSViewfinder.stop();
  mEDSDK.reset();
}

int TCamRemote::InstanceListSize() {
  ProcessState& p = process();
  std::lock_guard lock(p.instanceLock);
  // Null entries count too: two components with one destroyed still give 2.
  return p.instances ? static_cast<int>(p.instances->size()) : -1;
}

const CameraConnectedType* TCamRemote::CameraNames() { return process().cameraNames.get(); }

// --- Events --------------------------------------------------------------------

#define VX_EVENT_PROPERTY(Name, Type)        \
  Type TCamRemote::Name() const {            \
    std::lock_guard lock(mEventLock);        \
    return F##Name;                          \
  }                                          \
  void TCamRemote::Set##Name(Type handler) { \
    std::lock_guard lock(mEventLock);        \
    F##Name = std::move(handler);            \
  }

// Each getter returns a copy made under mEventLock. deliver calls that copy with the lock
// released, so an owner's event can set or clear handlers, itself included, without blocking.
VX_EVENT_PROPERTY(OnEvent, TNotifyCameraEvent)
VX_EVENT_PROPERTY(OnRemoteEvent, TNotifyRemoteEvent)
VX_EVENT_PROPERTY(OnRemoteTakePictureEvent, TNotifyRemoteTakePictureEvent)
VX_EVENT_PROPERTY(OnRemoteGetPictureEvent, TNotifyRemoteGetPictureEvent)
VX_EVENT_PROPERTY(OnRemoteGetMovieEvent, TNotifyRemoteGetMovieEvent)
VX_EVENT_PROPERTY(OnGetPictureEvent, TNotifyGetPictureEvent)
VX_EVENT_PROPERTY(OnRemoteProbeParamEvent, TNotifyRemoteProbeParamEvent)
VX_EVENT_PROPERTY(OnRawDevelopEvent, TNotifyRawDevelopEvent)
VX_EVENT_PROPERTY(OnViewfinderEvent, TNotifyViewfinderEvent)
VX_EVENT_PROPERTY(OnViewfinderStoppedEvent, TNotifyViewfinderStoppedEvent)

#undef VX_EVENT_PROPERTY

// --- Guard checks ----------------------------------------------------------------

void TCamRemote::checkRemote() const {
  if (!mRemoteModeEnabled) throw ECamException(QStringLiteral("Camera not in remote mode"));
}

void TCamRemote::checkViewfinder() const {
  if (!mRemoteViewfinderEnabled) {
    throw ECamException(QStringLiteral("Camera not in viewfinder mode"));
  }
}

void TCamRemote::checkConnected() const {
  if (mCameraInfo.CameraModel == CamModNone) {
    throw ECamException(QStringLiteral("No camera is connected"));
  }
}

// --- Enumeration and connection ----------------------------------------------------

void TCamRemote::StartTheSDKs() {
  if (QSysInfo::kernelVersion().isEmpty()) {
    throw EInOutError(QStringLiteral(
        "Could not detect windows version, which is required for EOS-support (StartTheSDKs)"));
  }
  if (sdkStarted()) return;
  ProcessState& p = process();
  if (!p.cameraNames) p.cameraNames = std::make_unique<CameraConnectedType>();
  mEDSDK->InitCommunications();
  // Set only after InitCommunications returns; if that throws, the flag is not set here and the
  // next call tries again.
  setSdkStarted(true);
}

const CameraConnectedType& TCamRemote::OpenCameraEnumeration() {
  StartTheSDKs();
  CameraConnectedType& names = *process().cameraNames;
  // The lists are emptied in place, so a second call refreshes what earlier references show. Those
  // references hold until CloseCameraEnumeration deletes the object.
  names.EOSCameras.clear();
  names.PowerShotCameras.clear();
  mEDSDK->EnumerateCameras(names.EOSCameras);
  if (!mNotifyTimer) {
    {
      std::lock_guard lock(mQueueLock);
      mNotifyQueue = std::make_unique<std::deque<NotifyQueueElement>>();
    }
    mNotifyTimer = new QTimer(this);
    mNotifyTimer->setInterval(25);
    connect(mNotifyTimer, &QTimer::timeout, this, &TCamRemote::ProcessNotifyQueue);
    mNotifyTimer->start();
  }
  return names;
}

ConnectInfoType TCamRemote::Connect(CamModType CameraType, int CameraNumber) {
  std::lock_guard lock(process().connectLock);
  if (mCameraInfo.CameraModel != CamModNone) {
    throw ECamException(QStringLiteral("Camera already connected."));
  }
  // Any other type leaves mCameraInfo as it was, so the caller gets CamModNone rather than an
  // exception.
  if (CameraType == CamModEOS) {
    mCameraInfo = mEDSDK->Connect(nullptr, CameraNumber, mInstanceNumber);
    mCameraConnected = mCameraInfo.CameraModel != CamModNone;
  }
  return mCameraInfo;
}

void TCamRemote::Disconnect() {
  // The handlers stop extending the shutdown timer before the session closes.
  mCameraConnected = false;
  // The model tells whether there is a session to close, so it is reset only afterwards, and a
  // call without a camera does not reach the engine.
  if (eosConnected()) mEDSDK->Disconnect();
  mCameraInfo.CameraModel = CamModNone;
}

void TCamRemote::CloseCameraEnumeration() {
  if (sdkStarted()) {
    process().cameraNames.reset();
    mEDSDK->FinilizeCommunications();
    setSdkStarted(false);
  }
  if (mNotifyTimer) {
    // This may run inside the timer's own tick (an owner's event ends the
    // enumeration), so the timer goes once control is back in the event loop.
    mNotifyTimer->stop();
    mNotifyTimer->deleteLater();
    mNotifyTimer = nullptr;
    std::lock_guard lock(mQueueLock);
    mNotifyQueue.reset();  // undelivered notifications are dropped
    mPicturesQueued = 0;
  }
}

// --- Camera maintenance ------------------------------------------------------------

void TCamRemote::SetTimeInCamera(const QDateTime& TimeToSet) {
  checkConnected();
  mEDSDK->SetTimeInCamera(TimeToSet);
}

void TCamRemote::SetOwnerName(const QString& OwnerName) {
  checkConnected();
  mEDSDK->SetOwnerName(OwnerName);
}

QString TCamRemote::GetBodyID() {
  checkConnected();
  return mEDSDK->GetBodyID();
}

void TCamRemote::FormatCameraCard() {
  checkConnected();
  mEDSDK->FormatCameraCard();
}

// --- Notification queue ------------------------------------------------------------

std::vector<NotifyKind> TCamRemote::NotifyQueueInfo() const {
  std::lock_guard lock(mQueueLock);
  std::vector<NotifyKind> kinds;
  if (mNotifyQueue) {
    for (const auto& e : *mNotifyQueue) kinds.push_back(e.Kind);
  }
  return kinds;
}

std::vector<NotifyQueueElement> TCamRemote::NotifyQueueData() const {
  std::lock_guard lock(mQueueLock);
  if (!mNotifyQueue) return {};
  return {mNotifyQueue->begin(), mNotifyQueue->end()};
}

void TCamRemote::queue(const NotifyQueueElement& element) {
  std::lock_guard lock(mQueueLock);
  // Runs on SDK threads as well. Without a queue, before OpenCameraEnumeration or after
  // CloseCameraEnumeration, the notification is dropped.
  if (mNotifyQueue) mNotifyQueue->push_back(element);
}

void TCamRemote::queuePicture(const NotifyQueueElement& element) {
  {
    std::lock_guard lock(mQueueLock);
    if (!mNotifyQueue) return;
    mNotifyQueue->push_back(element);
    ++mPicturesQueued;
  }
  // The owner downloads as soon as it knows: no wait for the next tick. A
  // call still pending when the component goes is dropped with it.
  QMetaObject::invokeMethod(this, &TCamRemote::DeliverPicturesNow, Qt::QueuedConnection);
}

bool TCamRemote::picturesQueued() const {
  std::lock_guard lock(mQueueLock);
  return mPicturesQueued > 0;
}

void TCamRemote::ProcessNotifyQueue() { deliverNext(); }

void TCamRemote::DeliverPicturesNow() {
  // What was queued before the picture goes first, so the order is kept;
  // what came after waits for its ticks.
  while (picturesQueued() && deliverNext()) {
  }
}

bool TCamRemote::deliverNext() {
  // A tick inside an event's nested message loop must not deliver again.
  if (mDelivering) return false;
  NotifyQueueElement element;
  {
    std::lock_guard lock(mQueueLock);
    if (!mNotifyQueue || mNotifyQueue->empty()) return false;
    element = mNotifyQueue->front();
    mNotifyQueue->pop_front();
    if (element.Kind == NotifyKind::RemoteEvent && mPicturesQueued > 0 &&
        isPictureEvent(element.RemoteEvent))
      --mPicturesQueued;
  }
  // The notification is already off the queue, so an event that raises
  // cannot have it delivered twice, and its exception never leaves the tick.
  mDelivering = true;
  runGuarded([&] { deliver(element); });
  mDelivering = false;
  return true;
}

void TCamRemote::deliver(const NotifyQueueElement& element) {
  switch (element.Kind) {
    case NotifyKind::CameraEvent:
      // The handler is looked up now, not when the notification was queued: one cleared in between
      // is skipped, and a replacement gets the call.
      if (auto handler = OnEvent()) handler(element.CameraEvent);
      break;
    case NotifyKind::RemoteEvent:
      if (auto handler = OnRemoteEvent()) {
        AdditionNotifyRemoteEventType data = element.RemoteEventData;
        handler(element.RemoteEvent, data);
      }
      break;
    case NotifyKind::TakePictureProgress:
      if (auto handler = OnRemoteTakePictureEvent()) handler(element.PercentageDone);
      break;
    case NotifyKind::MovieProgress:
      if (auto handler = OnRemoteGetMovieEvent()) handler(element.PercentageDone);
      break;
    case NotifyKind::GetPictureProgress:
      if (auto handler = OnGetPictureEvent()) handler(element.PercentageDone);
      break;
    case NotifyKind::ProbeProgress:
      if (auto handler = OnRemoteProbeParamEvent()) handler(element.PercentageDone);
      break;
  }
}

// --- SDK handlers (any thread) ---------------------------------------------------

EdsError VX_EDSAPI TCamRemote::ObjectEventHandler(EdsUInt32 event, EdsBaseRef ref, void* context) {
  return withComponent(context, [&](TCamRemote& c) { c.onObjectEvent(event, ref); });
}

EdsError VX_EDSAPI TCamRemote::PropertyEventHandler(EdsUInt32 event, void* context) {
  return withComponent(context, [&](TCamRemote& c) { c.onPropertyEvent(event); });
}

EdsError VX_EDSAPI TCamRemote::StateEventHandler(EdsUInt32 event, void* context) {
  return withComponent(context, [&](TCamRemote& c) { c.onStateEvent(event); });
}

EdsError VX_EDSAPI TCamRemote::ProgressHandler(EdsUInt32 percent, void* context) {
  return withComponent(context, [&](TCamRemote& c) { c.onProgress(static_cast<int>(percent)); });
}

void TCamRemote::onObjectEvent(EdsUInt32 event, EdsBaseRef ref) {
  if (!assigned(FOnRemoteEvent)) {
    SdkRef(ref).reset();
    return;
  }
  if (event == kEdsObjectEventDirItemRequestTransfer) {
    mEDSDK->AddPictureToDownload(ref);
    queuePicture(remoteEvent(RemoteEventCallbackReleaseImageReady, NotifyRemoteEventValid2,
                             TypeOfPicturePicture));
  } else if (event == kEdsObjectEventDirItemCreated) {
    if (isMovieItem(ref)) {
      mEDSDK->AddMovieToDownload(ref);
      queuePicture(remoteEvent(RemoteEventCallbackReleaseMovieReady, NoNotifyRemoteEventValid,
                               TypeOfPictureNo));
    } else {
      mEDSDK->AddCFPictureToDownload(ref);
      queuePicture(remoteEvent(RemoteEventCallbackReleaseImageFromCFCardReady,
                               NoNotifyRemoteEventValid, TypeOfPictureNo));
    }
  }
  // Other object events: nothing is queued and the item is kept.
}

void TCamRemote::onPropertyEvent(EdsUInt32 event) {
  // Parameter changes are reported only while the live-view timer is on. The atomic flag is read
  // because this may be the SDK's thread, while the QTimer belongs to the component's.
  if (!mViewfinderTimerEnabled || !assigned(FOnEvent)) return;
  if (event == kEdsPropertyEventPropertyChanged) {
    queue(cameraEvent(EventSeverityInfo, EventRemoteParameterChanged));
  } else if (event == kEdsPropertyEventPropertyDescChanged) {
    queue(cameraEvent(EventSeverityInfo, EventRemoteNewSupportedParameters));
  }
}

void TCamRemote::onStateEvent(EdsUInt32 event) {
  if (!assigned(FOnEvent)) return;
  switch (event) {
    case kEdsStateEventShutDown:
      queue(cameraEvent(EventSeverityClosing, EventRemoteShutdownReasonNotKnown));
      break;
    case kEdsStateEventWillSoonShutDown:
      if (mCameraConnected) {
        try {
          mEDSDK->ExtendShutdownTimer();
        } catch (...) {
          logCaughtException(QStringLiteral("ExtendShutdownTimer"));  // not raised into the SDK
        }
      }
      break;
    case kEdsStateEventCaptureError:
      queue(cameraEvent(EventSeverityClosing, EventRemoteCaptureError));
      break;
    case kEdsStateEventInternalError:
      queue(cameraEvent(EventSeverityClosing, EventUnrecoverableError));
      break;
    default:
      break;
  }
}

void TCamRemote::onProgress(int percent) {
  // The callback brings a bare percentage; the engine's current transfer type decides which event
  // it belongs to.
  switch (mEDSDK->TypeOfFileTransfer()) {
    case FileTransferFromCameraCard:
      // A card transfer may be a picture or a movie, and both events get the figure: with both
      // handlers set, one report of 40 queues two notifications and takes two ticks to deliver.
      if (assigned(FOnGetPictureEvent)) queue(progress(NotifyKind::GetPictureProgress, percent));
      if (assigned(FOnRemoteGetMovieEvent)) queue(progress(NotifyKind::MovieProgress, percent));
      break;
    case FileTransferFromCameraMemory:
      if (assigned(FOnRemoteTakePictureEvent)) {
        queue(progress(NotifyKind::TakePictureProgress, percent));
      }
      break;
    case FileTransferNotUsed:
      break;
  }
}

}  // namespace vx
