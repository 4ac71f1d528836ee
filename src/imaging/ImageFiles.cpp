/*
 * Reads picture files and bytes into 24-bit bitmaps and puts them into image controls.
 * LoadBitmapFromFile picks a decoder by extension and turns to the file's first bytes only when
 * that decoder gives nothing; metafiles are drawn onto a white bitmap instead of being decoded.
 * Among the helpers a null QImage stands for failure, which the loaders turn into false without
 * touching the caller's bitmap. The loaders for controls call pictureChanged once the new picture
 * is set up.
 */
#include "imaging/ImageFiles.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <cmath>

#include "imaging/Bitmaps.h"
#include "imaging/JpegCodec.h"

namespace vx {
namespace {

struct Signature {
  QByteArrayView bytes;
  const char* type;
};

// Lengths are given explicitly because the TIFF marks contain a zero byte, at which a plain C
// string would end.
const Signature kSignatures[] = {
    {QByteArrayView("BM", 2), "bmp"},     {QByteArrayView("\xFF\xD8\xFF\xE0", 4), "jpg"},
    {QByteArrayView("%PDF-1", 6), "pdf"}, {QByteArrayView("II*\0", 4), "tif"},
    {QByteArrayView("MM\0*", 4), "tif"},
};

QString extensionOf(const QString& fileName) { return QFileInfo(fileName).suffix().toLower(); }

bool isMetafileExtension(const QString& extension) {
  return extension == QLatin1String("wmf") || extension == QLatin1String("emf");
}

// A white 24-bit bitmap; null beyond the bitmap limit.
QImage whiteBitmap(QSize size) {
  if (!FitsBitmapLimit(size)) return {};
  QImage bitmap(size, QImage::Format_RGB888);
  if (!bitmap.isNull()) bitmap.fill(Qt::white);
  return bitmap;
}

QImage readFileBytes(const QString& fileName, const QString& type) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return DecodePicture(file.readAll(), type);
}

// The picture loader of the file's extension, without content detection.
QImage loadByExtension(const QString& fileName, const QString& extension) {
  if (isMetafileExtension(extension)) {
    QImage bitmap;
    const auto metafile = Metafile::fromFile(fileName);
    if (!metafile || !MetafileToBitmap(metafile.get(), bitmap)) return {};
    return bitmap;
  }
  return readFileBytes(fileName, extension);
}

long long roundHalfEven(double value) { return std::llround(std::nearbyint(value)); }

// Bitmap size fitting a w x h picture into an a x b box.
QSize fittedSize(qint64 a, qint64 b, qint64 w, qint64 h) {
  // Comparing a * h with w * b compares the aspect ratios without dividing. A 200 x 100 picture in
  // a 400 x 300 box gives 40000 against 60000, so the width limits and the result is 400 x 200. A
  // very thin picture can round to a side of 0, which whiteBitmap then refuses.
  if (a * h >= w * b) return QSize(int(roundHalfEven(double(b) * double(w) / double(h))), int(b));
  return QSize(int(a), int(roundHalfEven(double(a) * double(h) / double(w))));
}

}  // namespace

QImage DecodePicture(QByteArrayView data, const QString& type) {
  const QString kind = type.toLower();
  if (kind == QLatin1String("jpg") || kind == QLatin1String("jpeg")) return decodeJpeg(data);
  QByteArray bytes = data.toByteArray();
  // QBuffer works on the array it is pointed at, so bytes must outlive both the buffer and the
  // reader.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, kind.toLatin1());
  // With detection off, a file whose extension does not match its content fails here, and
  // LoadBitmapFromFile can go on to the signature.
  reader.setAutoDetectImageFormat(false);
  const QSize size = reader.size();
  // Checked before any pixels are decoded. A format that cannot tell its size beforehand gives an
  // invalid one and is decoded without this check.
  if (size.isValid() && !FitsBitmapLimit(size)) return {};
  return to24Bit(reader.read());
}

QString SniffImageType(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray start = file.read(8);
  for (const Signature& signature : kSignatures) {
    if (start.startsWith(signature.bytes)) return QString::fromLatin1(signature.type);
  }
  return {};
}

bool LoadBitmapFromFile(const QString& fileName, QImage& bitmap) {
  if (!QFileInfo(fileName).isFile()) return false;
  try {
    const QString extension = extensionOf(fileName);
    QImage loaded = loadByExtension(fileName, extension);
    if (loaded.isNull()) {
      const QString sniffed = SniffImageType(fileName);
      // Only a signature that differs from the extension gets a second try; a broken .bmp that
      // starts with BM is not read again.
      if (!sniffed.isEmpty() && sniffed != extension &&
          (sniffed == QLatin1String("bmp") || sniffed == QLatin1String("jpg")))
        loaded = readFileBytes(fileName, sniffed);
    }
    if (loaded.isNull()) return false;
    bitmap = to24Bit(loaded);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool LoadImageControlFromFile(ImageControl& control, const QString& fileName) {
  QImage bitmap;
  if (!LoadBitmapFromFile(fileName, bitmap)) return false;
  control.picture().setBitmap(bitmap);
  control.pictureChanged();
  return true;
}

bool MetafileToBitmap(const Metafile* metafile, QImage& bitmap) {
  if (!metafile) return false;
  QImage drawn = whiteBitmap(metafile->size());
  if (drawn.isNull()) return false;
  QPainter painter(&drawn);
  metafile->draw(painter, QRectF(QPointF(0, 0), QSizeF(metafile->size())));
  // Painting has to end before the image is shared with the caller's bitmap.
  painter.end();
  bitmap = drawn;
  return true;
}

bool LoadFittedMetafile(ImageControl& control, const QString& fileName, QByteArrayView stream,
                        bool Upright) {
  std::shared_ptr<const Metafile> metafile;
  if (!fileName.isEmpty()) {
    if (!QFileInfo(fileName).isFile()) return false;
    metafile = Metafile::fromFile(fileName);
  } else {
    metafile = Metafile::fromData(stream);
  }
  if (!metafile) return false;
  QSize box = control.controlSize();
  if (Upright) box.transpose();
  if (box.width() <= 0 || box.height() <= 0 || metafile->width() <= 0 || metafile->height() <= 0)
    return false;
  const QSize size = fittedSize(box.width(), box.height(), metafile->width(), metafile->height());
  QImage bitmap = whiteBitmap(size);
  if (bitmap.isNull()) return false;
  {
    QPainter painter(&bitmap);
    metafile->draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  Picture& picture = control.picture();
  picture.setBitmap(bitmap);
  // Taken after drawing, so it is white when the metafile leaves that corner bare.
  picture.transparentColor = bitmap.pixel(0, bitmap.height() - 1);
  control.setTransparent(true);
  control.setStretch(false);
  control.pictureChanged();
  return true;
}

void TurnImagePicture(int angle, ImageControl& control) {
  Picture& picture = control.picture();
  if (picture.hasMetafile()) {
    QImage bitmap;
    if (MetafileToBitmap(picture.metafile.get(), bitmap)) picture.setBitmap(bitmap);
  }
  // A metafile that could not be drawn is still in place here; only a bitmap can be turned, so the
  // picture stays as it was.
  if (picture.hasMetafile() || picture.bitmap.isNull()) return;
  picture.bitmap = to24Bit(picture.bitmap);
  switch (angle) {
    case 90:
      TurnBitmap90(picture.bitmap);
      break;
    case 180:
      TurnBitmap180(picture.bitmap);
      break;
    case 270:
      TurnBitmap270(picture.bitmap);
      break;
    default:
      return;
  }
  control.pictureChanged();
}

}  // namespace vx
