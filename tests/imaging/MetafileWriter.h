#pragma once

// Builds small metafiles for tests: a placeable WMF or an EMF of a given size
// whose only drawing is one filled rectangle.

#include <QByteArray>
#include <QRect>
#include <QtEndian>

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

// Placeable WMF, `width` x `height` pixels at 96 dpi, logical units = pixels,
// of the given records (EOF appended).
inline QByteArray makeWmfOf(int width, int height, const QByteArray& records) {
  LittleEndianWriter body;
  body.bytes = records;
  body.u32(3).u16(0);
  LittleEndianWriter file;
  file.u32(0x9AC6CDD7).u16(0).i16(0).i16(0).i16(width).i16(height).u16(96).u32(0).u16(0);
  const quint32 words = quint32(9 + body.bytes.size() / 2);
  file.u16(1).u16(9).u16(0x300).u32(words).u16(1).u32(7).u16(0);
  return file.bytes + body.bytes;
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
