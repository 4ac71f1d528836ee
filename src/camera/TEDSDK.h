#pragma once

// TEDSDK: the session with one EOS camera through the SDK binding. Each camera
// component owns one; every operation runs on the caller's thread, blocks
// until the SDK returns and reports a failed SDK call through EDSDKCheck.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "camera/CameraTypes.h"
#include "camera/CameraValues.h"
#include "camera/EDSDK.h"
#include "camera/RemoteParams.h"
#include "camera/SdkRef.h"

namespace vx {

// The notification handlers a component registers with the camera, with the
// context the SDK hands back to them.
struct SessionHandlers {
  EdsObjectEventHandler object = nullptr;
  EdsPropertyEventHandler property = nullptr;
  EdsStateEventHandler state = nullptr;
  EdsProgressCallback progress = nullptr;
  void* context = nullptr;
};

// Process-wide list of camera references, position = camera number; shared by
// all components, filled by EnumerateCameras. A camera a component connected
// to stays held until the SDK ends: an enumeration keeps the old references
// aside and the end of the SDK releases them with the current ones.
std::vector<SdkRef>& eosDeviceList();

class TEDSDK {
 public:
  TEDSDK();
  ~TEDSDK();
  TEDSDK(const TEDSDK&) = delete;
  TEDSDK& operator=(const TEDSDK&) = delete;

  // Properties.
  void SetInstanceNumber(quint32 number) { mInstanceNumber = number; }
  quint32 InstanceNumber() const { return mInstanceNumber; }
  FileTransferType TypeOfFileTransfer() const { return mTypeOfFileTransfer.load(); }
  EdsBaseRef CameraDevice() const { return mCameraDevice; }
  bool SupportViewfinder() const { return mSupportViewfinder; }
  void SetHandlers(const SessionHandlers& handlers) { mHandlers = handlers; }
  // Called with each probe progress percentage.
  void SetProbeProgress(std::function<void(int)> report) { mProbeProgress = std::move(report); }

  // SDK start and end.
  void InitCommunications();
  void FinilizeCommunications();

  // Session.
  void EnumerateCameras(QStringList& CameraList);
  ConnectInfoType Connect(void* EventCallback, int ConnectToCamera, int InstanceNumber);
  void Disconnect();
  void SetTimeInCamera(const QDateTime& TimeToSet);
  QString GetBodyID();
  QString GetFirmwareVersion();
  void SetOwnerName(const QString& NameOfOwner);
  void FormatCameraCard();
  void ExtendShutdownTimer();

  // Remote capture and downloads.
  bool RemoteSupported() const { return true; }
  RemoteFuncType RemoteStart(ReleaseModeType ReleaseMode, ReleaseDataKindType ReleaseDataKind,
                             bool ProbeRemoteParameters, const QString& CacheRemoteParamDir);
  void RemoteEnd() {}
  int RemoteGetNumberOfAvailableShots();
  void RemoteTakePicture();
  void RemotePressShutter(RemoteShutterButtonType ShutterButton);
  // The downloads raise when the file did not arrive whole. A file that did is
  // kept: what failed after it (releasing the stream or the item, completing
  // the transfer) is returned as a message instead (empty: nothing failed).
  QString RemoteGetPicture(const QString& FileName, PictureTypeType PictureType);
  // Takes the oldest picture off the list without downloading it: its transfer
  // is completed and it is released, so the next download takes the next one.
  // Nothing happens when none waits; raises the first failed step.
  void RemoteDiscardPicture();
  QString RemoteGetMovie(const QString& FileName, bool DeleteFromCameraAfterTransfer);
  QString RemoteGetCFPicture(const QString& FileName, bool DeleteFromCameraAfterTransfer);
  void AddPictureToDownload(EdsBaseRef item);
  void AddMovieToDownload(EdsBaseRef item);
  void AddCFPictureToDownload(EdsBaseRef item);
  int PicturesToDownload() const;
  int MoviesToDownload() const;
  int CFPicturesToDownload() const;
  void RemoteStartMovieRecording();
  void RemoteEndMovieRecording();
  RemoteZoomCapabilityType RemoteGetZoomPos();
  void RemoteSetZoomPos(int ZoomPos);
  void RemoteAFLock(bool AFLock);

  // Live view.
  void RemoteStartViewfinder();
  void RemoteStopViewfinder();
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

  // Settings.
  RemoteReleaseParametersType RemoteGetRemoteParams();
  void RemoteSetRemoteParams(const RemoteReleaseParametersType& RemoteParam);

  // Card browsing and RAW development.
  ImageListType OpenCameraCollection(const QString& TempDir, bool GetThumbnails);
  void CloseCameraCollection(ImageListType& ImageListToClear);
  void GetPicture(int NrInList, const QString& FileName);
  void DeletePicture(ImageListType& ImageList, int NrInList);
  RAWObjectDevAvailType OpenRAWObject(const QString& FileName);
  RAWObjectDevType GetRAWDevelopmentParameters();
  void SetRAWDevelopmentParameters(const RAWObjectDevType& RAWDevPara);
  void DevelopRAWPicture(const QString& OutFileName, FileFormatType FileFormat,
                         BitsPerPixelType BitsPerPixel, const QString& ICCProfileFileName,
                         int JPEGQuality);
  void CloseRAWObject();

 private:
  enum class DownloadList { Pictures, Movies, CFPictures };
  static QString nothingToDownload(DownloadList list);
  QString download(DownloadList list, const QString& FileName, bool deleteAfter);
  // Downloads item into a new file of that name and releases the file's
  // stream; arrived tells whether the file reached the item's size, also when
  // the release failed after that.
  void downloadToFile(EdsBaseRef item, const QByteArray& name, const QString& FileName,
                      FileTransferType kind, bool& arrived);
  // Takes item, which is on the list, off it; the caller owns it then.
  SdkRef take(std::deque<SdkRef>& items, EdsBaseRef item);
  std::deque<SdkRef>& listOf(DownloadList list);
  // Returns the size of the item, which the file holds once it arrived whole.
  EdsUInt64 transfer(EdsBaseRef item, EdsBaseRef stream, FileTransferType kind);
  static QByteArray sdkFileName(const QString& FileName);
  void walk(EdsBaseRef item, ImageListType& list, bool thumbnails);
  bool newerProtocol();
  void probe(RemoteFuncType& result, const QString& cacheDir);
  void probeQualityOlder(RemoteReleaseAvailParametersType& avail, int& step);
  void settleProbe(RemoteReleaseAvailParametersType& avail, RemoteReleaseParametersType& saved);
  void reportProbe(int step);
  template <size_t N, typename Decode>
  void markListed(EdsUInt32 propertyID, std::array<bool, N>& flags, Decode decode);
  bool tryCode(EdsUInt32 propertyID, std::optional<quint32> code);
  void readPictureStyle(PictureStyleType& style);

  quint32 mInstanceNumber = 0;
  ConnectInfoType mCameraInfo;
  // Borrowed from the device list, which holds it until the SDK ends. Set by
  // Connect on the main thread, read by the shutdown-timer extension on the
  // SDK's thread.
  std::atomic<EdsBaseRef> mCameraDevice{nullptr};
  SdkRef mVolumeRef;
  mutable std::mutex mListLock;  // the three download lists fill on the SDK's thread
  std::deque<SdkRef> mPicList;
  std::deque<SdkRef> mMovieList;
  std::deque<SdkRef> mPicCFList;
  std::vector<SdkRef> mPicOnCamList;
  std::atomic<FileTransferType> mTypeOfFileTransfer{FileTransferNotUsed};  // read by progress
  // The image is declared after its stream, so it goes first.
  SdkRef mRAWFileStream;
  SdkRef mRAWFileImageRef;
  bool mSupportViewfinder = false;
  SessionHandlers mHandlers;
  std::function<void(int)> mProbeProgress;
};

}  // namespace vx
