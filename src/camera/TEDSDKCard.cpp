// Card browsing and RAW development of the session.

#include <algorithm>

#include "camera/EdsCodes.h"
#include "camera/SdkHelpers.h"
#include "camera/SdkRef.h"
#include "camera/TEDSDK.h"

namespace vx {

namespace {

EdsDirectoryItemInfo itemInfo(EdsBaseRef item) {
  EdsDirectoryItemInfo info{};
  EDSDKCheck(eds().EdsGetDirectoryItemInfo(item, &info), QStringLiteral("EdsGetDirectoryItemInfo"));
  return info;
}

EdsInt32 childCount(EdsBaseRef ref) {
  EdsInt32 count = 0;
  EDSDKCheck(eds().EdsGetChildCount(ref, &count), QStringLiteral("EdsGetChildCount"));
  return count;
}

// The caller owns the returned reference. Folders are handed to walkThenRelease, while files stay
// in mPicOnCamList until CloseCameraCollection releases them.
EdsBaseRef childAt(EdsBaseRef ref, EdsInt32 index) {
  EdsBaseRef child = nullptr;
  EDSDKCheck(eds().EdsGetChildAtIndex(ref, index, &child), QStringLiteral("EdsGetChildAtIndex"));
  return child;
}

// The extension from the last dot, as written.
QString extensionOf(const QString& name) {
  // "IMG_0001.JPG" gives ".JPG" and a name without a dot gives an empty string. The case is kept,
  // so ".jpg" and ".JPG" stay different for the comparison in walk.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot);
}

// The thumbnail's JPEG bytes: read one byte at a time until a read delivers
// nothing, and never more than the stream's length.
QByteArray thumbnailOf(EdsBaseRef item, EdsBaseRef stream) {
  EDSDKCheck(eds().EdsDownloadThumbnail(item, stream), QStringLiteral("EdsDownloadThumbnail"));
  // Reading starts at the stream's current position, so it goes back to byte 0 after the download
  // has written to it.
  EDSDKCheck(eds().EdsSeek(stream, 0, kEdsSeekBegin), QStringLiteral("EdsSeek"));
  EdsUInt64 length = 0;
  EDSDKCheck(eds().EdsGetLength(stream, &length), QStringLiteral("EdsGetLength"));
  QByteArray bytes;
  // The bound leaves room for one read past the data: with a length of 3 there are at most four
  // reads, and the fourth is the one that can find the end.
  for (EdsUInt64 reads = 0; reads <= length; ++reads) {
    char byte = 0;
    EdsUInt64 got = 0;
    EDSDKCheck(eds().EdsRead(stream, 1, &byte, &got), QStringLiteral("EdsRead"));
    if (got == 0) break;
    bytes.append(byte);
  }
  return bytes;
}

// Walks one child of a folder or of the card; afterwards the child's
// information is read again and a folder is released, also when walking it
// failed (then the walk's own failure is the one reported).
template <typename Walk>
void walkThenRelease(EdsBaseRef child, Walk&& walk) {
  const auto releaseFolder = [&] {
    if (itemInfo(child).isFolder) SdkRef(child).releaseChecked(QStringLiteral("EdsRelease"));
  };
  try {
    walk();
  } catch (...) {
    try {
      releaseFolder();
    } catch (...) {
      logCaughtException(QStringLiteral("OpenCameraCollection, releasing a folder"));
    }
    throw;
  }
  releaseFolder();
}

// The SDK's target type of a developed picture. The format is checked before
// the output file is created, so a bad argument never empties an existing file.
EdsUInt32 developTarget(FileFormatType FileFormat, BitsPerPixelType BitsPerPixel) {
  switch (FileFormat) {
    case FileFormatTIFF:
      // The bit depth matters for TIFF alone: 48 bits selects 8, and every other depth selects 7.
      return BitsPerPixel == BitsPerPixel48Bits ? 8 : 7;
    case FileFormatJPEG:
      return 1;
    case FileFormatThumbnail:
      throw ECamException(QStringLiteral("Thumbnail in RAW development not implemented"));
    case FileFormatJPEGInRaw:
      throw ECamException(QStringLiteral("JPEG in RAW development not implemented"));
  }
  // Reached when the value matches none of the cases; it then develops with the same target type
  // as JPEG.
  return 1;
}

// The ICC profile's file name as the SDK takes it; empty for no profile.
QByteArray profileNameForSdk(const QString& ICCProfileFileName) {
  return encodeForSdk(ICCProfileFileName,
                      QStringLiteral("ICC profile filename ") + ICCProfileFileName);
}

// The stream of an existing ICC profile; an empty handle for no profile.
SdkRef openProfile(const QByteArray& profileName) {
  if (profileName.isEmpty()) return SdkRef();
  return createFileStream(profileName, kEdsFileOpenExisting, kEdsAccessRead);
}

// The last argument is an index, not a count: with three pictures the message says 2, with none it
// says -1.
QString positionMessage(const char* what, int nr, int last) {
  return QStringLiteral("Requested %1 of picture %2 but max is only %3")
      .arg(QLatin1String(what))
      .arg(nr)
      .arg(last);
}

}  // namespace

ImageListType TEDSDK::OpenCameraCollection(const QString& /*TempDir*/, bool GetThumbnails) {
  if (childCount(mCameraDevice) == 0) {
    throw ECamException(QStringLiteral("OpenCameraCollection : No volumes found"));
  }
  EDSDKCheck(eds().EdsGetChildAtIndex(mCameraDevice, 0, mVolumeRef.out()),
             QStringLiteral("EdsGetChildAtIndex"));
  ImageListType list;
  const EdsInt32 children = childCount(mVolumeRef.get());
  // The card's folders are released like the folders below them: they are
  // this operation's own references.
  for (EdsInt32 i = 0; i < children; ++i) {
    EdsBaseRef child = childAt(mVolumeRef.get(), i);
    walkThenRelease(child, [&] { walk(child, list, GetThumbnails); });
  }
  return list;
}

void TEDSDK::walk(EdsBaseRef item, ImageListType& list, bool thumbnails) {
  if (itemInfo(item).isFolder) {
    const EdsInt32 children = childCount(item);
    for (EdsInt32 i = 0; i < children; ++i) {
      EdsBaseRef child = childAt(item, i);
      walkThenRelease(child, [&] { walk(child, list, thumbnails); });
    }
    return;
  }
  mPicOnCamList.emplace_back(item);
  const EdsDirectoryItemInfo info = itemInfo(item);
  list.push_back(ImageDataType{ansiText(info.fileName), false, std::nullopt});
  if (!thumbnails) return;
  SdkRef stream;
  EDSDKCheck(eds().EdsCreateMemoryStream(0, stream.out()), QStringLiteral("EdsCreateMemoryStream"));
  if (extensionOf(list.back().NameOfImage) == QLatin1String(".JPG")) {
    list.back().Thumbnail = thumbnailOf(item, stream.get());
  }
  stream.releaseChecked(QStringLiteral("EdsRelease"));
}

// Everything is released and the list cleared also when a release fails;
// the first failure is raised afterwards.
void TEDSDK::CloseCameraCollection(ImageListType& ImageListToClear) {
  const EdsError volume = mVolumeRef.releaseNow();
  const EdsError items = releaseBackToFront(mPicOnCamList);
  ImageListToClear.clear();
  EDSDKCheck(volume != EDS_ERR_OK ? volume : items, QStringLiteral("EdsRelease"));
}

void TEDSDK::GetPicture(int NrInList, const QString& FileName) {
  const QByteArray name = sdkFileName(FileName);
  const int last = static_cast<int>(mPicOnCamList.size()) - 1;
  if (NrInList > last || NrInList < 0) {
    throw ECamException(positionMessage("download", NrInList, last));
  }
  const EdsBaseRef item = mPicOnCamList[static_cast<size_t>(NrInList)].get();
  SdkRef stream = createFileStream(name, kEdsFileCreateAlways, kEdsAccessWrite);
  // The stream is released and the transfer completed whatever the transfer
  // did; their results count only after a transfer that worked.
  const auto finish = [&] {
    mTypeOfFileTransfer = FileTransferNotUsed;
    const EdsError released = stream.releaseNow();
    return std::pair{released, eds().EdsDownloadComplete(item)};
  };
  try {
    transfer(item, stream.get(), FileTransferFromCameraCard);
  } catch (...) {
    finish();
    throw;
  }
  const auto [released, completed] = finish();
  EDSDKCheck(released, QStringLiteral("EdsRelease"));
  EDSDKCheck(completed, QStringLiteral("EdsDownloadComplete"));
}

void TEDSDK::DeletePicture(ImageListType& ImageList, int NrInList) {
  const int last = static_cast<int>(mPicOnCamList.size()) - 1;
  if (NrInList > last || NrInList < 0) {
    throw ECamException(positionMessage("delete", NrInList, last));
  }
  const auto position = static_cast<size_t>(NrInList);
  EDSDKCheck(eds().EdsDeleteDirectoryItem(mPicOnCamList[position].get()),
             QStringLiteral("EdsDeleteDirectoryItem"));
  mPicOnCamList.erase(mPicOnCamList.begin() + NrInList);  // releases the item
  if (position < ImageList.size()) ImageList.erase(ImageList.begin() + NrInList);
}

// A RAW file opened before is closed first, its image before its stream.
RAWObjectDevAvailType TEDSDK::OpenRAWObject(const QString& FileName) {
  RAWObjectDevAvailType result;
  const QByteArray name = sdkFileName(FileName);
  mRAWFileImageRef.reset();
  mRAWFileStream.reset();
  EDSDKCheck(eds().EdsCreateFileStream(name.constData(), kEdsFileOpenExisting, kEdsAccessRead,
                                       mRAWFileStream.out()),
             QStringLiteral("EdsCreateFileStream"));
  EDSDKCheck(eds().EdsCreateImageRef(mRAWFileStream.get(), mRAWFileImageRef.out()),
             QStringLiteral("EdsCreateImageRef"));
  const RAWObjectDevType saved = GetRAWDevelopmentParameters();
  for (int value = 1; value <= 16; ++value) {
    const auto code = EncodeWB(static_cast<RemoteFormatWBType>(value));
    if (code && writeProperty(mRAWFileImageRef.get(), kEdsPropWhiteBalance, *code) == EDS_ERR_OK) {
      result.WhiteBalance[static_cast<size_t>(value)] = true;
    }
  }
  SetRAWDevelopmentParameters(saved);
  return result;
}

RAWObjectDevType TEDSDK::GetRAWDevelopmentParameters() {
  RAWObjectDevType result;
  EdsUInt32 code = 0;
  if (readProperty(mRAWFileImageRef.get(), kEdsPropWhiteBalance, code) == EDS_ERR_OK) {
    result.WhiteBalance = DecodeWB(code);
  }
  EdsUInt32 kelvin = 0;
  if (result.WhiteBalance == RemoteFormatWBKelvin &&
      readProperty(mRAWFileImageRef.get(), kEdsPropColorTemperature, kelvin) == EDS_ERR_OK) {
    result.WhiteBalanceKelvin = static_cast<int>(kelvin);
  }
  return result;
}

void TEDSDK::SetRAWDevelopmentParameters(const RAWObjectDevType& RAWDevPara) {
  const auto code = EncodeWB(RAWDevPara.WhiteBalance);
  if (!code) throw ECamException(QStringLiteral("Whitebalance not known"));
  EDSDKCheck(writeProperty(mRAWFileImageRef.get(), kEdsPropWhiteBalance, *code),
             QStringLiteral("EdsSetPropertyData, kEdsPropID_WhiteBalance"));
  if (RAWDevPara.WhiteBalance == RemoteFormatWBKelvin) {
    const auto kelvin = static_cast<EdsUInt32>(RAWDevPara.WhiteBalanceKelvin / 100 * 100);
    EDSDKCheck(writeProperty(mRAWFileImageRef.get(), kEdsPropColorTemperature, kelvin),
               QStringLiteral("EdsSetPropertyData, kEdsPropID_ColorTemperature"));
  }
}

void TEDSDK::DevelopRAWPicture(const QString& OutFileName, FileFormatType FileFormat,
                               BitsPerPixelType BitsPerPixel, const QString& ICCProfileFileName,
                               int JPEGQuality) {
  const QByteArray outName = sdkFileName(OutFileName);
  if (ICCProfileFileName.size() > 254) {
    throw ECamException(QStringLiteral("ICC profile filename ") + ICCProfileFileName +
                        QStringLiteral(" too long"));
  }
  const EdsUInt32 targetType = developTarget(FileFormat, BitsPerPixel);
  const QByteArray profileName = profileNameForSdk(ICCProfileFileName);
  SdkRef output = createFileStream(outName, kEdsFileCreateAlways, kEdsAccessWrite);
  SdkRef profile = openProfile(profileName);
  const EdsSaveImageSetting settings{static_cast<EdsUInt32>(JPEGQuality), profile.get(), 0};
  EDSDKCheck(eds().EdsSaveImage(mRAWFileImageRef.get(), targetType, settings, output.get()),
             QStringLiteral("EdsSaveImage"));
  profile.releaseChecked(QStringLiteral("EdsRelease"));
  output.releaseChecked(QStringLiteral("EdsRelease"));
}

// Both are released also when the image's release fails; the first failure
// is raised afterwards.
void TEDSDK::CloseRAWObject() {
  const EdsError image = mRAWFileImageRef.releaseNow();
  const EdsError stream = mRAWFileStream.releaseNow();
  EDSDKCheck(image != EDS_ERR_OK ? image : stream, QStringLiteral("EdsRelease"));
}

}  // namespace vx
