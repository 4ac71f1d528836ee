// The component's settings, card and RAW operations: guard checks, then the session.

#include "camera/CamRemote.h"
#include "camera/RemoteParamsFile.h"

namespace vx {

RemoteReleaseParametersType TCamRemote::RemoteGetRemoteParams() {
  checkRemote();
  checkConnected();
  return mEDSDK->RemoteGetRemoteParams();
}

void TCamRemote::RemoteSetRemoteParams(const RemoteReleaseParametersType& RemoteParam) {
  checkRemote();
  checkConnected();
  mEDSDK->RemoteSetRemoteParams(RemoteParam);
}

// The settings are read before the file is touched, and the file is replaced
// only once fully written, so a failure never destroys a good file.
void TCamRemote::RemoteSaveCameraRemoteParams(const QString& FileName) {
  checkRemote();
  WriteRemoteParamsFile(FileName, RemoteGetRemoteParams());
}

void TCamRemote::RemoteLoadCameraRemoteParams(const QString& FileName) {
  checkRemote();
  RemoteSetRemoteParams(ReadRemoteParamsFile(FileName));
}

ImageListType TCamRemote::OpenCameraCollection(const QString& TempDir, bool GetThumbnails) {
  checkConnected();
  return mEDSDK->OpenCameraCollection(TempDir, GetThumbnails);
}

void TCamRemote::CloseCameraCollection(ImageListType& ImageListToClear) {
  checkConnected();
  mEDSDK->CloseCameraCollection(ImageListToClear);
}

void TCamRemote::GetPicture(int NrInList, bool /*GetJPEGInRaw*/, const QString& FileName) {
  checkConnected();
  mEDSDK->GetPicture(NrInList, FileName);
}

void TCamRemote::DeletePicture(ImageListType& ImageList, int NrInList) {
  checkConnected();
  mEDSDK->DeletePicture(ImageList, NrInList);
}

// RAW development is reached through EDSDK(); the component's own RAW
// operations only start the SDK.
RAWObjectDevAvailType TCamRemote::OpenRAWObject(const QString& /*FileName*/) {
  StartTheSDKs();
  return RAWObjectDevAvailType{};
}

void TCamRemote::SetRAWDevelopmentParameters(const RAWObjectDevType& /*RAWDevPara*/) {}

RAWObjectDevType TCamRemote::GetRAWDevelopmentParameters() { return RAWObjectDevType{}; }

void TCamRemote::DevelopRAWPicture(const QString& /*OutFileName*/, FileFormatType /*FileFormat*/,
                                   BitsPerPixelType /*BitsPerPixel*/,
                                   const QString& /*ICCProfileFileName*/, int /*JPEGQuality*/) {}

void TCamRemote::CloseRAWObject() {}

}  // namespace vx
