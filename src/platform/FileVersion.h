#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace vx {

// The version numbers of a VS_FIXEDFILEINFO record.
struct FileVersion {
  quint32 fileVersionMS = 0;  // major << 16 | minor
  quint32 fileVersionLS = 0;  // build << 16 | revision
  quint32 productVersionMS = 0;
  quint32 productVersionLS = 0;

  // "major.minor.build.revision" of the file version, e.g. "2.14.0.3".
  QString text() const;
};

// Finds the first VS_FIXEDFILEINFO record in bytes: the signature 0xFEEF04BD
// (little-endian, any offset) immediately followed by the structure version
// 0x00010000, with the whole 52-byte record inside the bytes.
std::optional<FileVersion> findFixedFileInfo(QByteArrayView bytes);

// Reads the version record of a file; nullopt when the file cannot be read or
// holds no record.
std::optional<FileVersion> readFileVersion(const QString& path);

}  // namespace vx
