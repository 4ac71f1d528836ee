#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include "imaging/Picture.h"

namespace vx {

// "bmp", "jpg", "pdf" or "tif" from the file's first bytes; empty when not
// recognised or unreadable. JPEG is recognised by its JFIF start only.
QString SniffImageType(const QString& fileName);

// Loads a picture file into a 24-bit bitmap: decoder chosen by extension, then
// by signature when that fails (bmp and jpg only). False on any failure.
bool LoadBitmapFromFile(const QString& fileName, QImage& bitmap);

// LoadBitmapFromFile into the control's picture.
bool LoadImageControlFromFile(ImageControl& control, const QString& fileName);

// Draws the metafile into a new 24-bit bitmap of its size. False for none.
bool MetafileToBitmap(const Metafile* metafile, QImage& bitmap);

// Draws a metafile (from the file when fileName is not empty, else from
// stream) fitted into the control's box, keeping its aspect ratio; with
// `Upright` the box's sides are exchanged. The result is shown unstretched and
// transparent (colour of its bottom-left pixel). False when the metafile
// cannot be read or a side is 0.
bool LoadFittedMetafile(ImageControl& control, const QString& fileName, QByteArrayView stream,
                        bool Upright);

// Turns the control's picture by 90, 180 or 270 degrees (a metafile becomes a
// bitmap first). Other angles do nothing.
void TurnImagePicture(int angle, ImageControl& control);

// A decoded picture file's bytes by type ("bmp", "jpg", or another Qt format
// name); null on failure.
QImage DecodePicture(QByteArrayView data, const QString& type);

}  // namespace vx
