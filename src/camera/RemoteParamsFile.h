#pragma once

// Byte layouts of the camera remote parameters file (48 + its record) and of
// the probe cache (317 + the availability record). Records are written field
// by field; padding is written as 0.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "camera/RemoteParams.h"

namespace vx {

constexpr int kRemoteParamsSize = 48;
constexpr int kRemoteAvailSize = 340;
constexpr qint32 kRemoteParamsMark = 48;
constexpr qint32 kProbeCacheMark = 317;

QByteArray SerializeRemoteParams(const RemoteReleaseParametersType& params);
// Bytes outside an enumeration's range read as 0 (leave unchanged); a Boolean
// is true for any non-zero byte. Needs kRemoteParamsSize bytes.
RemoteReleaseParametersType DeserializeRemoteParams(QByteArrayView bytes);

QByteArray SerializeRemoteAvail(const RemoteReleaseAvailParametersType& avail);
RemoteReleaseAvailParametersType DeserializeRemoteAvail(QByteArrayView bytes);

// The camera model name as one plain file-name part: separators, ":",
// control characters and other characters invalid in file names become "_";
// "." and ".." are refused ("_").
QString SafeModelName(const QString& modelName);

// The probe cache file: "<dir>/<model> Mode<n>".
QString ProbeCacheFileName(const QString& dir, const QString& modelName, int mode);
// True when the file exists, starts with the mark and holds a whole record.
bool ReadProbeCache(const QString& fileName, RemoteReleaseAvailParametersType& avail);
// Creates the cache folder itself when missing (never folders below it) and
// replaces the file. Raises EInOutError when it cannot be written.
void WriteProbeCache(const QString& fileName, const RemoteReleaseAvailParametersType& avail);

// The parameters file. Save replaces the file only once it is fully written.
void WriteRemoteParamsFile(const QString& fileName, const RemoteReleaseParametersType& params);
// Raises ECamException for a wrong format mark, EInOutError for file errors.
RemoteReleaseParametersType ReadRemoteParamsFile(const QString& fileName);

}  // namespace vx
