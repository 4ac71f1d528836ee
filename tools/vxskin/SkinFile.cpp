/*
 * Builds a skin file in memory from layout records and encoded pictures. The constructor writes
 * the size record, and each call of picture() adds one record and one encoded file, so both lists
 * keep the same picture order. bytes() then joins a header of sizes, the record text and the
 * picture files, and write() stores the result. Invalid content throws; write() returns false for
 * file errors.
 */
#include "SkinFile.h"

#include <QColor>
#include <QFile>
#include <QSaveFile>
#include <stdexcept>

#include "imaging/JpegCodec.h"

namespace vxskin {
namespace {

// Appends the low bytes of value, lowest first: 0x1234 with 4 bytes gives 34 12 00 00. At most 4
// bytes, since a 32-bit value cannot be shifted further.
void putLe(QByteArray& out, quint32 value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(char((value >> (8 * i)) & 0xFF));
}

// The name's ending chooses the encoding, in any letter case. Only .bmp and .jpg are known;
// ".jpeg" throws like any other ending.
QByteArray encodePicture(const QString& name, const QImage& image) {
  if (name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) return EncodeBmp(image);
  if (name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) {
    QByteArray jpeg = vx::encodeJpeg(image.convertToFormat(QImage::Format_RGB888), 92);
    if (jpeg.isEmpty()) throw std::runtime_error("JPEG encoding failed");
    return jpeg;
  }
  throw std::runtime_error("unsupported picture name");
}

// The record text as the host writes it: Windows-1252 without a byte-order
// mark, CR LF line ends. The texts of our skins are plain ASCII.
QByteArray recordBytes(const QStringList& records) {
  // The last record gets its line end too, and the text size in the header includes it.
  const QString text = records.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
  QByteArray bytes;
  bytes.reserve(text.size());
  for (QChar c : text) {
    // 0xFE would end the size header of a plain file; keep to ASCII.
    if (c.unicode() > 0x7E) throw std::runtime_error("skin texts must be ASCII");
    bytes.append(char(c.unicode()));
  }
  return bytes;
}

}  // namespace

// Four pixels make one layout unit: 10 pixels give "2.5" and 8 give "2", without trailing zeros.
QString Units(int pixels) { return QString::number(pixels / 4.0, 'g', 10); }

// Red sits in the lowest byte, the reverse of the usual RRGGBB: red 255, green 128, blue 0 gives
// 255 + 128 * 256 = 33023.
QString LayoutColour(QColor colour) {
  const quint32 value =
      quint32(colour.red()) | quint32(colour.green()) << 8 | quint32(colour.blue()) << 16;
  return QString::number(value);
}

Record& Record::add(const QString& key, const QString& value) {
  // Key and value are joined without a separator, as in "lft2.5", so the key must have exactly
  // three characters.
  if (key.size() != 3 || value.contains(QLatin1Char('\t')))
    throw std::runtime_error("bad layout field");
  fields_ << key + value;
  return *this;
}

Record& Record::box(const QRect& pixels) {
  return add(QStringLiteral("lft"), Units(pixels.left()))
      .add(QStringLiteral("top"), Units(pixels.top()))
      .add(QStringLiteral("wid"), Units(pixels.width()))
      .add(QStringLiteral("hei"), Units(pixels.height()));
}

QByteArray EncodeBmp(const QImage& source) {
  // This format stores red, green, blue in that byte order on every machine and has no alpha,
  // which the loop below relies on.
  const QImage image = source.convertToFormat(QImage::Format_RGB888);
  const int w = image.width();
  const int h = image.height();
  // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and a stride of 16.
  const int stride = (w * 3 + 3) & ~3;
  const quint32 pixelBytes = quint32(stride) * quint32(h);
  QByteArray out;
  out.reserve(int(54 + pixelBytes));
  out.append("BM", 2);
  putLe(out, 54 + pixelBytes, 4);
  putLe(out, 0, 4);
  // Offset of the pixels: a 14-byte file header and the 40-byte info header.
  putLe(out, 54, 4);
  putLe(out, 40, 4);  // BITMAPINFOHEADER
  putLe(out, quint32(w), 4);
  putLe(out, quint32(h), 4);  // positive: bottom-up rows
  putLe(out, 1, 2);
  putLe(out, 24, 2);
  putLe(out, 0, 4);  // no compression
  putLe(out, pixelBytes, 4);
  putLe(out, 3780, 4);  // 96 dpi
  putLe(out, 3780, 4);
  putLe(out, 0, 4);
  putLe(out, 0, 4);
  // The last row goes first, to match the positive height in the header.
  for (int y = h - 1; y >= 0; --y) {
    const uchar* line = image.constScanLine(y);
    for (int x = 0; x < w; ++x) {
      out.append(char(line[3 * x + 2]));  // blue, green, red
      out.append(char(line[3 * x + 1]));
      out.append(char(line[3 * x]));
    }
    out.append(QByteArray(stride - 3 * w, '\0'));
  }
  return out;
}

SkinFile::SkinFile(int widthPixels, int heightPixels) {
  records_ << Record(QStringLiteral("csz"))
                  .add(QStringLiteral("wid"), Units(widthPixels))
                  .add(QStringLiteral("hei"), Units(heightPixels))
                  .text();
}

void SkinFile::picture(const QString& name, const QRect& box, const QImage& image,
                       bool transparent) {
  // The picture is made at the size of its box, so it is shown unscaled.
  if (image.size() != box.size()) throw std::runtime_error("picture does not fit its box");
  Record r(QStringLiteral("fim"));
  r.box(box);
  if (transparent) r.add(QStringLiteral("trp"), QStringLiteral("1"));
  // The name also selects the encoding below, so its ending must be one that encodePicture knows.
  r.add(QStringLiteral("dat"), name);
  records_ << r.text();
  files_ << encodePicture(name, image);
}

QByteArray SkinFile::bytes() const {
  const QByteArray text = recordBytes(records_);
  // The header holds decimal sizes separated by TAB, the text's first: a text of 120 bytes and
  // pictures of 3000 and 500 give "120", "3000", "500". The pictures follow in that order with
  // nothing between them, so the sizes alone tell where each begins.
  QByteArray header = QByteArray::number(text.size());
  for (const QByteArray& file : files_) header += '\t' + QByteArray::number(file.size());
  QByteArray out = header;
  out.append('\xFE');
  out.append(text);
  for (const QByteArray& file : files_) out.append(file);
  return out;
}

// An existing file stays untouched until commit(); an earlier return discards the temporary file.
// Texts outside ASCII throw from bytes() instead of giving false.
bool SkinFile::write(const QString& path) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray data = bytes();
  if (file.write(data) != data.size()) return false;
  return file.commit();
}

}  // namespace vxskin
