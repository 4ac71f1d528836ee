/*
 * Converts text between QString and the SDK's byte buffers and wraps common SDK calls. Calls
 * through EDSDKCheck report failure there, while readProperty and writeProperty leave the result
 * to the caller.
 */
#include "camera/SdkHelpers.h"

#include <cstring>

#include "platform/CodePage.h"

namespace vx {

size_t textLength(const char* buffer, size_t size) {
  // The search stops at size, so a buffer without a NUL is used whole.
  const void* nul = std::memchr(buffer, '\0', size);
  return nul ? static_cast<size_t>(static_cast<const char*>(nul) - buffer) : size;
}

QString ansiText(const char* buffer, size_t size) {
  return fromAnsi(QByteArrayView(buffer, static_cast<qsizetype>(textLength(buffer, size))));
}

QString ansiTextOrEmpty(const char* buffer, size_t size) {
  const QByteArrayView bytes(buffer, static_cast<qsizetype>(textLength(buffer, size)));
  const QString text = fromAnsi(bytes);
  // Bytes that cannot be decoded do not survive the round trip, so a difference marks invalid
  // text.
  return toAnsi(text) == bytes ? text : QString();
}

QByteArray encodeForSdk(const QString& text, const QString& what) {
  QByteArray bytes = toAnsi(text);
  // An embedded NUL would survive the round trip, but a callee reading a C string would stop at
  // it.
  if (fromAnsi(bytes) != text || bytes.contains('\0')) {
    throw ECamException(what + QStringLiteral(" cannot be represented"));
  }
  return bytes;
}

SdkRef createFileStream(const QByteArray& name, EdsUInt32 disposition, EdsUInt32 access) {
  SdkRef stream;
  EDSDKCheck(eds().EdsCreateFileStream(name.constData(), disposition, access, stream.out()),
             QStringLiteral("EdsCreateFileStream"));
  return stream;
}

EdsDeviceInfo deviceInfo(EdsBaseRef camera) {
  EdsDeviceInfo info{};
  EDSDKCheck(eds().EdsGetDeviceInfo(camera, &info), QStringLiteral("EdsGetDeviceInfo"));
  return info;
}

// Only the type is returned; the size is requested because the call reports both.
EdsUInt32 propertyType(EdsBaseRef ref, EdsUInt32 propertyID) {
  EdsUInt32 type = 0;
  EdsUInt32 size = 0;
  EDSDKCheck(eds().EdsGetPropertySize(ref, propertyID, 0, &type, &size),
             QStringLiteral("EdsGetPropertySize"));
  return type;
}

EdsError readProperty(EdsBaseRef ref, EdsUInt32 propertyID, EdsUInt32& value) {
  return eds().EdsGetPropertyData(ref, propertyID, 0, sizeof value, &value);
}

EdsError writeProperty(EdsBaseRef ref, EdsUInt32 propertyID, EdsUInt32 value) {
  return eds().EdsSetPropertyData(ref, propertyID, 0, sizeof value, &value);
}

}  // namespace vx
