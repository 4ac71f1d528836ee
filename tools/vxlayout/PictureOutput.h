#pragma once

// Where vxlayout's picture goes: a file whose extension names the format, or
// standard output.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace vxlayout {

// The output name that stands for standard output (PNG).
inline const QString kStandardOutput = QStringLiteral("-");

// The image format of an output name: "png", "jpg" or "bmp" by its extension
// (".png", ".jpg" or ".jpeg", ".bmp", in any letter case; "png" for standard
// output); empty for any other name.
QByteArray OutputFormat(const QString& output);

// Why output cannot take a picture before anything is drawn (a folder, an
// extension of no known format); empty when it may.
QString CheckOutput(const QString& output);

// Encodes picture in the format of output and writes it: standard output, a
// device or pipe directly, a file through a temporary file that replaces it
// only once complete. Empty on success, otherwise the path and the reason
// ("cannot write card.png: no space left on device").
QString WritePicture(const QImage& picture, const QString& output);

}  // namespace vxlayout
