/*
 * Turns a placeable WMF into a Recording by walking its records in file order and passing their
 * fields to recorder_. read() takes the size and first window from the headers, then steps on by
 * each record's stated length, while record() offers it to the shape, object and state handlers
 * before the text and blit ones. File order matters because recorder_ holds the device context and
 * object table: text is decoded with the font selected so far, and a new object takes the lowest
 * slot free at that moment. Impossible record lengths and point counts throw BadMetafile.
 */
#include "imaging/MetafileWmfReader.h"

#include "imaging/MetafileCodes.h"
#include "imaging/MetafileText.h"

namespace vx::metafile {
namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
// Checked in create() before an object is stored, so slot 4095 is the last one usable.
constexpr quint32 kMaxWmfObjects = 4096;

// Object-creating records the reader does not draw with; each still takes a slot.
bool isOtherObjectRecord(WmfRecord function) {
  switch (function) {
    case WmfRecord::CreatePalette:
    case WmfRecord::CreatePatternBrush:
    case WmfRecord::CreateRegion:
    case WmfRecord::DibCreatePatternBrush:
    case WmfRecord::CreateBrush:
      return true;
    default:
      return false;
  }
}

// A record of a blit without a bitmap has only its fixed fields.
bool hasBitmap(WmfRecord function, qsizetype size) { return size != 2 * (Code(function) >> 8); }

}  // namespace

bool MetafileWmfReader::recognises(const Bytes& bytes) {
  // The size is tested first, so the key is read only when a whole 22-byte placeable header is
  // there. read() does not look at the key itself and relies on this test having been made.
  return bytes.size() >= 22 && bytes.u32(0) == kPlaceableKey;
}

// Fills the recording held by recorder_ and moves it out at the end, so a reader serves for one
// read.
Recording MetafileWmfReader::read() {
  Recording& out = recorder_.recording();
  const qint16 left = bytes_.i16(6), top = bytes_.i16(8), right = bytes_.i16(10),
               bottom = bytes_.i16(12);
  const quint16 inch = bytes_.u16(14);
  if (inch == 0) throw BadMetafile("metafile has no resolution");
  // A frame 720 units high with inch 1440 is half an inch, 720 * 96 / 1440 = 48 pixels. Sides are
  // held between 0 and 20001, one more than kMaxSide, so a picture that is too large can still be
  // told from one at the limit.
  out.size = QSize(int(std::clamp<qint64>((qint64(right) - left) * 96 / inch, 0,
                                          MetafileRecorder::kMaxSide + 1)),
                   int(std::clamp<qint64>((qint64(bottom) - top) * 96 / inch, 0,
                                          MetafileRecorder::kMaxSide + 1)));
  out.origin = QPointF(left, top);
  out.extent = QPointF(double(right) - left, double(bottom) - top);
  const qsizetype headerAt = 22;
  const qsizetype headerWords = bytes_.u16(headerAt + 2);
  // The length is in words and covers the header itself; the records start after it, at byte 40
  // for the usual 9 words.
  if (headerWords < 9) throw BadMetafile("bad metafile header");
  bytes_.need(headerAt, headerWords * 2);
  qsizetype at = headerAt + headerWords * 2;
  // A record head takes 6 bytes, the length and the function. Fewer bytes at the end are ignored,
  // and a missing Eof record is no error.
  while (at + 6 <= bytes_.size()) {
    const qint64 words = bytes_.u32(at);
    const quint16 function = bytes_.u16(at + 4);
    // Three words are the head alone, a record without parameters. A length of 0 would never move
    // the loop on.
    if (words < 3) throw BadMetafile("bad record length");
    bytes_.need(at, qsizetype(words * 2));
    // Leaves the loop without counting the record; bytes after it are not read.
    if (WmfRecord(function) == WmfRecord::Eof) break;
    recorder_.countRecord();
    record(WmfRecord(function), at + 6, qsizetype(words * 2 - 6));
    at += qsizetype(words * 2);
  }
  return recorder_.finish();
}

// WMF stores coordinates last-first: (y, x) and (bottom, right, top, left).
QPointF MetafileWmfReader::point(qsizetype at) const {
  return QPointF(bytes_.i16(at + 2), bytes_.i16(at));
}

// The second stored point is the top left corner: the words 9, 8, 2, 1 give (1, 2) to (8, 9).
QRectF MetafileWmfReader::rect(qsizetype at) const { return QRectF(point(at + 4), point(at)); }

std::vector<QPointF> MetafileWmfReader::points(qsizetype at, qsizetype size) {
  const quint16 count = bytes_.u16(at);
  // The count is compared with the record's size, not the file's, so points cannot be taken from
  // the next record. A count of 5 needs 22 bytes.
  if (qint64(count) * 4 > size - 2) throw BadMetafile("point count runs past the record");
  std::vector<QPointF> points;
  for (quint16 i = 0; i < count; ++i)
    points.emplace_back(bytes_.i16(at + 2 + i * 4), bytes_.i16(at + 4 + i * 4));
  return points;
}

// The number of polygons, the count of each, then all their points.
std::vector<std::vector<QPointF>> MetafileWmfReader::polyPolygonPoints(qsizetype at,
                                                                       qsizetype size) {
  const quint16 lists = bytes_.u16(at);
  qint64 total = 0;
  // The counts are added up first, so the one check below covers every list before any point is
  // stored.
  for (quint16 i = 0; i < lists; ++i) total += bytes_.u16(at + 2 + i * 2);
  if (2 + qint64(lists) * 2 + total * 4 > size)
    throw BadMetafile("point count runs past the record");
  std::vector<std::vector<QPointF>> result;
  // Carried from list to list and never reset: with counts 3 and 4 the second list starts 12 bytes
  // after the first.
  qsizetype pointAt = at + 2 + qsizetype(lists) * 2;
  for (quint16 i = 0; i < lists; ++i) {
    const quint16 count = bytes_.u16(at + 2 + i * 2);
    std::vector<QPointF> listPoints;
    for (quint16 k = 0; k < count; ++k, pointAt += 4)
      listPoints.emplace_back(bytes_.i16(pointAt), bytes_.i16(pointAt + 2));
    result.push_back(std::move(listPoints));
  }
  return result;
}

void MetafileWmfReader::shape(Op op, qsizetype at) {
  // The local variable hides the method of the same name, hence this->.
  const QRectF rect = this->rect(at);
  recorder_.shape(op, rect.topLeft(), rect.bottomRight());
}

void MetafileWmfReader::record(WmfRecord function, qsizetype at, qsizetype size) {
  // Evaluation stops at the first group that returns true, so one record is handled once. The blit
  // and text records below are in none of the groups.
  if (shapeRecord(function, at, size) || objectRecord(function, at, size) ||
      stateRecord(function, at))
    return;
  switch (function) {
    case WmfRecord::TextOut:
      textOut(at, size);
      break;
    case WmfRecord::ExtTextOut:
      extTextOut(at, size);
      break;
    case WmfRecord::DibBitBlt:
    case WmfRecord::DibStretchBlt:
      dibBitBlt(function, at, size);
      break;
    case WmfRecord::StretchDib:
      stretchDib(at, size);
      break;
    case WmfRecord::PatBlt:
      // Height comes before width and y before x, so the size is read in reverse just as the point
      // is. A pattern blit has no source area.
      recorder_.blit(bytes_.u32(at), false, std::nullopt,
                     {QRectF(point(at + 8), QSizeF(bytes_.i16(at + 6), bytes_.i16(at + 4))), {}});
      break;
    default:
      break;
  }
}

bool MetafileWmfReader::shapeRecord(WmfRecord function, qsizetype at, qsizetype size) {
  switch (function) {
    case WmfRecord::MoveTo:
      recorder_.moveTo(point(at));
      return true;
    case WmfRecord::LineTo:
      recorder_.line(point(at));
      return true;
    case WmfRecord::Rectangle:
      shape(Op::Rect, at);
      return true;
    case WmfRecord::Ellipse:
      shape(Op::Ellipse, at);
      return true;
    case WmfRecord::Polygon:
    case WmfRecord::Polyline:
      // The stored points are the same for both; a Polyline is left open.
      recorder_.polygon(points(at, size), function == WmfRecord::Polygon);
      return true;
    case WmfRecord::PolyPolygon:
      recorder_.polyPolygon(polyPolygonPoints(at, size), true);
      return true;
    default:
      return false;
  }
}

bool MetafileWmfReader::stateRecord(WmfRecord function, qsizetype at) {
  switch (function) {
    case WmfRecord::SetWindowOrg:
      // The recording has one window, so this replaces the header's frame, and the last such
      // record in the file counts.
      recorder_.recording().origin = point(at);
      return true;
    case WmfRecord::SetWindowExt:
      recorder_.recording().extent = point(at);
      return true;
    case WmfRecord::SetPolyFillMode:
      recorder_.setPolyFillMode(bytes_.u16(at));
      return true;
    case WmfRecord::SetTextColor:
      recorder_.setTextColour(bytes_.u32(at));
      return true;
    case WmfRecord::SetBkColor:
      recorder_.setBackgroundColour(bytes_.u32(at));
      return true;
    case WmfRecord::SetBkMode:
      recorder_.setBackgroundMode(bytes_.u16(at));
      return true;
    case WmfRecord::SetTextAlign:
      recorder_.setTextAlign(bytes_.u16(at));
      return true;
    case WmfRecord::SaveDc:
      recorder_.saveDc();
      return true;
    case WmfRecord::RestoreDc:
      // The signed read keeps -1, the most recently saved state, from becoming 65535.
      recorder_.restoreDc(bytes_.i16(at));
      return true;
    case WmfRecord::ExcludeClipRect:
    case WmfRecord::IntersectClipRect:
      recorder_.clip(function == WmfRecord::ExcludeClipRect ? Op::ClipExclude : Op::ClipIntersect,
                     rect(at));
      return true;
    default:
      return false;
  }
}

bool MetafileWmfReader::objectRecord(WmfRecord function, qsizetype at, qsizetype size) {
  switch (function) {
    case WmfRecord::CreatePenIndirect:
      // Offset 2 is the x of the width point; its y at offset 4 is not read.
      create(MetafileRecorder::penCommand(bytes_.u16(at), bytes_.i16(at + 2), bytes_.u32(at + 6)));
      return true;
    case WmfRecord::CreateBrushIndirect:
      create(MetafileRecorder::brushCommand(bytes_.u16(at), bytes_.u32(at + 2)));
      return true;
    case WmfRecord::CreateFontIndirect: {
      Command font{Op::Font};
      // at + size is the end of the record, which keeps a short face name from running on into the
      // next one.
      font.font = std::make_shared<FontSpec>(ReadWmfLogFont(bytes_, at, at + size));
      create(std::move(font));
      return true;
    }
    case WmfRecord::SelectObject:
      recorder_.select(bytes_.u16(at));
      return true;
    case WmfRecord::DeleteObject:
      // The slot becomes free, and the next object created may take it.
      recorder_.deleteObject(bytes_.u16(at));
      return true;
    default:
      if (!isOtherObjectRecord(function)) return false;
      // A placeholder command keeps the numbering intact: without it the next object would get
      // this one's index, and SelectObject would pick the wrong one.
      create({Op::NoBrush});
      return true;
  }
}

// A new WMF object takes the lowest free slot of the object table.
void MetafileWmfReader::create(Command command) {
  // Creating records give no index of their own. After slots 0 to 3 are filled and 2 is deleted,
  // the next object goes to 2, then the next to 4.
  const quint32 slot = recorder_.lowestFreeSlot();
  if (slot >= kMaxWmfObjects) throw BadMetafile("object table overflow");
  recorder_.setObject(slot, std::move(command));
}

// TEXTOUT: the length, the string (padded to whole words), y and x.
void MetafileWmfReader::textOut(qsizetype at, qsizetype size) {
  const quint16 length = bytes_.u16(at);
  // Rounds the length up to an even number: 3 bytes of text occupy 4, so the reference point lies
  // at at + 6.
  const qsizetype referenceAt = at + 2 + (qsizetype(length) + 1) / 2 * 2;
  if (referenceAt + 4 > at + size) throw BadMetafile("text runs past its record");
  TextRecord recorded;
  recorded.text = DecodeAnsiText(bytes_.slice(at + 2, length), recorder_.font().charset);
  recorded.reference = point(referenceAt);
  recorder_.text(std::move(recorded));
}

// EXTTEXTOUT: y, x, the length, the options, the rectangle when the options
// use it, the string (padded to whole words), then optionally the advances.
void MetafileWmfReader::extTextOut(qsizetype at, qsizetype size) {
  const quint16 length = bytes_.u16(at + 4);
  const quint16 options = bytes_.u16(at + 6);
  TextRecord recorded;
  recorded.reference = point(at);
  recorded.options = options;
  qsizetype string = at + 8;
  if (options & (kTextOpaque | kTextClipped)) {
    // Stored left, top, right, bottom, so rect() with its reversed order does not fit here.
    recorded.rect = QRectF(QPointF(bytes_.i16(string), bytes_.i16(string + 2)),
                           QPointF(bytes_.i16(string + 4), bytes_.i16(string + 6)));
    string += 8;
  }
  const QByteArrayView bytes = bytes_.slice(string, length);
  recorded.text = DecodeAnsiText(bytes, recorder_.font().charset);
  const qsizetype dx = string + (qsizetype(length) + 1) / 2 * 2;
  // For 5 bytes of text without a rectangle, dx is at + 14 and the advances need 24 bytes in all.
  // If they do not fit, or a multibyte character set yields fewer characters than bytes, they stay
  // empty and the run is drawn with the font's own widths.
  if (dx + qsizetype(length) * 2 <= at + size && recorded.text.size() == length) {
    for (quint16 i = 0; i < length; ++i) recorded.advances.push_back(bytes_.i16(dx + 2 * i));
  }
  recorder_.text(std::move(recorded));
}

// DIBBITBLT and DIBSTRETCHBLT: the raster operation, (for DIBSTRETCHBLT) the
// source size, the source origin, a reserved word when there is no bitmap,
// the destination size and origin, then the bitmap.
void MetafileWmfReader::dibBitBlt(WmfRecord function, qsizetype at, qsizetype size) {
  const bool stretch = function == WmfRecord::DibStretchBlt;
  // Decided from the record's size alone: 18 parameter bytes for DibBitBlt or 22 for DibStretchBlt
  // are just the fixed fields.
  const bool source = hasBitmap(function, size);
  qsizetype field = at + 4;
  QSizeF sourceSize;
  if (stretch) {
    sourceSize = QSizeF(bytes_.i16(field + 2), bytes_.i16(field));
    field += 4;
  }
  const QPointF sourceAt = point(field);
  // The choice shifts all the fields after it: a DibStretchBlt has its target at at + 12 with a
  // bitmap, at at + 14 without.
  field += source ? 4 : 6;
  const QRectF target(point(field + 4), QSizeF(bytes_.i16(field + 2), bytes_.i16(field)));
  field += 8;
  // Without a size of its own the source area is as large as the target, one pixel to one logical
  // unit.
  if (!stretch) sourceSize = target.size();
  std::optional<Dib> dib;
  // The bitmap is given the rest of the record and no more.
  if (source) dib = DecodePackedDib(bytes_.slice(field, at + size - field));
  recorder_.deviceBlit(bytes_.u32(at), source, std::move(dib), {target, {sourceAt, sourceSize}});
}

// STRETCHDIB: the raster operation, the colour usage, the source size and
// origin, the destination size and origin, then the bitmap.
void MetafileWmfReader::stretchDib(qsizetype at, qsizetype size) {
  const QSizeF sourceSize(bytes_.i16(at + 8), bytes_.i16(at + 6));
  const QPointF sourceAt = point(at + 10);
  const QRectF target(point(at + 18), QSizeF(bytes_.i16(at + 16), bytes_.i16(at + 14)));
  std::optional<Dib> dib;
  // A palette's colour indices cannot be resolved.
  if (bytes_.u16(at + 4) != Code(ColourUsage::PaletteColours))
    dib = DecodePackedDib(bytes_.slice(at + 22, std::max<qsizetype>(0, size - 22)));
  // Palette-indexed bitmaps leave dib empty, yet the record is still passed as one with a source,
  // so it is not taken for a brush operation.
  recorder_.blit(bytes_.u32(at), true, std::move(dib), {target, {sourceAt, sourceSize}});
}

}  // namespace vx::metafile
