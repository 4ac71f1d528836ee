// The 54 exports of the stand-in camera library, as its tests and tools call them.
#pragma once

#include "EdsSimTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Can fail because of the scenario; Sim keeps that reason in scenarioRefusal. Initialising and
// terminating both change Sim::generation.
EdsError EdsInitializeSDK(void);
EdsError EdsTerminateSDK(void);
EdsError EdsRetain(EdsBaseRef ref);  /* 0 on success (not a count) */
EdsError EdsRelease(EdsBaseRef ref); /* 0 on success (not a count) */
EdsError EdsGetChildCount(EdsBaseRef ref, int32_t* outCount);
EdsError EdsGetChildAtIndex(EdsBaseRef ref, int32_t index, EdsBaseRef* outChild);
EdsError EdsGetParent(EdsBaseRef ref, EdsBaseRef* outParent);
// Tells which kType value and how many bytes to expect. EdsGetPropertyData takes an untyped
// pointer, so the caller needs both to choose its buffer.
EdsError EdsGetPropertySize(EdsBaseRef ref, uint32_t propertyId, int32_t param,
                            uint32_t* outDataType, uint32_t* outSize);
EdsError EdsGetPropertyData(EdsBaseRef ref, uint32_t propertyId, int32_t param, uint32_t size,
                            void* outData);
EdsError EdsSetPropertyData(EdsBaseRef ref, uint32_t propertyId, int32_t param, uint32_t size,
                            const void* data);
EdsError EdsGetPropertyDesc(EdsBaseRef ref, uint32_t propertyId, EdsPropertyDesc* outDesc);
EdsError EdsGetCameraList(EdsBaseRef* outCameraList);
EdsError EdsGetDeviceInfo(EdsBaseRef camera, EdsDeviceInfo* outInfo);
EdsError EdsOpenSession(EdsBaseRef camera);
EdsError EdsCloseSession(EdsBaseRef camera);
// Commands and status commands are numbered separately: 0 takes a picture here but locks the UI in
// EdsSendStatusCommand.
EdsError EdsSendCommand(EdsBaseRef camera, uint32_t command, int32_t param);
EdsError EdsSendStatusCommand(EdsBaseRef camera, uint32_t statusCommand, int32_t param);
// The 12 bytes of the struct travel in the call itself, so changing its fields breaks compiled
// callers.
EdsError EdsSetCapacity(EdsBaseRef camera, EdsCapacity capacity); /* by value */
EdsError EdsGetVolumeInfo(EdsBaseRef volume, EdsVolumeInfo* outInfo);
EdsError EdsFormatVolume(EdsBaseRef volume);
EdsError EdsGetDirectoryItemInfo(EdsBaseRef item, EdsDirectoryItemInfo* outInfo);
EdsError EdsDeleteDirectoryItem(EdsBaseRef item);
EdsError EdsDownload(EdsBaseRef item, uint32_t readSize, EdsBaseRef destStream);
EdsError EdsDownloadCancel(EdsBaseRef item);
EdsError EdsDownloadComplete(EdsBaseRef item);
EdsError EdsDownloadThumbnail(EdsBaseRef item, EdsBaseRef destStream);
EdsError EdsGetAttribute(EdsBaseRef item, uint32_t* outAttribute);
EdsError EdsSetAttribute(EdsBaseRef item, uint32_t attribute);
// FileStream::open shows how the kFile and kAccess values combine. For example, kFileCreateNew
// with kAccessRead gives kErrInvalidParameter.
EdsError EdsCreateFileStream(const char* fileName, uint32_t disposition, uint32_t access,
                             EdsBaseRef* outStream);
// MemoryStream treats such a size as a reserve, not a length: the stream starts empty and grows
// with writes.
EdsError EdsCreateMemoryStream(uint64_t bufferSize, EdsBaseRef* outStream);
// Use u"" literals: wchar_t is 32 bits wide on Linux, so L"" does not match.
EdsError EdsCreateFileStreamEx(const char16_t* fileName, uint32_t disposition, uint32_t access,
                               EdsBaseRef* outStream); /* UTF-16 name */
// MemoryStream keeps the pointer without copying, so the buffer must outlive the stream.
EdsError EdsCreateMemoryStreamFromPointer(void* buffer, uint64_t bufferSize, EdsBaseRef* outStream);
// Only memory streams have an address; file and callback streams give kErrNotSupported. Ask again
// after writes, which may move the bytes.
EdsError EdsGetPointer(EdsBaseRef stream, void** outPointer);
// Memory and file streams return success at the end too, so compare outReadBytes with readSize.
EdsError EdsRead(EdsBaseRef stream, uint64_t readSize, void* buffer, uint64_t* outReadBytes);
EdsError EdsWrite(EdsBaseRef stream, uint64_t writeSize, const void* buffer,
                  uint64_t* outWrittenBytes);
EdsError EdsSeek(EdsBaseRef stream, int64_t offset, uint32_t origin);
EdsError EdsGetPosition(EdsBaseRef stream, uint64_t* outPosition);
EdsError EdsGetLength(EdsBaseRef stream, uint64_t* outLength);
EdsError EdsCopyData(EdsBaseRef inStream, uint64_t writeSize, EdsBaseRef outStream);
EdsError EdsSetProgressCallback(EdsBaseRef ref, EdsProgressCallback callback, uint32_t option,
                                void* context);
EdsError EdsCreateImageRef(EdsBaseRef stream, EdsBaseRef* outImage);
EdsError EdsGetImageInfo(EdsBaseRef image, uint32_t imageSource, EdsImageInfo* outInfo);
// The rectangle (16 bytes) and the size (8 bytes) are passed by value.
EdsError EdsGetImage(EdsBaseRef image, uint32_t imageSource, uint32_t imageType, EdsRect srcRect,
                     EdsSize dstSize, EdsBaseRef destStream);
EdsError EdsSaveImage(EdsBaseRef image, uint32_t imageType, EdsSaveImageSetting settings,
                      EdsBaseRef destStream); /* by value */
EdsError EdsCacheImage(EdsBaseRef image, int32_t useCache);
EdsError EdsReflectImageProperty(EdsBaseRef image);
EdsError EdsCreateEvfImageRef(EdsBaseRef stream, EdsBaseRef* outEvfImage);
// The image reference must exist first, made by EdsCreateEvfImageRef over the stream that receives
// the frame.
EdsError EdsDownloadEvfImage(EdsBaseRef camera, EdsBaseRef evfImage);
// Takes no camera, and Sim has room for one handler with its context.
EdsError EdsSetCameraAddedHandler(EdsCameraAddedHandler handler, void* context);
// The handler learns the event but not which property changed.
EdsError EdsSetPropertyEventHandler(EdsBaseRef camera, uint32_t event,
                                    EdsPropertyEventHandler handler, void* context);
EdsError EdsSetObjectEventHandler(EdsBaseRef camera, uint32_t event, EdsObjectEventHandler handler,
                                  void* context);
EdsError EdsSetCameraStateEventHandler(EdsBaseRef camera, uint32_t event,
                                       EdsStateEventHandler handler, void* context);
// UserStream copies the callback struct, so that may go away afterwards; whatever context points
// to must live as long as the stream.
EdsError EdsCreateStream(EdsIStream* userStream, EdsBaseRef* outStream); /* _EdsCreateStream@8 */
EdsError EdsGetEvent(void);

#ifdef __cplusplus
}  // extern "C"
#endif
