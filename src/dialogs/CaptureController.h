#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "camera/CamRemote.h"
#include "camera/MessageThread.h"
#include "dialogs/CaptureEnvironment.h"
#include "platform/DiagnosticLog.h"

namespace vx {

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

// What the owner of the controller hears of the camera. Every hook runs on the
// UI thread; whatever a hook raises goes to the application's exception handler.
struct CaptureHooks {
  // Remote mode opened with shooting parameters: the camera's values can be read.
  std::function<void()> shootingParametersReady;
  // The camera is shutting down or gone; the reason is in the last-error text.
  std::function<void()> cameraClosing;
  std::function<void()> pictureOffered;  // the camera has a picture to download
  std::function<void(QBuffer& jpeg, ViewfinderPositionType& metadata)> liveViewFrame;
  std::function<void()> liveViewStopped;
  // The downloaded picture, before it takes its name: may rewrite the file;
  // what it raises fails the download.
  std::function<void(const QString& file)> pictureArrived;
};

// The camera half of a capture, without widgets: the camera component and the
// message thread, and the sequence connect, remote mode, live view, release,
// download, close and disconnect. A failed step returns false with the
// user-facing reason in the shared state's last-error text.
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

  // Autofocus in live view. Start: false when the camera refused. Stop ends a
  // run (or, forced, asks the camera whether it takes the command at all):
  // false when the camera refused it or, unforced, none was running. The
  // Canon EOS 1000D is never offered autofocus.
  bool StartAutoFocus();
  bool StopAutoFocus(bool force);
  bool AutoFocusing() const { return autoFocusing_; }

  bool Connect();
  bool OpenRemote(bool probe);   // lets an exception from the camera's remote start pass
  bool SwitchLiveView(bool on);  // opens remote mode first when it is closed
  bool CloseRemote();            // may raise from the camera's remote end
  void Disconnect();
  // Stops live view and fires the shutter; a failure closes remote mode.
  bool TakePicture();
  // Stores the offered picture at the shared state's picture path, replacing
  // an existing file only with a complete picture.
  bool DownloadPicture();
  // The offered picture will not be downloaded: it is taken off the camera's list.
  void DiscardPicture();

  // The component's camera events: warnings and shutdowns are shown through the
  // message thread; a shutdown goes to the cameraClosing hook.
  void HandleCameraEvent(const EventCallbackType& event);
  // The component's remote events: logged, thumbnails and pictures counted;
  // a picture goes to the pictureOffered hook.
  void HandleRemoteEvent(RemoteEventCallbackType event, AdditionNotifyRemoteEventType& data);
  int ThumbnailsToReceive() const { return thumbnailsToReceive_; }
  int PicturesToReceive() const { return picturesToReceive_; }

  const CameraFlags& Flags() const { return flags_; }
  const ConnectInfoType& Info() const { return info_; }
  ConnectInfoType& Info() { return info_; }
  const RemoteFuncType& Capability() const { return capability_; }
  TCamRemote& Component() { return *camRemote_; }  // the camera component

 private:
  void BindCamera();
  QString PickText(const QString& english, const QString& swedish) const {
    return services_.Pick(english, swedish);
  }
  static void Log(const QString& line) { writeDiagnosticLog(line); }
  static void LogLabel(const QString& label) { writeDiagnosticLog(label + LogTime()); }
  bool OpenRemoteForRelease();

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
  std::unique_ptr<TCamRemote> camRemote_;
  std::unique_ptr<TMessageThread> messageThread_;
};

}  // namespace vx
