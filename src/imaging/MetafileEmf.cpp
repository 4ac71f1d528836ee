// The EMF records of the metafile reader.
#include <cmath>

#include "imaging/MetafileCodes.h"
#include "imaging/MetafileParser.h"
#include "imaging/MetafileText.h"

namespace vx {
namespace {

using metafile::BadMetafile;
using Command = metafile::Command;
using Op = metafile::Op;

using metafile::Code;
using metafile::EmfRecord;
// Longer text is skipped rather than treated as a broken file: emfText returns before it reads the
// string. The bound also keeps the character count times the unit size small in the range checks
// there.
constexpr quint32 kMaxTextChars = 1 << 16;
// Created objects whose index reaches this bound are dropped, which limits how far objects_ can
// grow and keeps indexes that carry the stock flag out of it.
constexpr quint32 kMaxObjectIndex = 0x10000;

// Stock objects selected by index with the high bit set.
std::optional<Command> stockObject(quint32 index) {
  using metafile::StockObject;
  // Clearing the flag leaves the StockObject number. emfSelect hands the returned command straight
  // to add, so a stock object takes no slot in objects_.
  switch (StockObject(index & ~metafile::kStockObjectFlag)) {
    case StockObject::WhiteBrush:
      return Command{Op::Brush, Qt::white};
    case StockObject::LightGrayBrush:
      return Command{Op::Brush, QColor(192, 192, 192)};
    case StockObject::GrayBrush:
      return Command{Op::Brush, QColor(128, 128, 128)};
    case StockObject::DarkGrayBrush:
      return Command{Op::Brush, QColor(64, 64, 64)};
    case StockObject::BlackBrush:
      return Command{Op::Brush, Qt::black};
    case StockObject::NullBrush:
      return Command{Op::NoBrush};
    case StockObject::WhitePen:
      return Command{Op::Pen, Qt::white};
    case StockObject::BlackPen:
      return Command{Op::Pen, Qt::black};
    case StockObject::NullPen:
      return Command{Op::NoPen};
    // emfSelect tests isStockFont first, so stock fonts do not get this far. Other numbers, such
    // as the default palette, give nullopt and the selection has no effect.
    default:
      return std::nullopt;
  }
}

// Covers just the polygon and polyline types that share cases in emfShapeRecord. The Bezier and
// PolylineTo cases compare with their own 16-bit type; one of those passed here would give false,
// and its points would be read at twice their width.
bool isSixteenBit(EmfRecord type) {
  switch (type) {
    case EmfRecord::Polygon16:
    case EmfRecord::Polyline16:
    case EmfRecord::PolyPolyline16:
    case EmfRecord::PolyPolygon16:
      return true;
    default:
      return false;
  }
}

// A mode other than Winding, an unknown number included, gives odd-even filling.
Qt::FillRule fillRuleOf(quint32 mode) {
  return mode == Code(metafile::PolyFillMode::Winding) ? Qt::WindingFill : Qt::OddEvenFill;
}

// The default palette has a number inside the range of the fonts, so the range test needs this one
// exclusion. Without it, selecting the palette would reset the current font.
bool isStockFont(quint32 index) {
  using metafile::StockObject;
  const quint32 stock = index & ~metafile::kStockObjectFlag;
  return stock >= Code(StockObject::OemFixedFont) && stock <= Code(StockObject::DefaultGuiFont) &&
         stock != Code(StockObject::DefaultPalette);
}

}  // namespace

// Stores the header's values in file_, then steps from record to record by their lengths. The
// header comes first because window records met in the loop replace the origin and extent it
// supplies. Reaching Eof or having fewer than 8 bytes left ends the walk normally; an impossible
// length throws BadMetafile.
void MetafileParser::parseEmf() {
  file_->enhanced_ = true;
  const qint32 fl = bytes_.i32(24), ft = bytes_.i32(28), fr = bytes_.i32(32), fb = bytes_.i32(36);
  // The frame is in hundredths of a millimetre, 2540 to the inch, and becomes pixels at 96 to the
  // inch: edges 0 and 5080 give 192. Subtracting as doubles avoids 32-bit overflow, and clamping
  // before rounding keeps the result within range for llround.
  const qint64 w =
      std::llround(std::nearbyint(std::clamp((double(fr) - fl) * 96 / 2540, -1.0, 1e6)));
  const qint64 h =
      std::llround(std::nearbyint(std::clamp((double(fb) - ft) * 96 / 2540, -1.0, 1e6)));
  // An inverted frame has a negative side, which becomes 0 here. The upper bound is one past
  // kMaxSide, so an oversized side does not pass for one exactly at the limit.
  file_->size_ = QSize(int(std::clamp<qint64>(w, 0, kMaxSide + 1)),
                       int(std::clamp<qint64>(h, 0, kMaxSide + 1)));
  // Logical units default to device pixels of the bounds rectangle.
  const qint32 bl = bytes_.i32(8), bt = bytes_.i32(12), br = bytes_.i32(16), bb = bytes_.i32(20);
  file_->origin_ = QPointF(bl, bt);
  // The bounds include their last pixel, hence the added 1: left 0 and right 99 give an extent of
  // 100.
  file_->extent_ = QPointF(double(br) - bl + 1, double(bb) - bt + 1);
  // The whole header must be there (80 bytes at least).
  qsizetype at = qsizetype(bytes_.u32(4));
  // The header's own length is also the position of the first record after it.
  if (at < 80) throw BadMetafile("bad metafile header");
  bytes_.need(0, at);
  while (at + 8 <= bytes_.size()) {
    const quint32 type = bytes_.u32(at);
    const quint32 length = bytes_.u32(at + 4);
    // A length of 0 would leave the position unchanged and loop forever, and one below 8 would
    // give the handlers a negative payload size.
    if (length < 8 || length % 4 != 0) throw BadMetafile("bad record length");
    bytes_.need(at, qsizetype(length));
    // Tested before countRecord, so the end record is not counted; bytes after it are not read.
    if (EmfRecord(type) == EmfRecord::Eof) return;
    countRecord();
    // Handlers receive the payload without the 8 bytes of type and length. A 16-byte LineTo at
    // offset 108 is passed as position 116 with size 8, and the next record starts at 124.
    emfRecord(EmfRecord(type), at + 8, qsizetype(length) - 8);
    at += qsizetype(length);
  }
}

QPointF MetafileParser::emfPoint32(qsizetype at) const {
  return QPointF(bytes_.i32(at), bytes_.i32(at + 4));
}

// Takes 4 bytes where emfPoint32 takes 8, which is why the list readers derive their step from
// `small`.
QPointF MetafileParser::emfPoint16(qsizetype at) const {
  return QPointF(bytes_.i16(at), bytes_.i16(at + 2));
}

// The record holds two corners, not a corner and a size. Blit records do store sizes, so they
// build their rectangles without this method.
QRectF MetafileParser::emfRect(qsizetype at) const {
  return QRectF(emfPoint32(at), emfPoint32(at + 8));
}

// Six consecutive floats, 24 bytes, in the order QTransform takes them: the two rows of the
// matrix, then the translation.
QTransform MetafileParser::emfTransform(qsizetype at) const {
  return QTransform(bytes_.f32(at), bytes_.f32(at + 4), bytes_.f32(at + 8), bytes_.f32(at + 12),
                    bytes_.f32(at + 16), bytes_.f32(at + 20));
}

std::vector<QPointF> MetafileParser::emfPoints(qsizetype at, qsizetype size, bool small) {
  const quint32 count = bytes_.u32(at + 16);  // after the bounds rectangle
  const qsizetype step = small ? 4 : 8;
  // Comparing before reserve stops a false count from causing a huge allocation. The product needs
  // 64 bits, since 0x20000000 points of 8 bytes would wrap to 0 in 32. A payload of 36 bytes
  // leaves 16 for points: four small ones or two large ones.
  if (qint64(count) * step > size - 20) throw BadMetafile("point count runs past the record");
  std::vector<QPointF> points;
  points.reserve(count);
  for (quint32 i = 0; i < count; ++i) {
    const qsizetype p = at + 20 + qsizetype(i) * step;
    points.push_back(small ? emfPoint16(p) : emfPoint32(p));
  }
  return points;
}

// Point lists of a poly-polygon record: bounds, the number of lists, the
// number of points, the counts of each list, then the points.
std::vector<std::vector<QPointF>> MetafileParser::emfPolyPolygon(qsizetype at, qsizetype size,
                                                                 bool small) {
  const quint32 lists = bytes_.u32(at + 16);
  const quint32 total = bytes_.u32(at + 20);
  const qsizetype step = small ? 4 : 8;
  // The fixed fields take 24 bytes. Two lists with 7 small points need 8 bytes of counts and 28 of
  // points, so the payload must be at least 60 bytes.
  if (qint64(lists) * 4 + qint64(total) * step > size - 24)
    throw BadMetafile("point count runs past the record");
  std::vector<std::vector<QPointF>> result;
  // The points follow the whole table of counts, at offset 32 for two lists. This position runs on
  // from list to list and is not reset.
  qsizetype point = at + 24 + qsizetype(lists) * 4;
  // Summed in 64 bits so that large counts cannot wrap back below the total.
  quint64 used = 0;
  for (quint32 i = 0; i < lists; ++i) {
    const quint32 count = bytes_.u32(at + 24 + qsizetype(i) * 4);
    used += count;
    // Tested before the list is allocated or read, which keeps the reads inside the area checked
    // above. With a total of 7, counts 4 and 3 pass while 4 and 5 throw. A smaller sum is accepted
    // and the surplus points stay unread.
    if (used > total) throw BadMetafile("poly-polygon counts exceed its points");
    std::vector<QPointF> points;
    points.reserve(count);
    for (quint32 k = 0; k < count; ++k, point += step)
      points.push_back(small ? emfPoint16(point) : emfPoint32(point));
    result.push_back(std::move(points));
  }
  return result;
}

// Offers the record to each group in turn; the first that returns true has consumed it and the
// rest are not called. Text and bitmap records come last, and types nobody handles are ignored.
void MetafileParser::emfRecord(EmfRecord type, qsizetype at, qsizetype size) {
  if (emfShapeRecord(type, at, size) || emfPathRecord(type, at) ||
      emfObjectRecord(type, at, size) || emfStateRecord(type, at))
    return;
  // Text and bitmap offsets count from the record's first byte, so the 8 bytes dropped by parseEmf
  // are added back.
  const qsizetype record = at - 8, end = at + size;
  switch (type) {
    case EmfRecord::ExtTextOutA:
    case EmfRecord::ExtTextOutW:
      emfText(type == EmfRecord::ExtTextOutW, record, end);
      break;
    case EmfRecord::BitBlt:
    case EmfRecord::StretchBlt:
      emfBitBlt(record, end, type == EmfRecord::StretchBlt);
      break;
    case EmfRecord::StretchDiBits:
      emfStretchDiBits(record, end);
      break;
    default:
      break;
  }
}

bool MetafileParser::emfShapeRecord(EmfRecord type, qsizetype at, qsizetype size) {
  switch (type) {
    case EmfRecord::MoveToEx:
      moveTo(emfPoint32(at));
      return true;
    case EmfRecord::LineTo:
      line(emfPoint32(at));
      return true;
    case EmfRecord::Rectangle:
    case EmfRecord::Ellipse:
    case EmfRecord::RoundRect:
      // The first two points are opposite corners. The third, present for RoundRect alone, is the
      // size of the rounding; the other shapes store a null point instead.
      add({type == EmfRecord::Rectangle ? Op::Rect
           : type == EmfRecord::Ellipse ? Op::Ellipse
                                        : Op::RoundRect,
           {},
           0,
           {emfPoint32(at), emfPoint32(at + 8)},
           type == EmfRecord::RoundRect ? emfPoint32(at + 16) : QPointF()});
      return true;
    case EmfRecord::PolyBezier:
    case EmfRecord::PolyBezier16:
      // The last argument separates the plain curve from the To form, which continues from the
      // current position.
      bezier(emfPoints(at, size, type == EmfRecord::PolyBezier16), false);
      return true;
    case EmfRecord::PolyBezierTo:
    case EmfRecord::PolyBezierTo16:
      bezier(emfPoints(at, size, type == EmfRecord::PolyBezierTo16), true);
      return true;
    case EmfRecord::PolylineTo:
    case EmfRecord::PolylineTo16:
      // Each point goes through line, exactly as if it had come in its own LineTo record.
      for (const QPointF& point : emfPoints(at, size, type == EmfRecord::PolylineTo16)) line(point);
      return true;
    case EmfRecord::PolyPolyline:
    case EmfRecord::PolyPolyline16:
    case EmfRecord::PolyPolygon:
    case EmfRecord::PolyPolygon16:
      polyPolygon(emfPolyPolygon(at, size, isSixteenBit(type)),
                  type == EmfRecord::PolyPolygon || type == EmfRecord::PolyPolygon16);
      return true;
    case EmfRecord::Polygon:
    case EmfRecord::Polyline:
    case EmfRecord::Polygon16:
    case EmfRecord::Polyline16:
      polygon(emfPoints(at, size, isSixteenBit(type)),
              type == EmfRecord::Polygon || type == EmfRecord::Polygon16);
      return true;
    default:
      return false;
  }
}

bool MetafileParser::emfPathRecord(EmfRecord type, qsizetype at) {
  switch (type) {
    case EmfRecord::SetPolyFillMode:
      dc_.fillRule = fillRuleOf(bytes_.u32(at));
      return true;
    case EmfRecord::BeginPath:
      path_ = QPainterPath();
      // The path copies the rule in force now; a later SetPolyFillMode changes dc_ and not the
      // open path.
      path_->setFillRule(dc_.fillRule);
      // Starts at the current position, so a LineTo that comes first in the path has the right
      // starting point.
      path_->moveTo(dc_.position);
      return true;
    case EmfRecord::EndPath:
      // An EndPath with no open path keeps the earlier completed path.
      if (path_) completed_ = *path_;
      path_.reset();
      return true;
    case EmfRecord::CloseFigure:
      if (path_) path_->closeSubpath();
      return true;
    case EmfRecord::AbortPath:
      // Drops both the open path and the completed one, so a later fill or stroke does not pick up
      // old geometry.
      path_.reset();
      completed_ = QPainterPath();
      return true;
    case EmfRecord::FillPath:
    case EmfRecord::StrokeAndFillPath:
    case EmfRecord::StrokePath:
      drawCompletedPath(type == EmfRecord::FillPath     ? Op::FillPath
                        : type == EmfRecord::StrokePath ? Op::StrokePath
                                                        : Op::DrawPath);
      return true;
    default:
      return false;
  }
}

bool MetafileParser::emfStateRecord(EmfRecord type, qsizetype at) {
  switch (type) {
    case EmfRecord::SetWindowExtEx:
      // Written to file_, not to dc_, so the last such record decides for the whole picture;
      // windowSet_ notes that the header's default was replaced.
      file_->extent_ = emfPoint32(at);
      windowSet_ = true;
      return true;
    case EmfRecord::SetWindowOrgEx:
      file_->origin_ = emfPoint32(at);
      windowSet_ = true;
      return true;
    case EmfRecord::SetTextColor:
      dc_.text.colour = colorRef(bytes_.u32(at));
      return true;
    case EmfRecord::SetBkColor:
      dc_.text.background = colorRef(bytes_.u32(at));
      return true;
    case EmfRecord::SetBkMode:
      dc_.text.opaque = bytes_.u32(at) == Code(metafile::BackgroundMode::Opaque);
      return true;
    case EmfRecord::SetTextAlign:
      dc_.text.align = bytes_.u32(at);
      return true;
    case EmfRecord::SaveDc:
      saveDc();
      return true;
    case EmfRecord::RestoreDc:
      // Read as signed because relative levels are negative: -1 means the most recent save.
      restoreDc(bytes_.i32(at));
      return true;
    case EmfRecord::SetWorldTransform:
      setWorldTransform(emfTransform(at));
      return true;
    case EmfRecord::ModifyWorldTransform:
      emfModifyWorldTransform(at);
      return true;
    case EmfRecord::ExcludeClipRect:
    case EmfRecord::IntersectClipRect:
      clip(type == EmfRecord::ExcludeClipRect ? Op::ClipExclude : Op::ClipIntersect, emfRect(at));
      return true;
    case EmfRecord::ExtSelectClipRgn:
      emfClipRegion(at);
      return true;
    default:
      return false;
  }
}

bool MetafileParser::emfObjectRecord(EmfRecord type, qsizetype at, qsizetype size) {
  switch (type) {
    case EmfRecord::ExtCreatePen:  // the pen's style, width and colour follow five fields
      // Index at 0, style at 20, width at 24. The brush style at 28 is skipped, which is why the
      // colour comes from 32.
      emfObject(bytes_.u32(at),
                penCommand(bytes_.u32(at + 20), bytes_.i32(at + 24), bytes_.u32(at + 32)));
      return true;
    case EmfRecord::CreatePen:
      // The width is stored as a point of which x alone counts, so the y at 12 is passed over and
      // the colour is at 16.
      emfObject(bytes_.u32(at),
                penCommand(bytes_.u32(at + 4), bytes_.i32(at + 8), bytes_.u32(at + 16)));
      return true;
    case EmfRecord::CreateBrushIndirect:
      emfObject(bytes_.u32(at), brushCommand(bytes_.u32(at + 4), bytes_.u32(at + 8)));
      return true;
    case EmfRecord::ExtCreateFontIndirectW: {
      Command font{Op::Font};
      font.font =
          std::make_shared<metafile::FontSpec>(metafile::ReadEmfLogFont(bytes_, at + 4, at + size));
      emfObject(bytes_.u32(at), std::move(font));
      return true;
    }
    case EmfRecord::SelectObject:
      emfSelect(bytes_.u32(at));
      return true;
    case EmfRecord::DeleteObject:
      // Erasing an index that holds nothing, a stock one included, has no effect.
      objects_.erase(bytes_.u32(at));
      return true;
    default:
      return false;
  }
}

void MetafileParser::emfObject(quint32 index, Command command) {
  // Creating an object at an index already in use replaces the earlier one.
  if (index < kMaxObjectIndex) objects_[index] = std::move(command);
}

void MetafileParser::emfSelect(quint32 index) {
  if (!(index & metafile::kStockObjectFlag)) {
    select(index);
  } else if (isStockFont(index)) {
    // Every stock font is reduced to the default FontSpec, set directly in the text state without
    // a command.
    dc_.text.font = metafile::FontSpec();
  } else if (auto stock = stockObject(index)) {
    add(*stock);
  }
}

// Identity, the transform applied before the current one (left multiply),
// after it (right multiply), or set.
void MetafileParser::emfModifyWorldTransform(qsizetype at) {
  // The mode follows the six floats, hence the offset 24 below.
  const QTransform given = emfTransform(at);
  using metafile::WorldTransformMode;
  switch (WorldTransformMode(bytes_.u32(at + 24))) {
    case WorldTransformMode::Identity:
      setWorldTransform(QTransform());
      break;
    case WorldTransformMode::LeftMultiply:
      // Qt applies the left factor first. With a given scale of 2 and a current shift of 10, x = 5
      // becomes 20 here and 30 under RightMultiply.
      setWorldTransform(given * dc_.world);
      break;
    case WorldTransformMode::RightMultiply:
      setWorldTransform(dc_.world * given);
      break;
    case WorldTransformMode::Set:
      setWorldTransform(given);
      break;
    default:
      break;
  }
}

// Only the reset (RGN_COPY without a region) is followed: the rectangles of a
// region are in the recording device's pixels.
void MetafileParser::emfClipRegion(qsizetype at) {
  // The first field is the size of the region data, the second the mode. Other combinations leave
  // the clip as it was.
  if (bytes_.u32(at) == 0 && bytes_.u32(at + 4) == Code(metafile::RegionMode::Copy))
    add({Op::ClipReset});
}

// EMREXTTEXTOUT: bounds, graphics mode, two scales, then the text: reference
// point, character count, string offset, options, rectangle (unless
// ETO_NO_RECT) and the offset of the advances. Offsets count from the record.
void MetafileParser::emfText(bool wide, qsizetype record, qsizetype end) {
  // 36 is the 8-byte record head, 16 bytes of bounds, 4 of graphics mode and 8 of scales.
  const qsizetype emrText = record + 36;
  const quint32 chars = bytes_.u32(emrText + 8);
  const quint32 options = bytes_.u32(emrText + 16);
  // Glyph indexes are font-specific numbers, not characters, so such text is left out without an
  // error.
  if (chars > kMaxTextChars || (options & metafile::kTextGlyphIndex)) return;
  const bool hasRect = !(options & metafile::kTextNoRect);
  // The rectangle's 16 bytes shift this field: it is at record + 72 with a rectangle and at record
  // + 56 without one.
  const qsizetype dxField = emrText + 20 + (hasRect ? 16 : 0);
  TextRecord recorded;
  recorded.reference = emfPoint32(emrText);
  recorded.options = options;
  if (hasRect) recorded.rect = emfRect(emrText + 20);
  recorded.upright = bytes_.u32(record + 24) != Code(metafile::GraphicsMode::Advanced);
  const qsizetype string = record + qsizetype(bytes_.u32(emrText + 12));
  const qsizetype unit = wide ? 2 : 1;
  if (string < record || string + qsizetype(chars) * unit > end)
    throw BadMetafile("text runs past its record");
  if (wide) {
    for (quint32 i = 0; i < chars; ++i) recorded.text.append(QChar(bytes_.u16(string + 2 * i)));
  } else {
    // Decoding depends on the font selected at this moment, so font records must have been applied
    // in file order.
    recorded.text = metafile::DecodeAnsiText(bytes_.slice(string, chars), dc_.text.font.charset);
  }
  const quint32 dxOffset = bytes_.u32(dxField);
  const qsizetype step = options & metafile::kTextPairedDx ? 8 : 4;
  const qsizetype dx = record + qsizetype(dxOffset);
  // Advances are kept just when decoding gave one text unit per recorded character; a multibyte
  // charset can give fewer, and they would no longer line up. Advances outside the record are
  // dropped, whereas a misplaced string throws.
  if (dxOffset != 0 && recorded.text.size() == qsizetype(chars) && dx >= record &&
      dx + qsizetype(chars) * step <= end) {
    // Paired advances hold x and y, and the 8-byte step reads x alone.
    for (quint32 i = 0; i < chars; ++i) recorded.advances.push_back(bytes_.i32(dx + step * i));
  }
  text(std::move(recorded));
}

// The bitmap of a blit record: its BITMAPINFO and pixels, given by the four
// offset and size fields at `fields` (offsets from the record).
std::optional<metafile::Dib> MetafileParser::emfDib(qsizetype record, qsizetype end,
                                                    qsizetype fields) {
  const quint32 infoAt = bytes_.u32(fields), infoSize = bytes_.u32(fields + 4);
  const quint32 bitsAt = bytes_.u32(fields + 8), bitsSize = bytes_.u32(fields + 12);
  if (infoSize == 0) return std::nullopt;
  const qint64 size = end - record;
  // Offset and size are added in 64 bits, so two large values cannot wrap round to a small sum.
  if (qint64(infoAt) + infoSize > size || qint64(bitsAt) + bitsSize > size)
    throw BadMetafile("bitmap runs past its record");
  return metafile::DecodeDib(bytes_.slice(record + infoAt, infoSize),
                             bytes_.slice(record + bitsAt, bitsSize));
}

// BITBLT and STRETCHBLT: destination, raster operation, source origin, the
// source's transform, background and colour usage, the bitmap, and for
// STRETCHBLT the source size. A blit without a bitmap paints the brush.
void MetafileParser::emfBitBlt(qsizetype record, qsizetype end, bool stretch) {
  const QRectF target(emfPoint32(record + 24),
                      QSizeF(bytes_.i32(record + 32), bytes_.i32(record + 36)));
  const quint32 rop = bytes_.u32(record + 40);
  const QPointF sourceAt = emfPoint32(record + 44);
  // BITBLT does not scale and has no source size fields, so the target's size serves; offsets 100
  // and 104 are read for STRETCHBLT alone.
  const QSizeF sourceSize =
      stretch ? QSizeF(bytes_.i32(record + 100), bytes_.i32(record + 104)) : target.size();
  // Offset 88 is the size of the bitmap header. Keeping this apart from `dib` lets blit tell a
  // bitmap that was not decoded from a record that has none.
  const bool hasSource = bytes_.u32(record + 88) != 0;
  std::optional<metafile::Dib> dib;
  if (bytes_.u32(record + 80) != Code(metafile::ColourUsage::PaletteColours))
    dib = emfDib(record, end, record + 84);
  if (dib) dib->bottomUp = false;  // a device context's rows count from the top
  blit(rop, hasSource, std::move(dib), target, QRectF(sourceAt, sourceSize));
}

// STRETCHDIBITS: destination origin, source rectangle, the bitmap, colour
// usage, raster operation and destination size.
void MetafileParser::emfStretchDiBits(qsizetype record, qsizetype end) {
  const QPointF targetAt = emfPoint32(record + 24);
  const QRectF source(emfPoint32(record + 32),
                      QSizeF(bytes_.i32(record + 40), bytes_.i32(record + 44)));
  const quint32 rop = bytes_.u32(record + 68);
  // The destination is split in this record: its origin is at 24, before the source, and its size
  // is at 72, after the raster operation.
  const QRectF target(targetAt, QSizeF(bytes_.i32(record + 72), bytes_.i32(record + 76)));
  const bool hasSource = bytes_.u32(record + 52) != 0;
  std::optional<metafile::Dib> dib;
  if (bytes_.u32(record + 64) != Code(metafile::ColourUsage::PaletteColours))
    dib = emfDib(record, end, record + 48);
  blit(rop, hasSource, std::move(dib), target, source);
}

}  // namespace vx
