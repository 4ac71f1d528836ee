// The component's remote-capture operations: guard checks, then the session.

#include "camera/CamRemote.h"

namespace vx {

bool TCamRemote::RemoteSupported() {
  checkConnected();
  return mEDSDK->RemoteSupported();
}

RemoteFuncType TCamRemote::RemoteStart(ReleaseModeType ReleaseMode,
                                       ReleaseDataKindType ReleaseDataKind,
                                       bool ProbeRemoteParameters,
                                       const QString& CacheRemoteParamDir) {
  // Both release settings are stored before the connection check, so they keep the new values even
  // when the start fails.
  mReleaseMode = ReleaseMode;
  mReleaseDataKind = ReleaseDataKind;
  checkConnected();
  RemoteFuncType result =
      mEDSDK->RemoteStart(ReleaseMode, ReleaseDataKind, ProbeRemoteParameters, CacheRemoteParamDir);
  // Reached only when the session's start did not throw; a failed start leaves both flags as they
  // were. Recording is cleared so that RemoteStartMovieRecording accepts its first call in the new
  // session.
  mRemoteModeEnabled = true;
  mRemoteMovieRecordingEnabled = false;
  return result;
}

void TCamRemote::RemoteEnd() {
  if (!eosConnected()) return;
  // Cleared before the session call, so the component has left remote mode even if that call
  // throws.
  mRemoteModeEnabled = false;
  mEDSDK->RemoteEnd();
}

int TCamRemote::RemoteGetNumberOfAvailableShots() {
  checkRemote();
  checkConnected();
  return mEDSDK->RemoteGetNumberOfAvailableShots();
}

void TCamRemote::RemoteTakePicture() {
  checkRemote();
  checkConnected();
  mEDSDK->RemoteTakePicture();
}

void TCamRemote::RemotePressShutter(RemoteShutterButtonType ShutterButton) {
  // Needs a connection only; unlike RemoteTakePicture, there is no checkRemote.
  checkConnected();
  mEDSDK->RemotePressShutter(ShutterButton);
}

QString TCamRemote::RemoteGetPicture(const QString& FileName, PictureTypeType PictureType) {
  checkRemote();
  checkConnected();
  return mEDSDK->RemoteGetPicture(FileName, PictureType);
}

void TCamRemote::RemoteDiscardPicture() {
  // Does nothing until the SDK is started, so it can be called without a session.
  if (sdkStarted()) mEDSDK->RemoteDiscardPicture();
}

QString TCamRemote::RemoteGetMovie(const QString& FileName, bool DeleteFromCameraAfterTransfer) {
  checkRemote();
  checkConnected();
  return mEDSDK->RemoteGetMovie(FileName, DeleteFromCameraAfterTransfer);
}

QString TCamRemote::RemoteGetCFPicture(const QString& FileName,
                                       bool DeleteFromCameraAfterTransfer) {
  checkRemote();
  checkConnected();
  return mEDSDK->RemoteGetCFPicture(FileName, DeleteFromCameraAfterTransfer);
}

void TCamRemote::RemoteStartMovieRecording() {
  checkRemote();
  // The component's own flag refuses a second start before the camera is asked.
  if (mRemoteMovieRecordingEnabled) {
    throw ECamException(QStringLiteral("Camera already in recording mode"));
  }
  checkConnected();
  mEDSDK->RemoteStartMovieRecording();
  // Set last: after a failed start the flag is still false and the call can be repeated.
  mRemoteMovieRecordingEnabled = true;
}

void TCamRemote::RemoteEndMovieRecording() {
  if (!mRemoteMovieRecordingEnabled) {
    throw ECamException(QStringLiteral("Camera not in movie recording mode"));
  }
  checkConnected();
  mEDSDK->RemoteEndMovieRecording();
  // Cleared last, so a failed stop still counts as recording and can be tried again.
  mRemoteMovieRecordingEnabled = false;
}

// The component answers the zoom calls itself; no camera call.
RemoteZoomCapabilityType TCamRemote::RemoteGetZoomPos() {
  checkRemote();
  checkConnected();
  return RemoteZoomCapabilityType{};
}

// Runs the guards and drops the position.
void TCamRemote::RemoteSetZoomPos(int /*ZoomPos*/) {
  checkRemote();
  checkConnected();
}

void TCamRemote::RemoteAFLock(bool /*AFLock*/) {
  checkRemote();
  checkConnected();
  // Reached once both guards pass, for true and false alike.
  throw ECamException(QStringLiteral("RemoteAFLock is not supported for your EOS camera."));
}

}  // namespace vx
