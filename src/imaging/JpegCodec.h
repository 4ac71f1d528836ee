#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace vx {

// Largest picture the decoder accepts (pixels); larger headers fail the decode
// instead of allocating without bound.
inline constexpr qint64 kMaxJpegPixels = qint64(1) << 27;

// Decodes a JPEG buffer into a 24-bit image (QImage::Format_RGB888). Grey,
// CMYK and YCCK sources are converted (four-colour values inverted where an
// Adobe marker says so). Returns a null image on any failure; `error`
// (when given) receives the decoder's message.
QImage decodeJpeg(QByteArrayView data, QString* error = nullptr);

// Encodes an image as a baseline JPEG (quality 1..100). Returns an empty array
// for a null image or on failure.
QByteArray encodeJpeg(const QImage& image, int quality = 90);

}  // namespace vx
