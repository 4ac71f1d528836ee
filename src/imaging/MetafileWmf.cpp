// The placeable WMF records of the metafile reader.
#include "imaging/MetafileCodes.h"
#include "imaging/MetafileParser.h"
#include "imaging/MetafileText.h"

namespace vx {
namespace {

using metafile::BadMetafile;
using Command = metafile::Command;
using Op = metafile::Op;

using metafile::Code;
using metafile::WmfRecord;

// Slots run from 0 to 4095; the limit also bounds the linear search in wmfCreate.
constexpr quint32 kMaxWmfObjects = 4096;

// Object-creating records the reader does not draw with; each still takes a slot.
bool isOtherObjectRecord(WmfRecord function) {
  // A creating record left out of this list would take no slot, and the objects created after it
  // would land one slot lower than the file's SelectObject indices expect.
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

// Reads the 22-byte placeable header, the standard header and then the records one by one. Results
// go to file_ and, through the record handlers, to the device context and the commands. The loop
// also ends quietly when fewer than 6 bytes are left, so a file without an Eof record is accepted.
void MetafileParser::parseWmf() {
  const qint16 left = bytes_.i16(6), top = bytes_.i16(8), right = bytes_.i16(10),
               bottom = bytes_.i16(12);
  const quint16 inch = bytes_.u16(14);
  if (inch == 0) throw BadMetafile("metafile has no resolution");
  // The frame counts units of 1/inch inch, drawn at 96 pixels per inch: a width of 2880 with inch
  // 1440 gives 192 pixels. A reversed frame gives 0, and a side over the limit becomes kMaxSide +
  // 1, so it still shows as too large.
  file_->size_ =
      QSize(int(std::clamp<qint64>((qint64(right) - left) * 96 / inch, 0, kMaxSide + 1)),
            int(std::clamp<qint64>((qint64(bottom) - top) * 96 / inch, 0, kMaxSide + 1)));
  // The frame serves as the window until SetWindowOrg and SetWindowExt records replace it.
  file_->origin_ = QPointF(left, top);
  file_->extent_ = QPointF(double(right) - left, double(bottom) - top);
  const qsizetype headerAt = 22;
  const qsizetype headerWords = bytes_.u16(headerAt + 2);
  // The standard header gives its own length in words; 9 words are 18 bytes, and a longer header
  // is skipped whole.
  if (headerWords < 9) throw BadMetafile("bad metafile header");
  bytes_.need(headerAt, headerWords * 2);
  qsizetype at = headerAt + headerWords * 2;
  while (at + 6 <= bytes_.size()) {
    const qint64 words = bytes_.u32(at);
    const quint16 function = bytes_.u16(at + 4);
    // The length includes the record's own three-word head. Below 3 the parameter size passed on
    // would be negative, and 0 would leave the loop at the same record for ever.
    if (words < 3) throw BadMetafile("bad record length");
    bytes_.need(at, qsizetype(words * 2));
    if (WmfRecord(function) == WmfRecord::Eof) return;
    countRecord();
    // Handlers get the offset of the parameters and their size in bytes: a record of 5 words has
    // 10 - 6 = 4 of them, room for one point.
    wmfRecord(WmfRecord(function), at + 6, qsizetype(words * 2 - 6));
    at += qsizetype(words * 2);
  }
}

// WMF stores coordinates last-first: (y, x) and (bottom, right, top, left).
QPointF MetafileParser::wmfPoint(qsizetype at) const {
  return QPointF(bytes_.i16(at + 2), bytes_.i16(at));
}

// The words 40, 30, 20, 10 give the corners (10, 20) and (30, 40). The corners are not sorted, so
// a reversed rectangle keeps its negative size.
QRectF MetafileParser::wmfRect(qsizetype at) const {
  return QRectF(wmfPoint(at + 4), wmfPoint(at));
}

std::vector<QPointF> MetafileParser::wmfPoints(qsizetype at, qsizetype size) {
  const quint16 count = bytes_.u16(at);
  // Three points need 2 + 12 bytes. The check precedes the loop, so a false count allocates
  // nothing; if the count itself does not fit, size - 2 is negative and even 0 points are refused.
  if (qint64(count) * 4 > size - 2) throw BadMetafile("point count runs past the record");
  std::vector<QPointF> points;
  // Polygon vertices are stored x first, unlike the points wmfPoint reads.
  for (quint16 i = 0; i < count; ++i)
    points.emplace_back(bytes_.i16(at + 2 + i * 4), bytes_.i16(at + 4 + i * 4));
  return points;
}

// The number of polygons, the count of each, then all their points.
std::vector<std::vector<QPointF>> MetafileParser::wmfPolyPolygon(qsizetype at, qsizetype size) {
  const quint16 lists = bytes_.u16(at);
  qint64 total = 0;
  for (quint16 i = 0; i < lists; ++i) total += bytes_.u16(at + 2 + i * 2);
  // Two polygons of 3 and 4 points need 2 + 4 + 28 = 34 bytes. The sum is 64-bit because the
  // largest counts would overflow 32 bits.
  if (2 + qint64(lists) * 2 + total * 4 > size)
    throw BadMetafile("point count runs past the record");
  std::vector<std::vector<QPointF>> result;
  // One cursor runs on through all the lists, since each polygon's points directly follow those of
  // the one before.
  qsizetype point = at + 2 + qsizetype(lists) * 2;
  for (quint16 i = 0; i < lists; ++i) {
    const quint16 count = bytes_.u16(at + 2 + i * 2);
    std::vector<QPointF> points;
    for (quint16 k = 0; k < count; ++k, point += 4)
      points.emplace_back(bytes_.i16(point), bytes_.i16(point + 2));
    result.push_back(std::move(points));
  }
  return result;
}

void MetafileParser::wmfShape(Op op, qsizetype at) {
  const QRectF rect = wmfRect(at);
  add({op, {}, 0, {rect.topLeft(), rect.bottomRight()}});
}

void MetafileParser::wmfRecord(WmfRecord function, qsizetype at, qsizetype size) {
  // A group returns true when it took the record. No function belongs to two groups, so their
  // order does not change the result; functions unknown here and in the switch are skipped.
  if (wmfShapeRecord(function, at, size) || wmfObjectRecord(function, at, size) ||
      wmfStateRecord(function, at))
    return;
  switch (function) {
    case WmfRecord::TextOut:
      wmfTextOut(at, size);
      break;
    case WmfRecord::ExtTextOut:
      wmfExtTextOut(at, size);
      break;
    case WmfRecord::DibBitBlt:
    case WmfRecord::DibStretchBlt:
      wmfDibBitBlt(function, at, size);
      break;
    case WmfRecord::StretchDib:
      wmfStretchDib(at, size);
      break;
    case WmfRecord::PatBlt:
      // After the raster operation come height, width, y and x. There is no source, so the source
      // area stays empty.
      blit(bytes_.u32(at), false, std::nullopt,
           QRectF(wmfPoint(at + 8), QSizeF(bytes_.i16(at + 6), bytes_.i16(at + 4))), {});
      break;
    default:
      break;
  }
}

bool MetafileParser::wmfShapeRecord(WmfRecord function, qsizetype at, qsizetype size) {
  switch (function) {
    case WmfRecord::MoveTo:
      moveTo(wmfPoint(at));
      return true;
    case WmfRecord::LineTo:
      line(wmfPoint(at));
      return true;
    case WmfRecord::Rectangle:
      wmfShape(Op::Rect, at);
      return true;
    case WmfRecord::Ellipse:
      wmfShape(Op::Ellipse, at);
      return true;
    case WmfRecord::Polygon:
    case WmfRecord::Polyline:
      // Both records have the same layout; the flag closes the figure for Polygon alone.
      polygon(wmfPoints(at, size), function == WmfRecord::Polygon);
      return true;
    case WmfRecord::PolyPolygon:
      polyPolygon(wmfPolyPolygon(at, size), true);
      return true;
    default:
      return false;
  }
}

bool MetafileParser::wmfStateRecord(WmfRecord function, qsizetype at) {
  switch (function) {
    case WmfRecord::SetWindowOrg:
      // With windowSet_ true the record leaves the origin as it is but still counts as handled;
      // the extent below follows the same rule.
      if (!windowSet_) file_->origin_ = wmfPoint(at);
      return true;
    case WmfRecord::SetWindowExt:
      if (!windowSet_) file_->extent_ = wmfPoint(at);
      return true;
    case WmfRecord::SetPolyFillMode:
      // Any value other than Winding selects the odd-even rule.
      dc_.fillRule = bytes_.u16(at) == Code(metafile::PolyFillMode::Winding) ? Qt::WindingFill
                                                                             : Qt::OddEvenFill;
      return true;
    case WmfRecord::SetTextColor:
      dc_.text.colour = colorRef(bytes_.u32(at));
      return true;
    case WmfRecord::SetBkColor:
      dc_.text.background = colorRef(bytes_.u32(at));
      return true;
    case WmfRecord::SetBkMode:
      dc_.text.opaque = bytes_.u16(at) == Code(metafile::BackgroundMode::Opaque);
      return true;
    case WmfRecord::SetTextAlign:
      dc_.text.align = bytes_.u16(at);
      return true;
    case WmfRecord::SaveDc:
      saveDc();
      return true;
    case WmfRecord::RestoreDc:
      // Read as signed because RESTOREDC counts back from the newest saved state with negative
      // numbers: -1 is the last one saved.
      restoreDc(bytes_.i16(at));
      return true;
    case WmfRecord::ExcludeClipRect:
    case WmfRecord::IntersectClipRect:
      clip(function == WmfRecord::ExcludeClipRect ? Op::ClipExclude : Op::ClipIntersect,
           wmfRect(at));
      return true;
    default:
      return false;
  }
}

bool MetafileParser::wmfObjectRecord(WmfRecord function, qsizetype at, qsizetype size) {
  switch (function) {
    case WmfRecord::CreatePenIndirect:
      // The pen width is stored as a point of which x alone is used; its y fills the word at
      // offset 4, so the colour starts at 6.
      wmfCreate(penCommand(bytes_.u16(at), bytes_.i16(at + 2), bytes_.u32(at + 6)));
      return true;
    case WmfRecord::CreateBrushIndirect:
      wmfCreate(brushCommand(bytes_.u16(at), bytes_.u32(at + 2)));
      return true;
    case WmfRecord::CreateFontIndirect: {
      Command font{Op::Font};
      // The record's end is passed along because the face name may be stored shorter than its full
      // 32 bytes.
      font.font =
          std::make_shared<metafile::FontSpec>(metafile::ReadWmfLogFont(bytes_, at, at + size));
      wmfCreate(std::move(font));
      return true;
    }
    case WmfRecord::SelectObject:
      select(bytes_.u16(at));
      return true;
    case WmfRecord::DeleteObject:
      objects_.erase(bytes_.u16(at));
      return true;
    default:
      if (!isOtherObjectRecord(function)) return false;
      wmfCreate({Op::NoBrush});
      return true;
  }
}

// A new WMF object takes the lowest free slot of the object table.
void MetafileParser::wmfCreate(Command command) {
  // With slots 0, 1 and 2 taken and 1 deleted, the next object gets 1 and the one after it 3.
  // Creating records name no slot, so later SelectObject indices are right only if this rule is
  // kept.
  quint32 slot = 0;
  while (objects_.count(slot)) ++slot;
  if (slot >= kMaxWmfObjects) throw BadMetafile("object table overflow");
  objects_[slot] = std::move(command);
}

// TEXTOUT: the length, the string (padded to whole words), y and x.
void MetafileParser::wmfTextOut(qsizetype at, qsizetype size) {
  const quint16 length = bytes_.u16(at);
  // A string of 5 bytes fills 6, which puts the point at at + 8 and makes the record at least 12
  // bytes long.
  const qsizetype point = at + 2 + (qsizetype(length) + 1) / 2 * 2;
  if (point + 4 > at + size) throw BadMetafile("text runs past its record");
  TextRecord recorded;
  // Decoded now, with the font selected at this point, since a later record may select one with
  // another character set.
  recorded.text = metafile::DecodeAnsiText(bytes_.slice(at + 2, length), dc_.text.font.charset);
  recorded.reference = wmfPoint(point);
  text(std::move(recorded));
}

// EXTTEXTOUT: y, x, the length, the options, the rectangle when the options
// use it, the string (padded to whole words), then optionally the advances.
void MetafileParser::wmfExtTextOut(qsizetype at, qsizetype size) {
  const quint16 length = bytes_.u16(at + 4);
  const quint16 options = bytes_.u16(at + 6);
  TextRecord recorded;
  recorded.reference = wmfPoint(at);
  recorded.options = options;
  qsizetype string = at + 8;
  if (options & (metafile::kTextOpaque | metafile::kTextClipped)) {
    // Unlike wmfRect's fields, these are stored as left, top, right, bottom.
    recorded.rect = QRectF(QPointF(bytes_.i16(string), bytes_.i16(string + 2)),
                           QPointF(bytes_.i16(string + 4), bytes_.i16(string + 6)));
    string += 8;
  }
  const QByteArrayView bytes = bytes_.slice(string, length);
  recorded.text = metafile::DecodeAnsiText(bytes, dc_.text.font.charset);
  const qsizetype dx = string + (qsizetype(length) + 1) / 2 * 2;
  // Advances are optional, so a record without room for them is no error. They come one per byte
  // and are dropped when decoding changes the length, as when 4 Shift_JIS bytes become 2
  // characters: they would no longer match the characters by index.
  if (dx + qsizetype(length) * 2 <= at + size && recorded.text.size() == length) {
    for (quint16 i = 0; i < length; ++i) recorded.advances.push_back(bytes_.i16(dx + 2 * i));
  }
  text(std::move(recorded));
}

// DIBBITBLT and DIBSTRETCHBLT: the raster operation, (for DIBSTRETCHBLT) the
// source size, the source origin, a reserved word when there is no bitmap,
// the destination size and origin, then the bitmap.
void MetafileParser::wmfDibBitBlt(WmfRecord function, qsizetype at, qsizetype size) {
  const bool stretch = function == WmfRecord::DibStretchBlt;
  // The high byte of the function code is the number of parameter words without a bitmap: 9 for
  // DibBitBlt, so exactly 18 bytes mean no source.
  const bool source = hasBitmap(function, size);
  qsizetype field = at + 4;
  QSizeF sourceSize;
  if (stretch) {
    sourceSize = QSizeF(bytes_.i16(field + 2), bytes_.i16(field));
    field += 4;
  }
  const QPointF sourceAt = wmfPoint(field);
  // For DibBitBlt the target fields start at at + 8 with a bitmap and at at + 10 without one.
  field += source ? 4 : 6;
  const QRectF target(wmfPoint(field + 4), QSizeF(bytes_.i16(field + 2), bytes_.i16(field)));
  field += 8;
  // A plain blit does not scale, so its one recorded size holds for both areas.
  if (!stretch) sourceSize = target.size();
  std::optional<metafile::Dib> dib;
  if (source) dib = metafile::DecodePackedDib(bytes_.slice(field, at + size - field));
  if (dib) dib->bottomUp = false;  // a device context's rows count from the top
  blit(bytes_.u32(at), source, std::move(dib), target, QRectF(sourceAt, sourceSize));
}

// STRETCHDIB: the raster operation, the colour usage, the source size and
// origin, the destination size and origin, then the bitmap.
void MetafileParser::wmfStretchDib(qsizetype at, qsizetype size) {
  const QSizeF sourceSize(bytes_.i16(at + 8), bytes_.i16(at + 6));
  const QPointF sourceAt = wmfPoint(at + 10);
  const QRectF target(wmfPoint(at + 18), QSizeF(bytes_.i16(at + 16), bytes_.i16(at + 14)));
  std::optional<metafile::Dib> dib;
  // A palette's colour indices cannot be resolved.
  if (bytes_.u16(at + 4) != Code(metafile::ColourUsage::PaletteColours))
    dib = metafile::DecodePackedDib(bytes_.slice(at + 22, std::max<qsizetype>(0, size - 22)));
  // The source flag stays true even when dib is empty, which keeps this record distinct from a
  // PatBlt that has no source at all.
  blit(bytes_.u32(at), true, std::move(dib), target, QRectF(sourceAt, sourceSize));
}

}  // namespace vx
