/*
 * Turns the bytes of an enhanced metafile into a Recording by replaying its records on recorder_.
 * A header check decides whether the data is of this kind; reading then takes the size and default
 * window from the header and walks the records in file order. Each record is offered to groups for
 * shapes, paths, objects and state, then to the text and bitmap handlers. The reader decodes and
 * checks fields, while the recorder holds the drawing state, so order matters: fonts, transforms
 * and selections affect the records after them.
 */
#include "imaging/MetafileEmfReader.h"

#include <cmath>

#include "imaging/MetafileCodes.h"
#include "imaging/MetafileText.h"

namespace vx::metafile {
namespace {

constexpr quint32 kEmfSignature = 0x464D4520;  // " EMF"
// A record claiming more characters is ignored in text(), and the limit keeps the byte count
// computed there small.
constexpr quint32 kMaxTextChars = 1 << 16;
// Bounds the indexes that reach the recorder's object table; object() discards a creation at or
// above it.
constexpr quint32 kMaxObjectIndex = 0x10000;

// Stock objects selected by index with the high bit set.
std::optional<Command> stockObject(quint32 index) {
  // The flag marks the index as stock, so it is masked off before comparing with the StockObject
  // numbers.
  switch (StockObject(index & ~kStockObjectFlag)) {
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
    // Covers numbers that are neither a brush nor a pen; select() then does nothing.
    default:
      return std::nullopt;
  }
}

// Answers for the four types that share a case with their 32-bit forms. Other 16-bit types are
// recognised in shapeRecord itself, so a new type sharing these cases must be added here or its
// points will be read 8 bytes apart.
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

// The palette's number lies among those of the fonts and is excluded, so that selecting it leaves
// the font alone.
bool isStockFont(quint32 index) {
  const quint32 stock = index & ~kStockObjectFlag;
  return stock >= Code(StockObject::OemFixedFont) && stock <= Code(StockObject::DefaultGuiFont) &&
         stock != Code(StockObject::DefaultPalette);
}

}  // namespace

bool MetafileEmfReader::recognises(const Bytes& bytes) {
  // 44 bytes is just enough for the 4-byte signature at offset 40. The size test comes first so
  // that short data is refused before a field is read. read() does not repeat the signature test.
  return bytes.size() >= 44 && bytes.u32(0) == Code(EmfRecord::Header) &&
         bytes.u32(40) == kEmfSignature;
}

Recording MetafileEmfReader::read() {
  // A reference, so the header values below land in the recorder's own recording, where window
  // records can later replace them.
  Recording& out = recorder_.recording();
  out.enhanced = true;
  const qint32 fl = bytes_.i32(24), ft = bytes_.i32(28), fr = bytes_.i32(32), fb = bytes_.i32(36);
  // Hundredths of a millimetre become pixels at 96 to the inch. Edges 1000 and 3540 differ by
  // 2540, one inch, and give 96. The doubles prevent overflow on extreme edges, and the clamp
  // comes before the conversion to an integer.
  const qint64 w =
      std::llround(std::nearbyint(std::clamp((double(fr) - fl) * 96 / 2540, -1.0, 1e6)));
  const qint64 h =
      std::llround(std::nearbyint(std::clamp((double(fb) - ft) * 96 / 2540, -1.0, 1e6)));
  // Negative sides end as 0, and sides over the limit as kMaxSide + 1, which still shows as too
  // large.
  out.size = QSize(int(std::clamp<qint64>(w, 0, MetafileRecorder::kMaxSide + 1)),
                   int(std::clamp<qint64>(h, 0, MetafileRecorder::kMaxSide + 1)));
  // Logical units default to device pixels of the bounds rectangle.
  const qint32 bl = bytes_.i32(8), bt = bytes_.i32(12), br = bytes_.i32(16), bb = bytes_.i32(20);
  out.origin = QPointF(bl, bt);
  // Right and bottom edges are inclusive: a left of 10 and a right of 29 span 20 units, not 19.
  out.extent = QPointF(double(br) - bl + 1, double(bb) - bt + 1);
  // The whole header must be there (80 bytes at least).
  qsizetype at = qsizetype(bytes_.u32(4));
  // The value is used both as the header's length and as the offset where the record walk begins.
  if (at < 80) throw BadMetafile("bad metafile header");
  bytes_.need(0, at);
  // Needs 8 bytes to read a type and a length. A shorter tail ends the loop without an error, so a
  // file lacking an end record is still read.
  while (at + 8 <= bytes_.size()) {
    const quint32 type = bytes_.u32(at);
    const quint32 length = bytes_.u32(at + 4);
    // Guarantees that the walk moves forward by at least 8 bytes each time and that the payload
    // size is not negative.
    if (length < 8 || length % 4 != 0) throw BadMetafile("bad record length");
    bytes_.need(at, qsizetype(length));
    // Leaves the loop rather than the method, because finish() must still produce the result.
    if (EmfRecord(type) == EmfRecord::Eof) break;
    recorder_.countRecord();
    // A record of 24 bytes at offset 200 has its payload at 208 with size 16; the walk then goes
    // on at 224.
    record(EmfRecord(type), at + 8, qsizetype(length) - 8);
    at += qsizetype(length);
  }
  return recorder_.finish();
}

QPointF MetafileEmfReader::point32(qsizetype at) const {
  return QPointF(bytes_.i32(at), bytes_.i32(at + 4));
}

QPointF MetafileEmfReader::point16(qsizetype at) const {
  return QPointF(bytes_.i16(at), bytes_.i16(at + 2));
}

// Reads left, top, right and bottom. Corners given in reverse order yield a negative width or
// height, which is passed on unchanged.
QRectF MetafileEmfReader::rect(qsizetype at) const { return QRectF(point32(at), point32(at + 8)); }

QTransform MetafileEmfReader::transform(qsizetype at) const {
  // The fifth and sixth floats are the translation; the four before them are the matrix, row by
  // row.
  return QTransform(bytes_.f32(at), bytes_.f32(at + 4), bytes_.f32(at + 8), bytes_.f32(at + 12),
                    bytes_.f32(at + 16), bytes_.f32(at + 20));
}

std::vector<QPointF> MetafileEmfReader::points(qsizetype at, qsizetype size, bool small) {
  const quint32 count = bytes_.u32(at + 16);  // after the bounds rectangle
  const qsizetype step = small ? 4 : 8;
  // Must precede the reserve, which trusts the count. With large points, a payload of 44 bytes
  // leaves 24 and admits three; a count of 4 throws. A payload shorter than 20 bytes fails even
  // with a count of 0, as the right side is negative.
  if (qint64(count) * step > size - 20) throw BadMetafile("point count runs past the record");
  // This local hides the method of the same name for the rest of the body.
  std::vector<QPointF> points;
  points.reserve(count);
  for (quint32 i = 0; i < count; ++i) {
    const qsizetype p = at + 20 + qsizetype(i) * step;
    points.push_back(small ? point16(p) : point32(p));
  }
  return points;
}

// Point lists of a poly-polygon record: bounds, the number of lists, the
// number of points, the counts of each list, then the points.
std::vector<std::vector<QPointF>> MetafileEmfReader::polyPolygonPoints(qsizetype at, qsizetype size,
                                                                       bool small) {
  const quint32 lists = bytes_.u32(at + 16);
  const quint32 total = bytes_.u32(at + 20);
  const qsizetype step = small ? 4 : 8;
  // Three lists with 10 large points need 12 + 80 bytes after the 24 of fixed fields, 116 in all.
  // The 64-bit products keep huge counts from wrapping past the test.
  if (qint64(lists) * 4 + qint64(total) * step > size - 24)
    throw BadMetafile("point count runs past the record");
  std::vector<std::vector<QPointF>> result;
  // Shared by all lists: each continues where the one before stopped, so the counts must be taken
  // in order.
  qsizetype pointAt = at + 24 + qsizetype(lists) * 4;
  quint64 used = 0;
  for (quint32 i = 0; i < lists; ++i) {
    const quint32 count = bytes_.u32(at + 24 + qsizetype(i) * 4);
    used += count;
    // Rejects a count before its storage is reserved. With a total of 10, counts 6 and 5 throw at
    // the second list. Counts adding up to less are allowed, and a count of 0 gives an empty list
    // that keeps its place in the result.
    if (used > total) throw BadMetafile("poly-polygon counts exceed its points");
    std::vector<QPointF> listPoints;
    listPoints.reserve(count);
    for (quint32 k = 0; k < count; ++k, pointAt += step)
      listPoints.push_back(small ? point16(pointAt) : point32(pointAt));
    result.push_back(std::move(listPoints));
  }
  return result;
}

// The groups report true for a type they own even when it had no effect, which ends the search.
// Each type belongs to one group, so a type added to two would be handled by the earlier one
// alone.
void MetafileEmfReader::record(EmfRecord type, qsizetype at, qsizetype size) {
  if (shapeRecord(type, at, size) || pathRecord(type, at) || objectRecord(type, at, size) ||
      stateRecord(type, at))
    return;
  // Hides the method name within this body. The handlers below need the record's start because
  // their stored offsets are measured from it, and its end to check them.
  const qsizetype record = at - 8, end = at + size;
  switch (type) {
    case EmfRecord::ExtTextOutA:
    case EmfRecord::ExtTextOutW:
      text(type == EmfRecord::ExtTextOutW, record, end);
      break;
    case EmfRecord::BitBlt:
    case EmfRecord::StretchBlt:
      bitBlt(record, end, type == EmfRecord::StretchBlt);
      break;
    case EmfRecord::StretchDiBits:
      stretchDiBits(record, end);
      break;
    default:
      break;
  }
}

bool MetafileEmfReader::shapeRecord(EmfRecord type, qsizetype at, qsizetype size) {
  switch (type) {
    case EmfRecord::MoveToEx:
      recorder_.moveTo(point32(at));
      return true;
    case EmfRecord::LineTo:
      recorder_.line(point32(at));
      return true;
    case EmfRecord::Rectangle:
    case EmfRecord::Ellipse:
    case EmfRecord::RoundRect:
      // RoundRect has an extra point at 16 for the size of its corners; reading it for the other
      // two would go beyond their 16-byte payload.
      recorder_.shape(type == EmfRecord::Rectangle ? Op::Rect
                      : type == EmfRecord::Ellipse ? Op::Ellipse
                                                   : Op::RoundRect,
                      point32(at), point32(at + 8),
                      type == EmfRecord::RoundRect ? point32(at + 16) : QPointF());
      return true;
    case EmfRecord::PolyBezier:
    case EmfRecord::PolyBezier16:
      recorder_.bezier(points(at, size, type == EmfRecord::PolyBezier16), false);
      return true;
    case EmfRecord::PolyBezierTo:
    case EmfRecord::PolyBezierTo16:
      recorder_.bezier(points(at, size, type == EmfRecord::PolyBezierTo16), true);
      return true;
    case EmfRecord::PolylineTo:
    case EmfRecord::PolylineTo16:
      // Replayed as separate line calls, so an empty list draws nothing.
      for (const QPointF& point : points(at, size, type == EmfRecord::PolylineTo16))
        recorder_.line(point);
      return true;
    case EmfRecord::PolyPolyline:
    case EmfRecord::PolyPolyline16:
    case EmfRecord::PolyPolygon:
    case EmfRecord::PolyPolygon16:
      // Open and closed forms have the same layout, so the closing flag alone separates polylines
      // from polygons.
      recorder_.polyPolygon(polyPolygonPoints(at, size, isSixteenBit(type)),
                            type == EmfRecord::PolyPolygon || type == EmfRecord::PolyPolygon16);
      return true;
    case EmfRecord::Polygon:
    case EmfRecord::Polyline:
    case EmfRecord::Polygon16:
    case EmfRecord::Polyline16:
      recorder_.polygon(points(at, size, isSixteenBit(type)),
                        type == EmfRecord::Polygon || type == EmfRecord::Polygon16);
      return true;
    default:
      return false;
  }
}

bool MetafileEmfReader::pathRecord(EmfRecord type, qsizetype at) {
  switch (type) {
    case EmfRecord::SetPolyFillMode:
      recorder_.setPolyFillMode(bytes_.u32(at));
      return true;
    case EmfRecord::BeginPath:
      recorder_.beginPath();
      return true;
    case EmfRecord::EndPath:
      recorder_.endPath();
      return true;
    case EmfRecord::CloseFigure:
      recorder_.closeFigure();
      return true;
    case EmfRecord::AbortPath:
      recorder_.abortPath();
      return true;
    case EmfRecord::FillPath:
    case EmfRecord::StrokeAndFillPath:
    case EmfRecord::StrokePath:
      // StrokeAndFillPath is the remaining case and maps to DrawPath.
      recorder_.drawCompletedPath(type == EmfRecord::FillPath     ? Op::FillPath
                                  : type == EmfRecord::StrokePath ? Op::StrokePath
                                                                  : Op::DrawPath);
      return true;
    default:
      return false;
  }
}

bool MetafileEmfReader::stateRecord(EmfRecord type, qsizetype at) {
  switch (type) {
    case EmfRecord::SetWindowExtEx:
      // Goes past the drawing state into the recording itself, overwriting the value taken from
      // the header's bounds or from an earlier record.
      recorder_.recording().extent = point32(at);
      return true;
    case EmfRecord::SetWindowOrgEx:
      recorder_.recording().origin = point32(at);
      return true;
    case EmfRecord::SetTextColor:
      recorder_.setTextColour(bytes_.u32(at));
      return true;
    case EmfRecord::SetBkColor:
      recorder_.setBackgroundColour(bytes_.u32(at));
      return true;
    case EmfRecord::SetBkMode:
      recorder_.setBackgroundMode(bytes_.u32(at));
      return true;
    case EmfRecord::SetTextAlign:
      recorder_.setTextAlign(bytes_.u32(at));
      return true;
    case EmfRecord::SaveDc:
      recorder_.saveDc();
      return true;
    case EmfRecord::RestoreDc:
      // The level is signed: a negative value counts back from the latest save, so -1 undoes one
      // SaveDc.
      recorder_.restoreDc(bytes_.i32(at));
      return true;
    case EmfRecord::SetWorldTransform:
      recorder_.setWorldTransform(transform(at));
      return true;
    case EmfRecord::ModifyWorldTransform:
      modifyWorldTransform(at);
      return true;
    case EmfRecord::ExcludeClipRect:
    case EmfRecord::IntersectClipRect:
      recorder_.clip(type == EmfRecord::ExcludeClipRect ? Op::ClipExclude : Op::ClipIntersect,
                     rect(at));
      return true;
    case EmfRecord::ExtSelectClipRgn:
      clipRegion(at);
      return true;
    default:
      return false;
  }
}

bool MetafileEmfReader::objectRecord(EmfRecord type, qsizetype at, qsizetype size) {
  switch (type) {
    case EmfRecord::ExtCreatePen:  // the pen's style, width and colour follow five fields
      // Offsets 4 to 16 describe a bitmap pattern that is not used, and 28 is the brush style,
      // skipped between width and colour.
      object(bytes_.u32(at), MetafileRecorder::penCommand(bytes_.u32(at + 20), bytes_.i32(at + 24),
                                                          bytes_.u32(at + 32)));
      return true;
    case EmfRecord::CreatePen:
      // LOGPEN keeps its width in a point; its unused y occupies offset 12.
      object(bytes_.u32(at), MetafileRecorder::penCommand(bytes_.u32(at + 4), bytes_.i32(at + 8),
                                                          bytes_.u32(at + 16)));
      return true;
    case EmfRecord::CreateBrushIndirect:
      object(bytes_.u32(at),
             MetafileRecorder::brushCommand(bytes_.u32(at + 4), bytes_.u32(at + 8)));
      return true;
    case EmfRecord::ExtCreateFontIndirectW: {
      Command font{Op::Font};
      // Reading stops at the end of this record. The FontSpec is held by a shared pointer, so
      // copies of the command refer to the same one.
      font.font = std::make_shared<FontSpec>(ReadEmfLogFont(bytes_, at + 4, at + size));
      object(bytes_.u32(at), std::move(font));
      return true;
    }
    case EmfRecord::SelectObject:
      select(bytes_.u32(at));
      return true;
    case EmfRecord::DeleteObject:
      recorder_.deleteObject(bytes_.u32(at));
      return true;
    default:
      return false;
  }
}

void MetafileEmfReader::object(quint32 index, Command command) {
  // The index is checked here, not in the recorder, and a refused object is dropped without an
  // error.
  if (index < kMaxObjectIndex) recorder_.setObject(index, std::move(command));
}

void MetafileEmfReader::select(quint32 index) {
  // Three outcomes: an index without the flag names an object made by an earlier record, a stock
  // font resets the font to defaults, and a stock brush or pen is added as a command. A stock
  // number of another kind is ignored.
  if (!(index & kStockObjectFlag)) {
    recorder_.select(index);
  } else if (isStockFont(index)) {
    recorder_.setFont(FontSpec());
  } else if (auto stock = stockObject(index)) {
    recorder_.add(*stock);
  }
}

// Identity, the transform applied before the current one (left multiply),
// after it (right multiply), or set.
void MetafileEmfReader::modifyWorldTransform(qsizetype at) {
  const QTransform given = transform(at);
  switch (WorldTransformMode(bytes_.u32(at + 24))) {
    case WorldTransformMode::Identity:
      recorder_.setWorldTransform(QTransform());
      break;
    case WorldTransformMode::LeftMultiply:
      // Matrix order matters, as Qt applies the left operand first. Given a shift of 3 and a
      // current scale of 4, x = 1 maps to 16 here and to 7 with RightMultiply.
      recorder_.setWorldTransform(given * recorder_.worldTransform());
      break;
    case WorldTransformMode::RightMultiply:
      recorder_.setWorldTransform(recorder_.worldTransform() * given);
      break;
    case WorldTransformMode::Set:
      recorder_.setWorldTransform(given);
      break;
    // An unknown mode leaves the current transform in place.
    default:
      break;
  }
}

// Only the reset (RGN_COPY without a region) is followed: the rectangles of a
// region are in the recording device's pixels.
void MetafileEmfReader::clipRegion(qsizetype at) {
  // A zero size means no region data follows. Requests that do carry a region leave the clip
  // unchanged.
  if (bytes_.u32(at) == 0 && bytes_.u32(at + 4) == Code(RegionMode::Copy))
    recorder_.add({Op::ClipReset});
}

// EMREXTTEXTOUT: bounds, graphics mode, two scales, then the text: reference
// point, character count, string offset, options, rectangle (unless
// ETO_NO_RECT) and the offset of the advances. Offsets count from the record.
void MetafileEmfReader::text(bool wide, qsizetype record, qsizetype end) {
  // The text block starts after the record head, bounds, mode and scales: 8 + 16 + 4 + 8 bytes.
  const qsizetype emrText = record + 36;
  const quint32 chars = bytes_.u32(emrText + 8);
  const quint32 options = bytes_.u32(emrText + 16);
  // Returning here comes before the range checks, so an overlong or glyph-index text is passed
  // over rather than reported as a bad file.
  if (chars > kMaxTextChars || (options & kTextGlyphIndex)) return;
  const bool hasRect = !(options & kTextNoRect);
  // Without a rectangle the offset of the advances moves up by 16 bytes, from emrText + 36 to
  // emrText + 20.
  const qsizetype dxField = emrText + 20 + (hasRect ? 16 : 0);
  TextRecord recorded;
  recorded.reference = point32(emrText);
  recorded.options = options;
  if (hasRect) recorded.rect = rect(emrText + 20);
  recorded.upright = bytes_.u32(record + 24) != Code(GraphicsMode::Advanced);
  const qsizetype string = record + qsizetype(bytes_.u32(emrText + 12));
  const qsizetype unit = wide ? 2 : 1;
  // The byte count depends on the form: 10 characters need 20 bytes when wide and 10 otherwise.
  if (string < record || string + qsizetype(chars) * unit > end)
    throw BadMetafile("text runs past its record");
  if (wide) {
    // UTF-16 units are copied one by one, so a surrogate pair stays intact as two units and the
    // text's length equals chars.
    for (quint32 i = 0; i < chars; ++i) recorded.text.append(QChar(bytes_.u16(string + 2 * i)));
  } else {
    // The bytes mean different characters in different charsets, so the recorder's current font
    // supplies the charset.
    recorded.text = DecodeAnsiText(bytes_.slice(string, chars), recorder_.font().charset);
  }
  const quint32 dxOffset = bytes_.u32(dxField);
  const qsizetype step = options & kTextPairedDx ? 8 : 4;
  const qsizetype dx = record + qsizetype(dxOffset);
  // Advances are optional: a zero offset, a range outside the record or a text whose length
  // changed in decoding leaves them empty, and the text is still recorded.
  if (dxOffset != 0 && recorded.text.size() == qsizetype(chars) && dx >= record &&
      dx + qsizetype(chars) * step <= end) {
    // For 3 characters with paired values this reads at 0, 8 and 16, taking x and skipping each y.
    for (quint32 i = 0; i < chars; ++i) recorded.advances.push_back(bytes_.i32(dx + step * i));
  }
  recorder_.text(std::move(recorded));
}

// The bitmap of a blit record: unless the colour usage at `usage` gives
// palette indices, which cannot be resolved, its BITMAPINFO and pixels as the
// four offset and size fields at `fields` give them (offsets from the record).
std::optional<Dib> MetafileEmfReader::bitmap(qsizetype record, qsizetype end, qsizetype usage,
                                             qsizetype fields) {
  if (bytes_.u32(usage) == Code(ColourUsage::PaletteColours)) return std::nullopt;
  const quint32 infoAt = bytes_.u32(fields), infoSize = bytes_.u32(fields + 4);
  const quint32 bitsAt = bytes_.u32(fields + 8), bitsSize = bytes_.u32(fields + 12);
  // No bitmap header means no bitmap, so the other three fields are not checked.
  if (infoSize == 0) return std::nullopt;
  const qint64 size = end - record;
  // The sums are 64-bit: an offset of 0xFFFFFFF0 with a size of 0x20 would wrap to 0x10 in 32 bits
  // and pass.
  if (qint64(infoAt) + infoSize > size || qint64(bitsAt) + bitsSize > size)
    throw BadMetafile("bitmap runs past its record");
  return DecodeDib(bytes_.slice(record + infoAt, infoSize),
                   bytes_.slice(record + bitsAt, bitsSize));
}

// BITBLT and STRETCHBLT: destination, raster operation, source origin, the
// source's transform, background and colour usage, the bitmap, and for
// STRETCHBLT the source size. A blit without a bitmap paints the brush.
void MetafileEmfReader::bitBlt(qsizetype record, qsizetype end, bool stretch) {
  // Built from an origin and a size, unlike the corner pairs that rect() reads. The sizes are
  // signed, so a mirrored blit keeps its negative width or height.
  const QRectF target(point32(record + 24),
                      QSizeF(bytes_.i32(record + 32), bytes_.i32(record + 36)));
  const quint32 rop = bytes_.u32(record + 40);
  const QPointF sourceAt = point32(record + 44);
  // The two extra fields belong to STRETCHBLT; for BITBLT the source is as large as the target.
  const QSizeF sourceSize =
      stretch ? QSizeF(bytes_.i32(record + 100), bytes_.i32(record + 104)) : target.size();
  // Taken from the bitmap header's size field rather than from the result of bitmap(), which is
  // also empty for palette colours. The recorder can thus tell an undecoded source from an absent
  // one.
  const bool hasSource = bytes_.u32(record + 88) != 0;
  recorder_.deviceBlit(rop, hasSource, bitmap(record, end, record + 80, record + 84),
                       {target, QRectF(sourceAt, sourceSize)});
}

// STRETCHDIBITS: destination origin, source rectangle, the bitmap, colour
// usage, raster operation and destination size.
void MetafileEmfReader::stretchDiBits(qsizetype record, qsizetype end) {
  const QPointF targetAt = point32(record + 24);
  const QRectF source(point32(record + 32),
                      QSizeF(bytes_.i32(record + 40), bytes_.i32(record + 44)));
  const quint32 rop = bytes_.u32(record + 68);
  // Joins the origin read from offset 24 with a size stored at the end of the fixed fields.
  const QRectF target(targetAt, QSizeF(bytes_.i32(record + 72), bytes_.i32(record + 76)));
  const bool hasSource = bytes_.u32(record + 52) != 0;
  // The usage field follows the bitmap's four fields here, at 64 after 48, whereas in bitBlt it
  // comes before them. The pair is given as target, then source.
  recorder_.blit(rop, hasSource, bitmap(record, end, record + 64, record + 48), {target, source});
}

}  // namespace vx::metafile
