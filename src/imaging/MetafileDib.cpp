/*
 * Turns the bitmaps inside metafile records into 32-bit images and translates raster operation
 * codes into a fill and a Qt composition mode. The header is parsed only far enough to find where
 * the pixels start and to bound the size; a BMP file is then assembled in memory for Qt to decode.
 * A packed bitmap is first split into header and pixels and then takes the same path. Malformed
 * input ends as nullopt, as the exceptions of the byte reader are caught here.
 */
#include "imaging/MetafileDib.h"

#include <QtEndian>

#include "imaging/Bitmaps.h"
#include "imaging/MetafileBytes.h"
#include "imaging/MetafileCodes.h"

namespace vx::metafile {
namespace {

constexpr quint32 kCoreHeaderSize = 12;
constexpr quint32 kInfoHeaderSize = 40;
constexpr quint32 kBitFields = 3;
constexpr quint32 kAlphaBitFields = 6;

struct DibHeader {
  qint64 width = 0;
  qint64 height = 0;
  quint32 bitCount = 0;
  quint32 compression = 0;
  qsizetype tableSize = 0;  // colour table and bit masks after the header
};

DibHeader readHeader(const Bytes& info) {
  DibHeader header;
  const quint32 size = info.u32(0);
  if (size == kCoreHeaderSize) {
    header.width = info.u16(4);
    header.height = info.u16(6);
    header.bitCount = info.u16(10);
    // Core colour tables have three bytes per entry and are always full: 8 bits give 3 << 8 = 768
    // bytes.
    if (header.bitCount <= 8) header.tableSize = qsizetype(3) << header.bitCount;
    return header;
  }
  if (size < kInfoHeaderSize || size > 1024) throw BadMetafile("bad bitmap header");
  // Signed, because a negative height marks rows stored from the top down.
  header.width = info.i32(4);
  header.height = info.i32(8);
  header.bitCount = info.u16(14);
  header.compression = info.u32(16);
  const quint32 used = info.u32(32);
  if (used > 256 && header.bitCount <= 8) throw BadMetafile("bad bitmap colour table");
  // A count of zero means a full table for up to 8 bits, and none above that. At 4 bits this makes
  // 16 entries, or 64 bytes.
  const qsizetype colours = used                   ? used
                            : header.bitCount <= 8 ? qsizetype(1) << header.bitCount
                                                   : 0;
  header.tableSize = colours * 4;
  // Masks follow the header only in its 40-byte form, as three or four 32-bit values; longer
  // headers contain them and already count them in their size.
  if (size == kInfoHeaderSize && header.compression == kBitFields) header.tableSize += 12;
  if (size == kInfoHeaderSize && header.compression == kAlphaBitFields) header.tableSize += 16;
  return header;
}

bool usable(const DibHeader& header) {
  switch (header.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      return false;
  }
  // In 64 bits, negating the lowest 32-bit height cannot overflow, nor can the product below.
  const qint64 height = header.height < 0 ? -header.height : header.height;
  return header.width > 0 && height > 0 && header.width * height <= kMaxBitmapPixels;
}

}  // namespace

std::optional<Dib> DecodeDib(QByteArrayView info, QByteArrayView bits) {
  try {
    const DibHeader header = readHeader(Bytes(info));
    if (!usable(header)) return std::nullopt;
    // Qt's BMP reader does the decoding once the file header is put in front.
    const qsizetype infoSize = qsizetype(Bytes(info).u32(0)) + header.tableSize;
    // The table size comes from header fields, so it may claim more than the record holds; first()
    // below needs it to fit.
    if (infoSize > info.size()) return std::nullopt;
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian(quint32(14 + infoSize + bits.size()), file.data() + 2);
    // Offset 10 of the file header says where the pixels begin. A 40-byte header with a full 4-bit
    // table gives 14 + 40 + 64 = 118.
    qToLittleEndian(quint32(14 + infoSize), file.data() + 10);
    file.append(info.first(infoSize)).append(bits);
    QImage image = QImage::fromData(file, "BMP");
    if (image.isNull()) return std::nullopt;
    // Qt has already put the rows in top-down order, so the stored direction survives only in this
    // flag.
    return Dib{image.convertToFormat(QImage::Format_RGB32), header.height > 0};
  } catch (const BadMetafile&) {
    return std::nullopt;
  }
}

std::optional<Dib> DecodePackedDib(QByteArrayView packed) {
  try {
    const Bytes bytes(packed);
    // The pixels have no offset of their own here: they start right after the header, masks and
    // colour table.
    const qsizetype infoSize = qsizetype(bytes.u32(0)) + readHeader(bytes).tableSize;
    if (infoSize > packed.size()) return std::nullopt;
    return DecodeDib(packed.first(infoSize), packed.sliced(infoSize));
  } catch (const BadMetafile&) {
    return std::nullopt;
  }
}

RasterOperation RasterOperationOf(quint32 rop, bool hasSource) {
  using Mode = QPainter::CompositionMode;
  using Index = RasterOperationIndex;
  // For example, 0x00CC0020 gives 0xCC, SrcCopy; the other bytes are ignored.
  const auto index = Index(rop >> 16 & 0xFF);
  switch (index) {
    case Index::Blackness:
      return {Blit::Fill::Black, Mode::CompositionMode_SourceOver};
    case Index::Whiteness:
      return {Blit::Fill::White, Mode::CompositionMode_SourceOver};
    case Index::DstInvert:
      return {Blit::Fill::Destination, Mode::RasterOp_NotDestination};
    case Index::PatCopy:
      return {Blit::Fill::Brush, Mode::CompositionMode_SourceOver};
    case Index::PatInvert:
      return {Blit::Fill::Brush, Mode::RasterOp_SourceXorDestination};
    default:
      break;
  }
  // The operations above need no bitmap and are settled first. Whatever else arrives without one
  // paints the brush, so SrcAnd with no source acts like PatCopy.
  if (!hasSource) return {Blit::Fill::Brush, Mode::CompositionMode_SourceOver};
  switch (index) {
    case Index::SrcAnd:
      return {Blit::Fill::Image, Mode::RasterOp_SourceAndDestination};
    case Index::SrcPaint:
      return {Blit::Fill::Image, Mode::RasterOp_SourceOrDestination};
    case Index::SrcInvert:
      return {Blit::Fill::Image, Mode::RasterOp_SourceXorDestination};
    case Index::SrcErase:
      return {Blit::Fill::Image, Mode::RasterOp_SourceAndNotDestination};
    case Index::NotSrcCopy:
      return {Blit::Fill::Image, Mode::RasterOp_NotSource};
    case Index::NotSrcErase:
      return {Blit::Fill::Image, Mode::RasterOp_NotSourceAndNotDestination};
    case Index::MergePaint:
      return {Blit::Fill::Image, Mode::RasterOp_NotSourceOrDestination};
    default:  // SRCCOPY and the rest
      return {Blit::Fill::Image, Mode::CompositionMode_SourceOver};
  }
}

}  // namespace vx::metafile
