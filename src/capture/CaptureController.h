#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "camera/CameraTypes.h"
#include "camera/RemoteParams.h"
#include "capture/CaptureEnvironment.h"
#include "capture/PhotoBox.h"
#include "platform/DiagnosticLog.h"

class QBuffer;

namespace vx {

class TCamRemote;
class TMessageThread;

// "nn:ss:zzz" of the current time (minutes, seconds, milliseconds).
QString LogTime();

// Where the camera stands in the capture sequence.
struct CameraFlags {
  bool connected = false;      // a session with the camera is open
  bool enumerated = false;     // the camera list is open
  bool active = false;         // remote mode is open
  bool releaseActive = false;  // the shutter may be released
  bool liveView = false;
  bool probeDone = false;  // remote mode was opened with the probe of the settings' choices
};

// What a camera operation came to: done, or the camera's reason for failing.
struct CameraOutcome {
  bool ok = true;
  QString reason;  // the message of what the camera layer raised
  explicit operator bool() const { return ok; }
};

// What the owner of the controller hears of the camera. Every hook runs on the
// UI thread; whatever a hook raises goes to the application's exception handler.
struct CaptureHooks {
  // Remote mode opened with shooting parameters: the camera's values as read then.
  std::function<void(const RemoteReleaseParametersType& values)> shootingParametersReady;
  // The camera is shutting down or gone, with the user-facing reason. The
  // owner decides whether it becomes the last-error text: a capture already
  // ended by another failure keeps that failure's reason.
  std::function<void(const QString& reason)> cameraClosing;
  std::function<void(QBuffer& jpeg, ViewfinderPositionType& metadata)> liveViewFrame;
  std::function<void()> liveViewStopped;
  // The camera's picture was downloaded and stored at the shared state's
  // picture path (ok), or not, with the user-facing reason (also the
  // last-error text).
  std::function<void(bool ok, const QString& reason)> pictureStored;
};

// How the stored picture is turned and mirrored for the host, and its photo box.
struct PictureTurn {
  int clockwise = 0;
  bool mirror = false;
};

// The camera half of a capture, without widgets: the camera component and the
// message thread, and the sequence connect, remote mode, live view, settings,
// focus, release, download and storing, close and disconnect. Nothing the
// camera layer raises leaves the controller: a failed step returns false with
// the user-facing reason in the shared state's last-error text, or a
// CameraOutcome with the camera's message. No event loop runs inside it.
class CaptureController {
 public:
  CaptureController(CaptureSharedState& state, CaptureServices services);
  ~CaptureController();  // closes remote mode and the session; never raises
  CaptureController(const CaptureController&) = delete;
  CaptureController& operator=(const CaptureController&) = delete;

  void SetHooks(CaptureHooks hooks);
  void StartMessageThread();  // the thread that shows the camera's warnings
  // Queues a box on the message thread; nothing without one.
  void QueueMessage(const MessageQueueElementType& message);

  // --- The sequence ---
  bool Connect();
  // Remote mode; with probe, the lists of the settings' choices are read too.
  // What the camera raises fails it with its message as the last-error text.
  bool OpenRemote(bool probe);
  // As OpenRemote(true), and a failure the camera raised is also reported to
  // the application's exception handler (the user sees it).
  bool OpenRemoteForSettings();
  bool SwitchLiveView(bool on);  // opens remote mode first when it is closed
  bool CloseRemote();            // false with the reason when the camera raised
  void Disconnect();
  // Stops live view and fires the shutter; a failure closes remote mode. The
  // picture the camera then offers is downloaded and stored, and the
  // pictureStored hook says how that went.
  bool TakePicture();

  // --- Focus ---
  // Autofocus in live view. Start: false when the camera refused. Stop ends a
  // run (or, forced, asks the camera whether it takes the command at all):
  // false when the camera refused it or, unforced, none was running. The
  // Canon EOS 1000D is never offered autofocus.
  bool StartAutoFocus();
  bool StopAutoFocus(bool force);
  // Whether StopAutoFocus(force) would send the camera a command.
  bool AutoFocusStopSends(bool force) const;
  bool AutoFocusing() const { return autoFocusing_; }
  // One step of the lens drive in live view.
  CameraOutcome DriveLens(RemoteViewFinderDriveLensType step);

  // --- Settings ---
  CameraOutcome ReadSettings(RemoteReleaseParametersType& values);
  // Sends the fields of values that are not 0; the others stay as they are.
  CameraOutcome WriteSettings(const RemoteReleaseParametersType& values);

  // --- The stored picture ---
  // The host's photo box, and the turn in force when the picture arrives.
  void SetPhotoBox(const PhotoBoxOptions& options) { photoBox_ = options; }
  const PhotoBoxOptions& PhotoBox() const { return photoBox_; }
  void SetPictureTurn(PictureTurn turn) { turn_ = turn; }
  // Where the photo box lay in the stored picture (empty without one).
  const PhotoBoxOutcome& PhotoOutcome() const { return photoOutcome_; }

  // The component's camera events: warnings and shutdowns are shown through the
  // message thread; a shutdown goes to the cameraClosing hook.
  void HandleCameraEvent(const EventCallbackType& event);
  // The component's remote events: logged, thumbnails and pictures counted;
  // a picture is downloaded.
  void HandleRemoteEvent(RemoteEventCallbackType event, AdditionNotifyRemoteEventType& data);
  int ThumbnailsToReceive() const { return thumbnailsToReceive_; }
  int PicturesToReceive() const { return picturesToReceive_; }

  const CameraFlags& Flags() const { return flags_; }
  const ConnectInfoType& Info() const { return info_; }
  ConnectInfoType& Info() { return info_; }
  const RemoteFuncType& Capability() const { return capability_; }

 private:
  void BindCamera();
  QString PickText(const QString& english, const QString& swedish) const {
    return services_.Pick(english, swedish);
  }
  static void Log(const QString& line) { writeDiagnosticLog(line); }
  static void LogLabel(const QString& label) { writeDiagnosticLog(label + LogTime()); }
  bool OpenRemoteRaising(bool probe);  // lets an exception of the camera's remote start pass
  bool CloseRemoteRaising();           // lets an exception of the camera's remote end pass
  bool OpenRemoteForRelease();
  // Stores the offered picture at the shared state's picture path, replacing
  // an existing file only with a complete picture.
  bool DownloadPicture();
  void StorePicture();  // DownloadPicture, then the pictureStored hook
  // The offered picture will not be downloaded: it is taken off the camera's list.
  void DiscardPicture();
  void FramePicture(const QString& file);  // the downloaded picture, before it is named

  CaptureSharedState& state_;
  CaptureServices services_;
  CaptureHooks hooks_;
  CameraFlags flags_;
  ConnectInfoType info_;
  RemoteFuncType capability_;
  ReleaseModeType releaseMode_ = ReleaseModeOnlyToPC;
  bool autoFocusing_ = false;
  int thumbnailsToReceive_ = 0;
  int picturesToReceive_ = 0;
  PhotoBoxOptions photoBox_;
  PictureTurn turn_;
  PhotoBoxOutcome photoOutcome_;
  std::unique_ptr<TCamRemote> camRemote_;
  std::unique_ptr<TMessageThread> messageThread_;
};

}  // namespace vx
