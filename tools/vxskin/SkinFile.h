#pragma once

// Writing layout files in the container form: a size header of decimal sizes
// separated by TAB, the byte 0xFE, the record text, then one embedded file
// per "fim" record, in the order of those records.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <utility>

namespace vxskin {

// Pixels as layout units (one unit is 4 pixels), written with a point.
QString Units(int pixels);

// A colour as layouts write it: 0x00BBGGRR in decimal.
QString LayoutColour(QColor colour);

// One record: three-letter keys, each followed by its value, TAB separated.
class Record {
 public:
  explicit Record(const QString& typ) { add(QStringLiteral("typ"), typ); }
  Record& add(const QString& key, const QString& value);
  // lft, top, wid and hei of a box in pixels.
  Record& box(const QRect& pixels);
  QString text() const { return fields_.join(QLatin1Char('\t')); }

 private:
  QStringList fields_;
};

// A 24-bit bottom-up Windows bitmap of the image (rows padded to 4 bytes).
QByteArray EncodeBmp(const QImage& image);

// A layout under construction: the records in build order and the bytes of
// the pictures named by its "fim" records.
class SkinFile {
 public:
  SkinFile(int widthPixels, int heightPixels);

  // A fixed picture embedded in the file; name carries the extension that
  // tells its format (.bmp or .jpg). trp makes its bottom-left colour
  // transparent.
  void picture(const QString& name, const QRect& box, const QImage& image,
               bool transparent = false);
  void record(const Record& record) { records_ << record.text(); }

  // The whole container.
  QByteArray bytes() const;
  bool write(const QString& path) const;

 private:
  QStringList records_;
  QList<QByteArray> files_;
};

}  // namespace vxskin
