/*
 * Runs a camera session through TCamRemote: connection, remote mode, live view, focus, settings,
 * release and the storing of pictures. The stages build on each other and flags_ records which are
 * open; they are closed in reverse, live view first, then remote mode, then the connection.
 * TakePicture just triggers the release. The picture comes later as a remote event, which
 * HandleRemoteEvent passes to StorePicture and DownloadPicture, and the result goes out through a
 * hook. Camera failures are mostly turned into a false result with the text in state_.lastError,
 * which many methods clear when they start.
 */
#include "capture/CaptureController.h"

#include <QFile>

#include "camera/CamException.h"
#include "camera/CamRemote.h"
#include "camera/MessageThread.h"
#include "capture/ExceptionText.h"
#include "capture/PictureFile.h"
#include "capture/TextFormat.h"
#include "platform/Clock.h"
#include "platform/DiagnosticLog.h"
#include "util/BilingualTexts.h"
#include "util/lumutils.h"

namespace vx {

QString LogTime() { return clock().now().toString(QStringLiteral("mm:ss:zzz")); }

CaptureController::CaptureController(CaptureSharedState& state, CaptureServices services)
    : state_(state), services_(std::move(services)), camRemote_(std::make_unique<TCamRemote>()) {
  camRemote_->SetEOSViewfinderRefreshInterval(100);
  // The handlers capture this, so the controller must stay at its address for as long as
  // camRemote_ exists.
  BindCamera();
}

CaptureController::~CaptureController() {
  if (flags_.connected) Disconnect();
  try {
    // Needed even without a connection, since Connect opens the enumeration before it knows
    // whether a camera is there. The exception is caught because one that left a destructor would
    // end the program.
    camRemote_->CloseCameraEnumeration();
  } catch (...) {
    Log(QStringLiteral("CloseCameraEnumeration: ") + CurrentExceptionText());
  }
  if (messageThread_) {
    // The thread is told to stop and waited for before its object goes away, so it cannot run on
    // freed memory.
    messageThread_->Terminate();
    messageThread_->WaitFor();
    messageThread_.reset();
  }
  camRemote_.reset();
}

// Replaces the whole set of hooks. Each hook is tested before its call, so any of them may be left
// empty.
void CaptureController::SetHooks(CaptureHooks hooks) { hooks_ = std::move(hooks); }

void CaptureController::BindCamera() {
  // The component calls these from its timers: nothing may leave them.
  camRemote_->SetOnEvent(
      [this](const EventCallbackType& e) { runGuarded([&] { HandleCameraEvent(e); }); });
  camRemote_->SetOnRemoteEvent([this](RemoteEventCallbackType e, AdditionNotifyRemoteEventType& d) {
    runGuarded([&] { HandleRemoteEvent(e, d); });
  });
  camRemote_->SetOnRemoteTakePictureEvent(
      [this](int) { Log(QStringLiteral("Handles the picture")); });
  camRemote_->SetOnRemoteGetPictureEvent(
      [this](int) { Log(QStringLiteral("Receiving the picture to disc")); });
  camRemote_->SetOnRemoteProbeParamEvent([this](int percent) {
    Log(QStringLiteral("Probes remote parameters. ") + QString::number(percent) +
        QStringLiteral(" percent done."));
  });
  // hooks_ is read when the event fires, not when the handler is bound, so hooks set after
  // construction still take effect.
  camRemote_->SetOnViewfinderEvent([this](QBuffer& jpeg, ViewfinderPositionType& meta) {
    runGuarded([&] {
      if (hooks_.liveViewFrame) hooks_.liveViewFrame(jpeg, meta);
    });
  });
  camRemote_->SetOnViewfinderStoppedEvent([this] {
    runGuarded([this] {
      if (hooks_.liveViewStopped) hooks_.liveViewStopped();
    });
  });
}

void CaptureController::HandleCameraEvent(const EventCallbackType& event) {
  // Purely informative events are dropped before anything is logged or queued.
  if (event.Severity == EventSeverityInfo) return;
  LogLabel(QStringLiteral("CamRemoteEvent: "));
  QString text;
  if (event.Severity == EventSeverityWarning)
    text = PickText(texts::kCameraWarningEvent.english(), texts::kCameraWarningEvent.swedish());
  else if (event.Severity == EventSeverityClosing)
    text = PickText(texts::kCameraShutdownEvent.english(), texts::kCameraShutdownEvent.swedish());
  QString eventText;
  const size_t index = event.Event;
  // An event without a known text gives a null pointer; eventText then stays empty and the message
  // carries the severity text alone.
  if (const BilingualText* named = CameraEventText(index))
    eventText = PickText(named->english(), named->swedish());
  QueueMessage({QStringLiteral("Camera event-") + eventText, text, 48, false});
  Log(QStringLiteral("CamRemoteEvent: ") + text + QLatin1Char(' ') + LogTime());
  if (event.Severity == EventSeverityClosing) {
    // The camera is shutting down or gone: nothing more can be taken.
    const QString reason = eventText.isEmpty() ? text : text + QStringLiteral(": ") + eventText;
    // The reason joins the severity text and the event text with a colon, or is the severity text
    // alone when the event has no name.
    if (hooks_.cameraClosing) hooks_.cameraClosing(reason);
  }
}

void CaptureController::HandleRemoteEvent(RemoteEventCallbackType event,
                                          AdditionNotifyRemoteEventType& data) {
  LogLabel(QStringLiteral("CamRemoteRemoteEvent: "));
  switch (event) {
    case RemoteEventCallbackReleaseComplete:
      Log(QStringLiteral("RemoteEventCallbackReleaseComplete"));
      Log(QStringLiteral("ReleaseDataKindTakeOnlyPicture"));
      break;
    case RemoteEventCallbackChangedByUI:
      Log(QStringLiteral("RemoteEventCallbackChangedByUI"));
      break;
    case RemoteEventCallbackCamReleaseOn:
      Log(QStringLiteral("RemoteEventCallbackCamReleaseOn"));
      break;
    case RemoteEventCallbackReleaseImageReady:
      Log(QStringLiteral("RemoteEventCallbackReleaseImageReady"));
      // Thumbnails are counted and logged but not fetched; only a full picture starts a download.
      if (data.TypeOfPicture == TypeOfPictureThumbnail) ++thumbnailsToReceive_;
      if (data.TypeOfPicture == TypeOfPicturePicture) ++picturesToReceive_;
      Log(QStringLiteral("FThumbnailsToReceive :") + QString::number(thumbnailsToReceive_));
      Log(QStringLiteral("FPicturesToReceive :") + QString::number(picturesToReceive_));
      // The download runs inside the event handler, so the component's callback does not return
      // until the picture is stored or has failed.
      if (data.TypeOfPicture == TypeOfPicturePicture) StorePicture();
      break;
    default:
      break;
  }
}

void CaptureController::StartMessageThread() {
  messageThread_ = std::make_unique<TMessageThread>();
}

// Messages that come before StartMessageThread, or after the destructor has removed the thread,
// are dropped silently.
void CaptureController::QueueMessage(const MessageQueueElementType& message) {
  if (messageThread_) messageThread_->AddMessage(message);
}

bool CaptureController::StartAutoFocus() {
  // Set before the camera call so that the state is already right while the call runs, and taken
  // back if the camera refuses.
  autoFocusing_ = true;
  try {
    camRemote_->RemoteActivateViewfinderAuto(true);
    return true;
  } catch (...) {
    Log(QStringLiteral("StartAutoFocus: ") + CurrentExceptionText());
    autoFocusing_ = false;
    return false;
  }
}

bool CaptureController::AutoFocusStopSends(bool force) const {
  // For this model the stop command is not sent even when forced. The name is compared without
  // regard to case.
  if (EqualsNoCase(info_.CameraModelName, QStringLiteral("Canon EOS 1000D"))) return false;
  return force || autoFocusing_;
}

// True means that the stop was sent and accepted. False covers two cases: nothing was sent, or the
// camera refused.
bool CaptureController::StopAutoFocus(bool force) {
  if (!AutoFocusStopSends(force)) return false;
  bool accepted = true;
  try {
    camRemote_->RemoteActivateViewfinderAuto(false);
  } catch (...) {
    // Forced, this is how a camera without autofocus in live view answers.
    Log(QStringLiteral("StopAutoFocus: ") + CurrentExceptionText());
    accepted = false;
  }
  // Cleared after a refusal too, so a later unforced stop is not sent again.
  autoFocusing_ = false;
  return accepted;
}

// The failure text travels in the returned outcome and state_.lastError is left alone, as in
// ReadSettings and WriteSettings.
CameraOutcome CaptureController::DriveLens(RemoteViewFinderDriveLensType step) {
  try {
    camRemote_->RemoteSetViewfinderDriveLens(step);
    return {};
  } catch (...) {
    return {false, CurrentExceptionText()};
  }
}

CameraOutcome CaptureController::ReadSettings(RemoteReleaseParametersType& values) {
  try {
    // The assignment happens after the call has succeeded, so on failure the caller's values stay
    // as they were.
    values = camRemote_->RemoteGetRemoteParams();
    return {};
  } catch (...) {
    return {false, CurrentExceptionText()};
  }
}

CameraOutcome CaptureController::WriteSettings(const RemoteReleaseParametersType& values) {
  try {
    camRemote_->RemoteSetRemoteParams(values);
    return {};
  } catch (...) {
    return {false, CurrentExceptionText()};
  }
}

bool CaptureController::Connect() {
  state_.lastError.clear();
  LogLabel(QStringLiteral("ConnectToCamera: "));
  // Connecting twice is harmless: an open connection is kept and counts as success.
  if (flags_.connected) return true;
  try {
    const CameraConnectedType& cameras = camRemote_->OpenCameraEnumeration();
    // Noted before the check for cameras, because the enumeration is open even when it finds none.
    flags_.enumerated = true;
    if (cameras.EOSCameras.isEmpty()) {
      state_.lastError = PickText(texts::kNoEosCamera.english(), texts::kNoEosCamera.swedish());
      return false;
    }
    info_ = camRemote_->Connect(CamModEOS, 0);
    Log(QStringLiteral("Camera is connected"));
    // Set after both the enumeration and the connection have worked; until then OpenRemoteRaising
    // would try to connect again.
    flags_.connected = true;
    return true;
  } catch (...) {
    state_.lastError =
        FillFormat(PickText(texts::kConnectionFailed.english(), texts::kConnectionFailed.swedish()),
                   CurrentExceptionText());
    Log(QStringLiteral("Connection to camera failed"));
    flags_.connected = false;
    return false;
  }
}

bool CaptureController::OpenRemote(bool probe) {
  try {
    return OpenRemoteRaising(probe);
  } catch (...) {
    // Remote mode raised: a failed step like the others.
    state_.lastError = CurrentExceptionText();
    return false;
  }
}

// Opens with the full probe. An exception is also shown through reportApplicationError, while a
// plain false, such as no camera found, is left in state_.lastError for the caller.
bool CaptureController::OpenRemoteForSettings() {
  try {
    return OpenRemoteRaising(true);
  } catch (...) {
    state_.lastError = CurrentExceptionText();
    reportApplicationError(state_.lastError);
    return false;
  }
}

// The common way into remote mode. It lets exceptions pass, and its three callers differ in what
// they do with them: keep the text, report it as well, or replace it by a general message.
bool CaptureController::OpenRemoteRaising(bool probe) {
  state_.lastError.clear();
  // Connect has already put its reason into state_.lastError when it fails, so nothing is added
  // here.
  if (!flags_.connected && !Connect()) return false;
  LogLabel(QStringLiteral("OpenCamera: "));
  if (!camRemote_->RemoteSupported()) {
    state_.lastError = PickText(texts::kNoRemoteMode.english(), texts::kNoRemoteMode.swedish());
    return false;
  }
  Log(QStringLiteral("Starts remote process and probes remote parameters"));
  capability_ =
      camRemote_->RemoteStart(releaseMode_, ReleaseDataKindTakeOnlyPicture, probe, QString());
  // Set right after RemoteStart. If reading the parameters or the hook raises below, the caller
  // sees a failure, but remote mode still counts as open and CloseRemoteRaising will end it.
  flags_.active = true;
  flags_.releaseActive = true;
  if (capability_.DoSupportShootingPara) {
    // Stored before the hook runs, so the hook already sees whether live view is supported.
    state_.viewfinderSupported = capability_.DoSupportViewfinder;
    LogLabel(QStringLiteral("GetCameraSettings: "));
    if (hooks_.shootingParametersReady)
      hooks_.shootingParametersReady(camRemote_->RemoteGetRemoteParams());
    // Marked after the hook has returned; an exception on the way leaves the probe as not done.
    if (probe) flags_.probeDone = true;
    LogLabel(QStringLiteral("GetCameraSettings done: "));
  }
  Log(QStringLiteral("Remote process is opened"));
  return flags_.active;
}

bool CaptureController::SwitchLiveView(bool on) {
  state_.lastError.clear();
  if (!flags_.active) {
    if (!OpenRemote(false)) {
      ShowDebugBox(QStringLiteral("fel"));
      return false;
    }
  }
  try {
    if (on) {
      camRemote_->RemoteStartViewfinder(true);
      // The flag follows the camera call. If the call raises, the flag keeps its old value, so a
      // live view that could not be stopped is tried again at the next close.
      flags_.liveView = true;
    } else {
      camRemote_->RemoteStopViewfinder();
      flags_.liveView = false;
    }
  } catch (...) {
    state_.lastError = CurrentExceptionText();
    return false;
  }
  return true;
}

bool CaptureController::CloseRemote() {
  try {
    return CloseRemoteRaising();
  } catch (...) {
    state_.lastError = CurrentExceptionText();
    Log(QStringLiteral("CloseCamera: ") + state_.lastError);
    return false;
  }
}

bool CaptureController::CloseRemoteRaising() {
  state_.lastError.clear();
  // Live view has to end before remote mode. If it cannot be stopped, remote mode stays open and
  // the reason is the one SwitchLiveView left.
  if (flags_.liveView && !SwitchLiveView(false)) return false;
  LogLabel(QStringLiteral("CloseCamera: "));
  if (flags_.releaseActive) {
    // The flags are cleared after RemoteEnd has returned, so an exception leaves them set and a
    // later close tries again.
    camRemote_->RemoteEnd();
    flags_.active = false;
    flags_.releaseActive = false;
  }
  Log(QStringLiteral("Remote process stopped"));
  return true;
}

void CaptureController::Disconnect() {
  state_.lastError.clear();
  try {
    // The connection is kept when remote mode cannot be closed: flags_.connected stays true and
    // the caller can try once more.
    if (flags_.active && !CloseRemoteRaising()) return;
  } catch (...) {
    state_.lastError = CurrentExceptionText();
    return;
  }
  LogLabel(QStringLiteral("DisconnectFromCamera: "));
  if (!flags_.connected) {
    Log(QStringLiteral("Camera already disconnected"));
    return;
  }
  // Cleared before the camera calls, so the connection counts as gone even if they raise, and the
  // next Connect starts afresh instead of returning early.
  flags_.connected = false;
  try {
    // If this raises, the enumeration is not closed here and flags_.enumerated stays true; the
    // destructor closes it in any case.
    camRemote_->Disconnect();
    camRemote_->CloseCameraEnumeration();
    flags_.enumerated = false;
    Log(QStringLiteral("Camera is disconnected"));
  } catch (...) {
    const QString message = CurrentExceptionText();
    state_.lastError = FillFormat(
        PickText(texts::kCommunicationError.english(), texts::kCommunicationError.swedish()),
        message);
    Log(QStringLiteral("Camera communication error ") + message);
  }
}

bool CaptureController::OpenRemoteForRelease() {
  bool opened = false;
  try {
    opened = OpenRemoteRaising(false);
  } catch (...) {
    // Remote mode could not be opened: the same failure as a false result.
    Log(QStringLiteral("TakePicture: ") + CurrentExceptionText());
  }
  if (opened) return true;
  ShowDebugBox(QStringLiteral("fel"));
  // Replaces whatever reason the attempt left with one general message; the text of an exception
  // is kept in the log.
  state_.lastError =
      PickText(texts::kErrorOpeningCamera.english(), texts::kErrorOpeningCamera.swedish());
  return false;
}

// True means that the camera took the release command, not that a picture exists: that comes later
// through the pictureStored hook. Remote mode is opened first if needed, without a probe.
bool CaptureController::TakePicture() {
  state_.lastError.clear();
  if (!flags_.active && !OpenRemoteForRelease()) return false;
  LogLabel(QStringLiteral("TakePicture: "));
  try {
    Log(QStringLiteral("Taking the picture ") +
        QString::number(capability_.ReqViewfinderOffWhenShooting ? 1 : 0));
    // Live view is stopped before the release whatever flags_.liveView says. The result is
    // ignored, so a failure to stop does not prevent the picture.
    SwitchLiveView(false);
    camRemote_->RemoteTakePicture();
    return true;
  } catch (...) {
    // The text is kept first, because closing remote mode clears state_.lastError. For the same
    // reason the final message is written after the close.
    const QString message = CurrentExceptionText();
    try {
      // Ends the failed session, so that flags_.active is false and the next TakePicture opens
      // remote mode anew.
      CloseRemoteRaising();
    } catch (...) {
      Log(QStringLiteral("CloseCamera: ") + CurrentExceptionText());
    }
    state_.lastError = FillFormat(
        PickText(texts::kRemoteProcessStopped.english(), texts::kRemoteProcessStopped.swedish()),
        message);
    return false;
  }
}

void CaptureController::DiscardPicture() {
  try {
    camRemote_->RemoteDiscardPicture();
  } catch (...) {
    Log(QStringLiteral("DiscardPicture: ") + CurrentExceptionText());
  }
}

// Passes the result on whether the download worked or not, so the host hears of each picture; the
// text is empty on success.
void CaptureController::StorePicture() {
  const bool stored = DownloadPicture();
  if (hooks_.pictureStored) hooks_.pictureStored(stored, stored ? QString() : state_.lastError);
}

void CaptureController::FramePicture(const QString& file) {
  // Reset first, so that without a photo box the outcome of an earlier picture does not linger.
  photoOutcome_ = {};
  if (!photoBox_.aspect) return;
  // The frame as the host will turn the picture: the angle of the answer.
  photoOutcome_ = FramePictureFile(file, photoBox_, turn_.clockwise, turn_.mirror);
  // A framing problem is logged and kept in photoOutcome_, but it does not raise, so the picture
  // is still stored.
  if (!photoOutcome_.problem.isEmpty()) Log(QStringLiteral("Photo box: ") + photoOutcome_.problem);
}

bool CaptureController::DownloadPicture() {
  if (!flags_.active) {
    ShowDebugBox(QStringLiteral("Exception, nearly. mReleaseProcessActive"));
    // The picture is dropped so that it does not wait in front of the next one. An error text set
    // earlier is kept, as it tells more than the general message.
    DiscardPicture();
    if (state_.lastError.isEmpty())
      state_.lastError =
          PickText(texts::kNotInRemoteMode.english(), texts::kNotInRemoteMode.swedish());
    return false;
  }
  // The download goes into a new file beside the host's, in the folder opened
  // when the path was checked, which then takes the host's name in one step.
  // Until then an existing file stays as it was.
  const QString target = state_.picturePath;
  bool handedToCamera = false;  // from then on the component consumes the picture
  try {
    CheckPictureName(target);
    std::shared_ptr<const PictureFolder> folder = state_.pictureFolder;
    // The folder kept from the path check serves only the path it was opened for. If the host has
    // changed the path since, the new one is opened here.
    if (!folder || folder->target() != target) {
      PicturePathProblem problem = PicturePathProblem::None;
      folder = PictureFolder::Open(target, &problem);
      if (!folder) throw ECamException(QStringLiteral("Could not store the picture as ") + target);
    }
    TemporarySibling temporary(folder);
    // Set before the call and not after it, because the component takes the picture off its list
    // even when the transfer fails. Discarding again would then hit the next picture waiting.
    handedToCamera = true;
    const QString afterArrival =
        camRemote_->RemoteGetPicture(temporary.writePath(), PictureTypeFull);
    // A non-empty text is a warning here: the file is whole and a later step failed, so it is
    // logged and the storing goes on.
    if (!afterArrival.isEmpty())
      Log(QStringLiteral("DownloadPicture: the picture arrived whole, then ") + afterArrival);
    // The camera library wrote through the kept descriptor; the photo box
    // cuts the picture through it too, before it takes the host's name.
    FramePicture(temporary.writePath());
    // The last step that can fail: an exception before it leaves the host's existing file
    // untouched.
    temporary.MoveOverTarget();
    return true;
  } catch (...) {
    // DiscardPicture catches its own exceptions, so once it returns, the current exception is
    // again the one that stopped the download, and its text goes into the message below.
    if (!handedToCamera) DiscardPicture();
    state_.lastError = FillFormat(
        PickText(texts::kPictureNotDownloaded.english(), texts::kPictureNotDownloaded.swedish()),
        CurrentExceptionText());
    Log(QStringLiteral("DownloadPicture: ") + state_.lastError);
    return false;
  }
}

}  // namespace vx
