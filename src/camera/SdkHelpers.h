#pragma once

// Small helpers shared by the session's operations.

#include <QByteArray>
#include <QString>
#include <cstddef>

#include "camera/EDSDK.h"
#include "camera/SdkRef.h"

namespace vx {

// The length of a NUL-terminated text in a buffer of size bytes (size when
// no NUL is found).
size_t textLength(const char* buffer, size_t size);

// A NUL-terminated ANSI text of at most size bytes.
QString ansiText(const char* buffer, size_t size = 256);

// The same, but empty when the bytes are no valid text of the code page.
QString ansiTextOrEmpty(const char* buffer, size_t size);

// The SDK's bytes of a text (UTF-8 here); raises ECamException
// "<what> cannot be represented" for text that would come back changed.
QByteArray encodeForSdk(const QString& text, const QString& what);

// A new file stream through EDSDKCheck as "EdsCreateFileStream".
SdkRef createFileStream(const QByteArray& name, EdsUInt32 disposition, EdsUInt32 access);

// EdsGetDeviceInfo through EDSDKCheck.
EdsDeviceInfo deviceInfo(EdsBaseRef camera);

// The data type of a property, through EDSDKCheck as "EdsGetPropertySize".
EdsUInt32 propertyType(EdsBaseRef ref, EdsUInt32 propertyID);

// 32-bit property reads and writes; the SDK's result is returned.
EdsError readProperty(EdsBaseRef ref, EdsUInt32 propertyID, EdsUInt32& value);
EdsError writeProperty(EdsBaseRef ref, EdsUInt32 propertyID, EdsUInt32 value);

}  // namespace vx
