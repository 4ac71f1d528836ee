#pragma once

#include <QByteArray>
#include <QSize>

namespace vx {

// Brings the EXIF block of a JPEG that was cut from a larger picture in line
// with the cut, in place and without changing any length: the pixel size
// fields of the EXIF sub-directory take the new size, and the link to the
// thumbnail's directory is cleared (the thumbnail shows the whole picture).
// The orientation and every other field stay as they were. A JPEG without an
// EXIF block, or with one that does not read cleanly, is left as it is.
void FitExifToCut(QByteArray& jpeg, const QSize& size);

}  // namespace vx
