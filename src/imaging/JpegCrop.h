#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace vx {

// Cutting a stored JPEG picture to a rectangle without decoding it: the
// compressed blocks inside the cut are copied as they are (no second
// compression, no loss) and every marker of the source, EXIF with its
// orientation included, is kept (EXIF's pixel size made the cut's, its
// link to the whole picture's thumbnail cleared: ExifCut.h).

// The picture's size from its header; nothing when it is no JPEG.
std::optional<QSize> JpegPictureSize(QByteArrayView jpeg, QString* error = nullptr);

struct JpegCut {
  QByteArray jpeg;
  QRect rect;  // where the cut lies in the source picture's pixels
};

// A lossless cut must start on a block boundary (8 or 16 pixels, by the
// colour subsampling): the left and top edges of wanted move to the nearest
// boundary that keeps the whole cut inside the picture, the size stays.
// Fails (nothing, with the reason in error) when wanted is empty, does not lie
// inside the picture, or the data is no JPEG the transform can read.
std::optional<JpegCut> CutJpeg(QByteArrayView jpeg, const QRect& wanted, QString* error = nullptr);

}  // namespace vx
