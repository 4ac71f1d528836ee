// Remote mode of the session: save target, shutter, downloads of the pictures
// and files the camera offers, movie recording.

#include <QFileInfo>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "camera/EdsCodes.h"
#include "camera/SdkHelpers.h"
#include "camera/SdkRef.h"
#include "camera/TEDSDK.h"
#include "platform/Clock.h"

namespace vx {

namespace {

// A mode outside the three cases leaves the switch and is treated like saving to the computer, so
// the property is written with a known code for any input.
EdsUInt32 saveToCode(ReleaseModeType mode) {
  switch (mode) {
    case ReleaseModeOnlyToPC:
      return kEdsSaveToHost;
    case ReleaseModeBothPCAndCamera:
      return kEdsSaveToBoth;
    case ReleaseModeOnlyToCamera:
      return kEdsSaveToCamera;
  }
  return kEdsSaveToHost;
}

// Sends, retries `retries` times with a pause after each failure, and finally
// sends once more through EDSDKCheck so that a last failure raises.
template <typename Send>
void sendWithRetries(Send&& send, int retries, int pauseMs, const QString& name) {
  // The first send has no pause before it, so a camera that is ready costs no waiting.
  if (send() == EDS_ERR_OK) return;
  for (int i = 0; i < retries; ++i) {
    clock().sleepMs(pauseMs);
    if (send() == EDS_ERR_OK) return;
  }
  // This last send follows the loop's final failure without a pause. In all there can be retries +
  // 2 sends: with 25 retries that is 1 + 25 + 1 = 27 sends and 25 pauses.
  EDSDKCheck(send(), name);
}

// The message of the first result that failed; empty when all worked.
QString firstFailure(std::initializer_list<std::pair<EdsError, QString>> results) {
  // The order of the pairs decides which failure is named when several calls failed, so callers
  // list them in the order the calls ran.
  for (const auto& [result, name] : results) {
    if (result != EDS_ERR_OK) return EdsErrorMessage(result, name);
  }
  return {};
}

// Completes the transfer of an item taken off a download list, deletes it
// from the card when asked and releases it. Every call runs; the message of
// the first that failed is returned.
QString finishItem(SdkRef& item, bool deleteFromCard) {
  const EdsError completed = eds().EdsDownloadComplete(item.get());
  // Without a deletion the result counts as EDS_ERR_OK, so firstFailure passes over it.
  const EdsError deleted = deleteFromCard ? eds().EdsDeleteDirectoryItem(item.get()) : EDS_ERR_OK;
  // The release comes last because both calls above still need the reference.
  const EdsError released = item.releaseNow();
  return firstFailure({{completed, QStringLiteral("EdsDownloadComplete")},
                       {deleted, QStringLiteral("EdsDeleteDirectoryItem")},
                       {released, QStringLiteral("EdsRelease")}});
}

}  // namespace

// Reads the device record anew at each call; a subType of 0 counts as the older protocol.
bool TEDSDK::newerProtocol() { return deviceInfo(mCameraDevice).subType != 0; }

// Sets the save target, finds out what the camera can do and unlocks its controls, in that order.
// A refused save target or capacity raises before mSupportViewfinder changes, so the member keeps
// its former value then.
RemoteFuncType TEDSDK::RemoteStart(ReleaseModeType ReleaseMode,
                                   ReleaseDataKindType /*ReleaseDataKind*/,
                                   bool ProbeRemoteParameters, const QString& CacheRemoteParamDir) {
  RemoteFuncType result{};
  EDSDKCheck(writeProperty(mCameraDevice, kEdsPropSaveTo, saveToCode(ReleaseMode)),
             QStringLiteral("EdsSetPropertyData, kEdsPropID_SaveTo"));
  result.DoSupportShootingPara = true;
  if (newerProtocol()) {
    EdsUInt32 output = 0;
    // The value read is not used. That the property can be read at all is the sign that the camera
    // has a live view, and a failure here just leaves the support flag false.
    if (readProperty(mCameraDevice, kEdsPropEvfOutputDevice, output) == EDS_ERR_OK) {
      result.DoSupportViewfinder = true;
    }
    // A fixed, very large capacity is reported instead of the disc's real free space. The camera
    // goes by the reported figure when it decides whether it can shoot to the computer.
    const EdsCapacity capacity{0x7FFFFFFF, 0x1000, 1};
    EDSDKCheck(eds().EdsSetCapacity(mCameraDevice, capacity), QStringLiteral("EdsSetCapacity"));
  }
  mSupportViewfinder = result.DoSupportViewfinder;
  eds().EdsSendStatusCommand(mCameraDevice, kEdsStatusCommandUIUnLock, 0);  // result ignored
  // The probe fills the same record, but after mSupportViewfinder was copied from it; a change the
  // probe made to that flag would reach the caller and not the member.
  if (ProbeRemoteParameters) probe(result, CacheRemoteParamDir);
  return result;
}

int TEDSDK::RemoteGetNumberOfAvailableShots() {
  EdsUInt32 shots = 0;
  EDSDKCheck(readProperty(mCameraDevice, kEdsPropAvailableShots, shots),
             QStringLiteral("EdsGetPropertyData, kEdsPropID_AvailableShots"));
  return static_cast<int>(shots);
}

// Sent once, without the retries that the shutter button and movie commands get: a busy camera
// raises at once.
void TEDSDK::RemoteTakePicture() {
  EDSDKCheck(eds().EdsSendCommand(mCameraDevice, kEdsCommandTakePicture, 0),
             QStringLiteral("EdsSendCommand"));
}

// Blocks the calling thread while the camera refuses: up to 27 sends with 25 pauses of 200 ms,
// about 5 seconds plus the time of the sends themselves.
void TEDSDK::RemotePressShutter(RemoteShutterButtonType ShutterButton) {
  const EdsInt32 code = static_cast<EdsInt32>(EncodeShutterButton(ShutterButton));
  sendWithRetries(
      [&] { return eds().EdsSendCommand(mCameraDevice, kEdsCommandPressShutter, code); }, 25, 200,
      QStringLiteral("EdsSendCommand"));
}

// New entries go to the back, while downloads and discards start from the front, so pictures leave
// in the order they were announced. The entry holds the reference as an SdkRef, which finishItem
// releases in the end.
void TEDSDK::AddPictureToDownload(EdsBaseRef item) {
  std::lock_guard lock(mListLock);
  mPicList.emplace_back(item);
}

void TEDSDK::AddMovieToDownload(EdsBaseRef item) {
  std::lock_guard lock(mListLock);
  mMovieList.emplace_back(item);
}

void TEDSDK::AddCFPictureToDownload(EdsBaseRef item) {
  std::lock_guard lock(mListLock);
  mPicCFList.emplace_back(item);
}

// The count is a snapshot: the lock is gone when the caller sees it, and an entry may have come or
// left since.
int TEDSDK::PicturesToDownload() const {
  std::lock_guard lock(mListLock);
  return static_cast<int>(mPicList.size());
}

int TEDSDK::MoviesToDownload() const {
  std::lock_guard lock(mListLock);
  return static_cast<int>(mMovieList.size());
}

int TEDSDK::CFPicturesToDownload() const {
  std::lock_guard lock(mListLock);
  return static_cast<int>(mPicCFList.size());
}

// A full picture takes the common download path and leaves the list. Other picture types fetch
// just the thumbnail of the oldest entry, and an empty result means that nothing failed.
QString TEDSDK::RemoteGetPicture(const QString& FileName, PictureTypeType PictureType) {
  if (PictureType == PictureTypeFull) return download(DownloadList::Pictures, FileName, false);
  EdsBaseRef item = nullptr;
  {
    // The lock covers the lookup alone. Holding it through the SDK transfer would block the Add
    // methods, and with them the camera's notifications, until the file was written.
    std::lock_guard lock(mListLock);
    if (!mPicList.empty()) item = mPicList.front().get();
  }
  if (!item) throw ECamException(QStringLiteral("There are no pictures to download"));
  // The name is checked before the stream exists, so a name that is too long raises without
  // creating or emptying a file.
  SdkRef stream = createFileStream(sdkFileName(FileName), kEdsFileCreateAlways, kEdsAccessWrite);
  // The item stays in the list, so the full picture can follow.
  try {
    EDSDKCheck(eds().EdsDownloadThumbnail(item, stream.get()),
               QStringLiteral("EdsDownloadThumbnail"));
  } catch (...) {
    mTypeOfFileTransfer = FileTransferNotUsed;
    throw;
  }
  mTypeOfFileTransfer = FileTransferNotUsed;
  stream.releaseChecked(QStringLiteral("EdsRelease"));
  return {};
}

// Drops the oldest picture without fetching it. An empty list is not an error, and the copy on the
// card is left alone.
void TEDSDK::RemoteDiscardPicture() {
  SdkRef owned;
  {
    std::lock_guard lock(mListLock);
    if (mPicList.empty()) return;
    // The entry leaves the list before the SDK is called, so a failure in finishItem raises but
    // the same picture does not come up again.
    owned = std::move(mPicList.front());
    mPicList.pop_front();
  }
  const QString failure = finishItem(owned, false);
  if (!failure.isEmpty()) throw ECamException(failure);
}

QString TEDSDK::RemoteGetMovie(const QString& FileName, bool DeleteFromCameraAfterTransfer) {
  return download(DownloadList::Movies, FileName, DeleteFromCameraAfterTransfer);
}

QString TEDSDK::RemoteGetCFPicture(const QString& FileName, bool DeleteFromCameraAfterTransfer) {
  return download(DownloadList::CFPictures, FileName, DeleteFromCameraAfterTransfer);
}

// The file name as the SDK takes it: at most 255 bytes (a 256-byte buffer).
QByteArray TEDSDK::sdkFileName(const QString& FileName) {
  const QString tooLong = QStringLiteral("Filename ") + FileName + QStringLiteral(" too long");
  // A cheap check on the character count before encoding: 254 characters go on, 255 are refused.
  if (FileName.size() > 254) throw ECamException(tooLong);
  QByteArray name = encodeForSdk(FileName, QStringLiteral("Filename ") + FileName);
  // Encoding can need more than one byte for a character: 252 characters of one byte and two of
  // two bytes make 254 characters but 256 bytes, which is refused here.
  if (name.size() > 255) throw ECamException(tooLong);
  return name;
}

QString TEDSDK::nothingToDownload(DownloadList list) {
  switch (list) {
    case DownloadList::Pictures:
      return QStringLiteral("There are no pictures to download");
    case DownloadList::Movies:
      return QStringLiteral("There are no movies to download");
    case DownloadList::CFPictures:
      break;
  }
  return QStringLiteral("There are no pictures on CF card to download");
}

// Full download of the oldest entry of a list into FileName. Whatever happens
// once the item was taken, the transfer is completed, the item released and
// removed, so the list stays in step with the camera's notifications.
QString TEDSDK::download(DownloadList list, const QString& FileName, bool deleteAfter) {
  std::deque<SdkRef>& items = listOf(list);
  EdsBaseRef item = nullptr;
  {
    std::lock_guard lock(mListLock);
    if (!items.empty()) item = items.front().get();
  }
  // An empty list and a name that is too long both raise before the transfer starts, with the list
  // unchanged.
  if (!item) throw ECamException(nothingToDownload(list));
  const QByteArray name = sdkFileName(FileName);
  const FileTransferType kind =
      list == DownloadList::Pictures ? FileTransferFromCameraMemory : FileTransferFromCameraCard;
  // Set by reference inside downloadToFile, so its value is still known when that call raises.
  bool arrived = false;
  try {
    downloadToFile(item, name, FileName, kind, arrived);
  } catch (...) {
    SdkRef owned = take(items, item);
    // The message of finishItem is dropped on purpose: the exception being handled is the cause
    // the caller should hear of.
    finishItem(owned, false);
    // The picture may already be gone from the camera: a whole file is never
    // thrown away for a failure after it arrived.
    if (arrived) return exceptionMessage(std::current_exception());
    throw;
  }
  // Only a file that reached the computer is removed from the card.
  SdkRef owned = take(items, item);
  const QString failure = finishItem(owned, deleteAfter);
  if (arrived || failure.isEmpty()) return failure;
  throw ECamException(failure);
}

// Hands out the list itself without locking; callers must hold mListLock while they touch its
// entries.
std::deque<SdkRef>& TEDSDK::listOf(DownloadList list) {
  switch (list) {
    case DownloadList::Pictures:
      return mPicList;
    case DownloadList::Movies:
      return mMovieList;
    case DownloadList::CFPictures:
      break;
  }
  return mPicCFList;
}

// Looks the entry up by its reference instead of popping the front, because the list was unlocked
// during the transfer and may have changed. An entry that is gone gives an empty SdkRef.
SdkRef TEDSDK::take(std::deque<SdkRef>& items, EdsBaseRef item) {
  std::lock_guard lock(mListLock);
  const auto found = std::find_if(items.begin(), items.end(),
                                  [item](const SdkRef& held) { return held.get() == item; });
  if (found == items.end()) return SdkRef();
  // Ownership moves out before the erase, so that removing the entry does not release the
  // reference still needed by finishItem.
  SdkRef owned = std::move(*found);
  items.erase(found);
  return owned;
}

// Takes the same path twice: name is the encoded form for the SDK, FileName the one Qt uses to
// measure the result.
void TEDSDK::downloadToFile(EdsBaseRef item, const QByteArray& name, const QString& FileName,
                            FileTransferType kind, bool& arrived) {
  SdkRef stream = createFileStream(name, kEdsFileCreateAlways, kEdsAccessWrite);
  try {
    const EdsUInt64 size = transfer(item, stream.get(), kind);
    // Compares the size on disc with the size the camera announced: 5,000,000 announced and
    // 4,990,000 on disc leaves arrived false. It is set before the stream is released, so an error
    // in that release no longer counts as a lost file.
    arrived = QFileInfo(FileName).size() == static_cast<qint64>(size);
  } catch (...) {
    // Reset on failure as well as on success, so the kind of transfer does not outlast the
    // transfer.
    mTypeOfFileTransfer = FileTransferNotUsed;
    throw;
  }
  mTypeOfFileTransfer = FileTransferNotUsed;
  stream.releaseChecked(QStringLiteral("EdsRelease"));
}

EdsUInt64 TEDSDK::transfer(EdsBaseRef item, EdsBaseRef stream, FileTransferType kind) {
  EdsDirectoryItemInfo info{};
  EDSDKCheck(eds().EdsGetDirectoryItemInfo(item, &info), QStringLiteral("EdsGetDirectoryItemInfo"));
  // The progress callback belongs to the stream and must be in place before EdsDownload, which
  // does the whole transfer within the call.
  EDSDKCheck(eds().EdsSetProgressCallback(stream, mHandlers.progress, kEdsProgressPeriodically,
                                          mHandlers.context),
             QStringLiteral("EdsSetProgressCallback"));
  // Set after the two calls that can fail early, right before the bytes start to flow;
  // downloadToFile resets it.
  mTypeOfFileTransfer = kind;
  EDSDKCheck(eds().EdsDownload(item, info.size, stream), QStringLiteral("EdsDownload"));
  return info.size;
}

// Up to 7 sends (1 + 5 + 1) with 5 pauses of a second, so a refusing camera holds the caller for
// about 5 seconds before the exception. Ending a recording works the same way.
void TEDSDK::RemoteStartMovieRecording() {
  sendWithRetries([&] { return writeProperty(mCameraDevice, kEdsPropRecord, 4); }, 5, 1000,
                  QStringLiteral("EdsSetPropertyData, kEdsPropID_Record - start"));
}

void TEDSDK::RemoteEndMovieRecording() {
  sendWithRetries([&] { return writeProperty(mCameraDevice, kEdsPropRecord, 0); }, 5, 1000,
                  QStringLiteral("EdsSetPropertyData, kEdsPropID_Record - end"));
}

// The zoom and AF lock calls raise whatever the state of the session, so callers must be ready for
// an ECamException.
RemoteZoomCapabilityType TEDSDK::RemoteGetZoomPos() {
  throw ECamException(QStringLiteral("RemoteGetZoomPos is not supported for your EOS camera."));
}

void TEDSDK::RemoteSetZoomPos(int /*ZoomPos*/) {
  throw ECamException(QStringLiteral("RemoteSetZoomPos is not supported for your EOS camera."));
}

void TEDSDK::RemoteAFLock(bool /*AFLock*/) {
  throw ECamException(QStringLiteral("RemoteAFLock is not supported for your EOS camera."));
}

}  // namespace vx
