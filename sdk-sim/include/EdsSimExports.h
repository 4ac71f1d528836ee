// The 54 exports of the stand-in camera library, as its tests and tools call them.
#pragma once

#include "EdsSimTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Fails with the reason kept in Sim::scenarioRefusal when the scenario from the environment or
// file was not taken.
EdsError EDS_CALL EdsInitializeSDK(void);
// The generation changes here, so events still queued find another number and never reach the
// client.
EdsError EDS_CALL EdsTerminateSDK(void);
EdsError EDS_CALL EdsRetain(EdsBaseRef ref);  /* 0 on success (not a count) */
EdsError EDS_CALL EdsRelease(EdsBaseRef ref); /* 0 on success (not a count) */
EdsError EDS_CALL EdsGetChildCount(EdsBaseRef ref, int32_t* outCount);
EdsError EDS_CALL EdsGetChildAtIndex(EdsBaseRef ref, int32_t index, EdsBaseRef* outChild);
EdsError EDS_CALL EdsGetParent(EdsBaseRef ref, EdsBaseRef* outParent);
// Gives the type, one of the kType constants, and the byte size, so that a client can provide a
// buffer for EdsGetPropertyData.
EdsError EDS_CALL EdsGetPropertySize(EdsBaseRef ref, uint32_t propertyId, int32_t param,
                                     uint32_t* outDataType, uint32_t* outSize);
EdsError EDS_CALL EdsGetPropertyData(EdsBaseRef ref, uint32_t propertyId, int32_t param,
                                     uint32_t size, void* outData);
// With busyWhileShooting set in the scenario, writes answer 0x81 while a shot is pending.
EdsError EDS_CALL EdsSetPropertyData(EdsBaseRef ref, uint32_t propertyId, int32_t param,
                                     uint32_t size, const void* data);
EdsError EDS_CALL EdsGetPropertyDesc(EdsBaseRef ref, uint32_t propertyId, EdsPropertyDesc* outDesc);
EdsError EDS_CALL EdsGetCameraList(EdsBaseRef* outCameraList);
EdsError EDS_CALL EdsGetDeviceInfo(EdsBaseRef camera, EdsDeviceInfo* outInfo);
// Events timed from Since::Session start counting when the session opens, once per initialisation.
EdsError EDS_CALL EdsOpenSession(EdsBaseRef camera);
EdsError EDS_CALL EdsCloseSession(EdsBaseRef camera);
EdsError EDS_CALL EdsSendCommand(EdsBaseRef camera, uint32_t command, int32_t param);
// Status commands are numbered apart from commands: 0 is kStatusUiLock here but kCmdTakePicture in
// EdsSendCommand, so a mix-up of the two calls compiles and does something else.
EdsError EDS_CALL EdsSendStatusCommand(EdsBaseRef camera, uint32_t statusCommand, int32_t param);
// The structure itself is passed, not its address, so client and library must agree on its size of
// 12 bytes.
EdsError EDS_CALL EdsSetCapacity(EdsBaseRef camera, EdsCapacity capacity); /* by value */
EdsError EDS_CALL EdsGetVolumeInfo(EdsBaseRef volume, EdsVolumeInfo* outInfo);
EdsError EDS_CALL EdsFormatVolume(EdsBaseRef volume);
EdsError EDS_CALL EdsGetDirectoryItemInfo(EdsBaseRef item, EdsDirectoryItemInfo* outInfo);
EdsError EDS_CALL EdsDeleteDirectoryItem(EdsBaseRef item);
// Takes a 32-bit size, while the stream calls below take 64-bit ones. The scenario's
// downloadBytesPerSecond decides whether the transfer takes time.
EdsError EDS_CALL EdsDownload(EdsBaseRef item, uint32_t readSize, EdsBaseRef destStream);
EdsError EDS_CALL EdsDownloadCancel(EdsBaseRef item);
EdsError EDS_CALL EdsDownloadComplete(EdsBaseRef item);
EdsError EDS_CALL EdsDownloadThumbnail(EdsBaseRef item, EdsBaseRef destStream);
EdsError EDS_CALL EdsGetAttribute(EdsBaseRef item, uint32_t* outAttribute);
EdsError EDS_CALL EdsSetAttribute(EdsBaseRef item, uint32_t attribute);
// Disposition is one of the kFile constants and access one of the kAccess constants; both are
// plain uint32_t, so the compiler does not notice when they are swapped.
EdsError EDS_CALL EdsCreateFileStream(const char* fileName, uint32_t disposition, uint32_t access,
                                      EdsBaseRef* outStream);
EdsError EDS_CALL EdsCreateMemoryStream(uint64_t bufferSize, EdsBaseRef* outStream);
EdsError EDS_CALL EdsCreateFileStreamEx(const char16_t* fileName, uint32_t disposition,
                                        uint32_t access, EdsBaseRef* outStream); /* UTF-16 name */
EdsError EDS_CALL EdsCreateMemoryStreamFromPointer(void* buffer, uint64_t bufferSize,
                                                   EdsBaseRef* outStream);
EdsError EDS_CALL EdsGetPointer(EdsBaseRef stream, void** outPointer);
EdsError EDS_CALL EdsRead(EdsBaseRef stream, uint64_t readSize, void* buffer,
                          uint64_t* outReadBytes);
EdsError EDS_CALL EdsWrite(EdsBaseRef stream, uint64_t writeSize, const void* buffer,
                           uint64_t* outWrittenBytes);
// The offset is signed, so a negative one moves back from the current position or the end.
EdsError EDS_CALL EdsSeek(EdsBaseRef stream, int64_t offset, uint32_t origin);
EdsError EDS_CALL EdsGetPosition(EdsBaseRef stream, uint64_t* outPosition);
EdsError EDS_CALL EdsGetLength(EdsBaseRef stream, uint64_t* outLength);
EdsError EDS_CALL EdsCopyData(EdsBaseRef inStream, uint64_t writeSize, EdsBaseRef outStream);
// Option is one of the kProgress constants. The context comes back as the callback's second
// argument.
EdsError EDS_CALL EdsSetProgressCallback(EdsBaseRef ref, EdsProgressCallback callback,
                                         uint32_t option, void* context);
EdsError EDS_CALL EdsCreateImageRef(EdsBaseRef stream, EdsBaseRef* outImage);
EdsError EDS_CALL EdsGetImageInfo(EdsBaseRef image, uint32_t imageSource, EdsImageInfo* outInfo);
// The rectangle and the size are passed by value, between the image type and the stream; a wrong
// declaration on the client's side shifts the arguments after them.
EdsError EDS_CALL EdsGetImage(EdsBaseRef image, uint32_t imageSource, uint32_t imageType,
                              EdsRect srcRect, EdsSize dstSize, EdsBaseRef destStream);
// The image type is one of the kTarget constants. The profile travels as a handle inside the
// settings.
EdsError EDS_CALL EdsSaveImage(EdsBaseRef image, uint32_t imageType, EdsSaveImageSetting settings,
                               EdsBaseRef destStream); /* by value */
EdsError EDS_CALL EdsCacheImage(EdsBaseRef image, int32_t useCache);
EdsError EDS_CALL EdsReflectImageProperty(EdsBaseRef image);
// The image shares ownership of the stream, so the stream lives on after the client releases its
// own reference.
EdsError EDS_CALL EdsCreateEvfImageRef(EdsBaseRef stream, EdsBaseRef* outEvfImage);
EdsError EDS_CALL EdsDownloadEvfImage(EdsBaseRef camera, EdsBaseRef evfImage);
// The handler runs from a dispatcher task with the library unlocked, not inside the call that adds
// the camera.
EdsError EDS_CALL EdsSetCameraAddedHandler(EdsCameraAddedHandler handler, void* context);
// The handler and context in place when the event is delivered are used, not those from when it
// was queued.
EdsError EDS_CALL EdsSetPropertyEventHandler(EdsBaseRef camera, uint32_t event,
                                             EdsPropertyEventHandler handler, void* context);
// The handler receives a reference it owns and must release with EdsRelease. The item is null for
// events that concern no card node.
EdsError EDS_CALL EdsSetObjectEventHandler(EdsBaseRef camera, uint32_t event,
                                           EdsObjectEventHandler handler, void* context);
// An unplugged camera is reported here as kStateEventShutDown, by which time calls about it may
// already fail.
EdsError EDS_CALL EdsSetCameraStateEventHandler(EdsBaseRef camera, uint32_t event,
                                                EdsStateEventHandler handler, void* context);
EdsError EDS_CALL EdsCreateStream(EdsIStream* userStream,
                                  EdsBaseRef* outStream); /* _EdsCreateStream@8 */
EdsError EDS_CALL EdsGetEvent(void);

#ifdef __cplusplus
}  // extern "C"
#endif
