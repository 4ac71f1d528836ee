#pragma once

// Builds small metafiles for tests: a placeable WMF or an EMF of a given size
// of the records given (or of one filled rectangle), and the records, fonts
// and bitmaps they are made of.

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QTransform>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <vector>

namespace vxtest {

class LittleEndianWriter {
 public:
  LittleEndianWriter& u16(quint32 v) { return put(qToLittleEndian(quint16(v))); }
  LittleEndianWriter& i16(qint32 v) { return put(qToLittleEndian(qint16(v))); }
  LittleEndianWriter& u32(quint32 v) { return put(qToLittleEndian(v)); }
  LittleEndianWriter& i32(qint32 v) { return put(qToLittleEndian(v)); }
  QByteArray bytes;

 private:
  template <typename T>
  LittleEndianWriter& put(T v) {
    bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    return *this;
  }
};

// The largest record of a WMF record list, in words.
inline quint32 largestWmfRecord(const QByteArray& records) {
  quint32 largest = 3;
  for (qsizetype at = 0; at + 4 <= records.size();) {
    const quint32 words = qFromLittleEndian<quint32>(records.constData() + at);
    if (words < 3) break;
    largest = std::max(largest, words);
    at += qsizetype(words) * 2;
  }
  return largest;
}

// Placeable WMF, `width` x `height` pixels at 96 dpi, logical units = pixels,
// of the given records (EOF appended), with the header's checksum, object
// count and largest record as other readers check them.
inline QByteArray makeWmfOf(int width, int height, const QByteArray& records) {
  LittleEndianWriter body;
  body.bytes = records;
  body.u32(3).u16(0);
  LittleEndianWriter file;
  file.u32(0x9AC6CDD7).u16(0).i16(0).i16(0).i16(width).i16(height).u16(96).u32(0);
  quint16 checksum = 0;
  for (qsizetype at = 0; at < file.bytes.size(); at += 2)
    checksum ^= qFromLittleEndian<quint16>(file.bytes.constData() + at);
  file.u16(checksum);
  const quint32 words = quint32(9 + body.bytes.size() / 2);
  file.u16(1).u16(9).u16(0x300).u32(words).u16(16).u32(largestWmfRecord(body.bytes)).u16(0);
  return file.bytes + body.bytes;
}

// One WMF record: its size in words, the function, the parameters (padded to
// whole words).
inline QByteArray wmfRecord(quint16 function, QByteArray parameters = {}) {
  if (parameters.size() % 2) parameters.append('\0');
  LittleEndianWriter record;
  record.u32(quint32(3 + parameters.size() / 2)).u16(function);
  return record.bytes + parameters;
}

// One EMF record: type, size, the parameters (padded to whole double words).
inline QByteArray emfRecord(quint32 type, QByteArray parameters = {}) {
  while (parameters.size() % 4) parameters.append('\0');
  LittleEndianWriter record;
  record.u32(type).u32(quint32(8 + parameters.size()));
  return record.bytes + parameters;
}

// STRETCHDIB (0x0F43, with its colour usage) or DIBSTRETCHBLT (0x0B41) of a
// packed DIB, the source from the bitmap's origin, onto `target`.
inline QByteArray wmfStretchedDib(quint16 function, QRect target, QSize source,
                                  const QByteArray& dib, quint32 rop = 0xCC0020) {
  LittleEndianWriter writer;
  writer.u32(rop);
  if (function == 0x0F43) writer.u16(0);
  for (int value : {source.height(), source.width(), 0, 0, target.height(), target.width(),
                    target.top(), target.left()})
    writer.i16(value);
  return wmfRecord(function, writer.bytes + dib);
}

// DIBBITBLT of a packed DIB at its size.
inline QByteArray wmfDibBitBlt(QPoint at, QSize size, const QByteArray& dib,
                               quint32 rop = 0xCC0020) {
  LittleEndianWriter writer;
  writer.u32(rop);
  for (int value : {0, 0, size.height(), size.width(), at.y(), at.x()}) writer.i16(value);
  return wmfRecord(0x0940, writer.bytes + dib);
}

// SETWORLDTRANSFORM (35), or MODIFYWORLDTRANSFORM (36) with its mode.
inline QByteArray emfWorldTransform(QTransform t, quint32 type = 35, quint32 mode = 0) {
  LittleEndianWriter w;
  for (double value : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
    w.u32(std::bit_cast<quint32>(float(value)));
  if (type == 36) w.u32(mode);
  return emfRecord(type, w.bytes);
}

struct LogFont {
  int height = -20;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  int escapement = 0;
  quint8 charset = 0;
  quint8 pitchAndFamily = 0;
  QString face = QStringLiteral("Arial");
};

// CREATEFONTINDIRECT of a WMF (16-bit fields, the face name in Latin-1).
inline QByteArray wmfFont(const LogFont& font) {
  LittleEndianWriter lf;
  lf.i16(font.height).i16(0).i16(font.escapement).i16(font.escapement).i16(font.weight);
  lf.bytes.append(char(font.italic)).append(char(font.underline)).append('\0');
  lf.bytes.append(char(font.charset)).append(3, '\0').append(char(font.pitchAndFamily));
  lf.bytes.append(font.face.toLatin1().leftJustified(32, '\0', true));
  return wmfRecord(0x02FB, lf.bytes);
}

// EXTCREATEFONTINDIRECTW of an EMF as object `index`.
inline QByteArray emfFont(quint32 index, const LogFont& font) {
  LittleEndianWriter lf;
  lf.u32(index).i32(font.height).i32(0).i32(font.escapement).i32(font.escapement).i32(font.weight);
  lf.bytes.append(char(font.italic)).append(char(font.underline)).append('\0');
  lf.bytes.append(char(font.charset)).append(3, '\0').append(char(font.pitchAndFamily));
  for (int i = 0; i < 32; ++i) lf.u16(i < font.face.size() ? font.face[i].unicode() : 0);
  return emfRecord(82, lf.bytes);
}

// A packed DIB (BITMAPINFOHEADER, colour table as 0x00RRGGBB, pixels) of
// rows given top first, each the row's bytes; stored bottom-up, or top-down
// (a negative height) when `topDown`.
inline QByteArray packedDib(int width, int bitCount, const std::vector<QByteArray>& rows,
                            const std::vector<quint32>& palette = {}, bool topDown = false) {
  const int height = int(rows.size());
  LittleEndianWriter dib;
  dib.u32(40).i32(width).i32(topDown ? -height : height).u16(1).u16(bitCount).u32(0).u32(0);
  dib.i32(2835).i32(2835).u32(quint32(palette.size())).u32(0);
  for (quint32 colour : palette) dib.u32(colour);
  for (int i = 0; i < height; ++i) {
    QByteArray row = rows[size_t(topDown ? i : height - 1 - i)];
    while (row.size() % 4) row.append('\0');
    dib.bytes.append(row);
  }
  return dib.bytes;
}

// Placeable WMF filling `rect` with the colour 0x00BBGGRR `colour`.
inline QByteArray makeWmf(int width, int height, QRect rect, quint32 colour) {
  LittleEndianWriter body;
  // CREATEBRUSHINDIRECT (solid), SELECTOBJECT 0, RECTANGLE.
  body.u32(7).u16(0x02FC).u16(0).u32(colour).u16(0);
  body.u32(4).u16(0x012D).u16(0);
  body.u32(7)
      .u16(0x041B)
      .i16(rect.bottom() + 1)
      .i16(rect.right() + 1)
      .i16(rect.top())
      .i16(rect.left());
  return makeWmfOf(width, height, body.bytes);
}

// EMF whose frame is `width` x `height` pixels at 96 dpi (logical units =
// pixels), of the given records (EOF appended).
inline QByteArray makeEmfOf(int width, int height, const QByteArray& body) {
  LittleEndianWriter records;
  records.bytes = body;
  records.u32(14).u32(20).u32(0).u32(16).u32(20);  // EOF
  LittleEndianWriter header;
  const quint32 total = quint32(88 + records.bytes.size());
  header.u32(1).u32(88);
  header.i32(0).i32(0).i32(width - 1).i32(height - 1);                  // bounds
  header.i32(0).i32(0).i32(width * 2540 / 96).i32(height * 2540 / 96);  // frame
  header.u32(0x464D4520).u32(0x10000).u32(total).u32(5).u16(2).u16(0);
  header.u32(0).u32(0).u32(0).i32(1920).i32(1080).i32(508).i32(286);
  return header.bytes + records.bytes;
}

// EMF selecting a solid brush of `colour` (object 1) before its records.
inline QByteArray emfBrush(quint32 colour) {
  LittleEndianWriter records;
  records.u32(39).u32(24).u32(1).u32(0).u32(colour).u32(0);  // CREATEBRUSHINDIRECT
  records.u32(37).u32(12).u32(1);                            // SELECTOBJECT
  return records.bytes;
}

// EMF filling `rect` like makeWmf.
inline QByteArray makeEmf(int width, int height, QRect rect, quint32 colour) {
  LittleEndianWriter records;
  records.u32(43)
      .u32(24)
      .i32(rect.left())
      .i32(rect.top())
      .i32(rect.right() + 1)
      .i32(rect.bottom() + 1);
  return makeEmfOf(width, height, emfBrush(colour) + records.bytes);
}

}  // namespace vxtest
