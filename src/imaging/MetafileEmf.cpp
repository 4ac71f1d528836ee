// The EMF records of the metafile reader.
#include <cmath>

#include "imaging/MetafileParser.h"
#include "imaging/MetafileText.h"

namespace vx {
namespace {

using metafile::BadMetafile;
using Command = metafile::Command;
using Op = metafile::Op;

constexpr quint32 kNoRect = 0x0100;      // ETO_NO_RECT
constexpr quint32 kGlyphIndex = 0x0010;  // ETO_GLYPH_INDEX
constexpr quint32 kPairedDx = 0x2000;    // ETO_PDY
constexpr quint32 kAdvancedMode = 2;     // GM_ADVANCED
constexpr quint32 kPaletteColours = 1;   // DIB_PAL_COLORS
constexpr quint32 kMaxTextChars = 1 << 16;

// Stock objects selected by index with the high bit set.
std::optional<Command> stockObject(quint32 index) {
  switch (index & 0x7FFFFFFF) {
    case 0:
      return Command{Op::Brush, Qt::white};
    case 1:
      return Command{Op::Brush, QColor(192, 192, 192)};
    case 2:
      return Command{Op::Brush, QColor(128, 128, 128)};
    case 3:
      return Command{Op::Brush, QColor(64, 64, 64)};
    case 4:
      return Command{Op::Brush, Qt::black};
    case 5:
      return Command{Op::NoBrush};
    case 6:
      return Command{Op::Pen, Qt::white};
    case 7:
      return Command{Op::Pen, Qt::black};
    case 8:
      return Command{Op::NoPen};
    default:
      return std::nullopt;
  }
}

bool isStockFont(quint32 index) {
  const quint32 stock = index & 0x7FFFFFFF;
  return stock >= 10 && stock <= 17 && stock != 15;
}

}  // namespace

void MetafileParser::parseEmf() {
  file_->enhanced_ = true;
  const qint32 fl = bytes_.i32(24), ft = bytes_.i32(28), fr = bytes_.i32(32), fb = bytes_.i32(36);
  const qint64 w =
      std::llround(std::nearbyint(std::clamp((double(fr) - fl) * 96 / 2540, -1.0, 1e6)));
  const qint64 h =
      std::llround(std::nearbyint(std::clamp((double(fb) - ft) * 96 / 2540, -1.0, 1e6)));
  file_->size_ = QSize(int(std::clamp<qint64>(w, 0, kMaxSide + 1)),
                       int(std::clamp<qint64>(h, 0, kMaxSide + 1)));
  // Logical units default to device pixels of the bounds rectangle.
  const qint32 bl = bytes_.i32(8), bt = bytes_.i32(12), br = bytes_.i32(16), bb = bytes_.i32(20);
  file_->origin_ = QPointF(bl, bt);
  file_->extent_ = QPointF(double(br) - bl + 1, double(bb) - bt + 1);
  // The whole header must be there (80 bytes at least).
  qsizetype at = qsizetype(bytes_.u32(4));
  if (at < 80) throw BadMetafile("bad metafile header");
  bytes_.need(0, at);
  while (at + 8 <= bytes_.size()) {
    const quint32 type = bytes_.u32(at);
    const quint32 length = bytes_.u32(at + 4);
    if (length < 8 || length % 4 != 0) throw BadMetafile("bad record length");
    bytes_.need(at, qsizetype(length));
    if (type == 14) return;  // EMR_EOF
    countRecord();
    emfRecord(type, at + 8, qsizetype(length) - 8);
    at += qsizetype(length);
  }
}

QPointF MetafileParser::emfPoint32(qsizetype at) const {
  return QPointF(bytes_.i32(at), bytes_.i32(at + 4));
}

QPointF MetafileParser::emfPoint16(qsizetype at) const {
  return QPointF(bytes_.i16(at), bytes_.i16(at + 2));
}

QRectF MetafileParser::emfRect(qsizetype at) const {
  return QRectF(emfPoint32(at), emfPoint32(at + 8));
}

QTransform MetafileParser::emfTransform(qsizetype at) const {
  return QTransform(bytes_.f32(at), bytes_.f32(at + 4), bytes_.f32(at + 8), bytes_.f32(at + 12),
                    bytes_.f32(at + 16), bytes_.f32(at + 20));
}

std::vector<QPointF> MetafileParser::emfPoints(qsizetype at, qsizetype size, bool small) {
  const quint32 count = bytes_.u32(at + 16);  // after the bounds rectangle
  const qsizetype step = small ? 4 : 8;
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
  if (qint64(lists) * 4 + qint64(total) * step > size - 24)
    throw BadMetafile("point count runs past the record");
  std::vector<std::vector<QPointF>> result;
  qsizetype point = at + 24 + qsizetype(lists) * 4;
  quint64 used = 0;
  for (quint32 i = 0; i < lists; ++i) {
    const quint32 count = bytes_.u32(at + 24 + qsizetype(i) * 4);
    used += count;
    if (used > total) throw BadMetafile("poly-polygon counts exceed its points");
    std::vector<QPointF> points;
    points.reserve(count);
    for (quint32 k = 0; k < count; ++k, point += step)
      points.push_back(small ? emfPoint16(point) : emfPoint32(point));
    result.push_back(std::move(points));
  }
  return result;
}

void MetafileParser::emfRecord(quint32 type, qsizetype at, qsizetype size) {
  if (emfShapeRecord(type, at, size) || emfPathRecord(type, at) ||
      emfObjectRecord(type, at, size) || emfStateRecord(type, at))
    return;
  const qsizetype record = at - 8, end = at + size;
  switch (type) {
    case 83:  // EXTTEXTOUTA
    case 84:  // EXTTEXTOUTW
      emfText(type, record, end);
      break;
    case 76:  // BITBLT
    case 77:  // STRETCHBLT
      emfBitBlt(record, end, type == 77);
      break;
    case 81:  // STRETCHDIBITS
      emfStretchDiBits(record, end);
      break;
    default:
      break;
  }
}

bool MetafileParser::emfShapeRecord(quint32 type, qsizetype at, qsizetype size) {
  switch (type) {
    case 27:  // MOVETOEX
      moveTo(emfPoint32(at));
      return true;
    case 54:  // LINETO
      line(emfPoint32(at));
      return true;
    case 43:  // RECTANGLE
    case 42:  // ELLIPSE
    case 44:  // ROUNDRECT
      add({type == 43   ? Op::Rect
           : type == 42 ? Op::Ellipse
                        : Op::RoundRect,
           {},
           0,
           {emfPoint32(at), emfPoint32(at + 8)},
           type == 44 ? emfPoint32(at + 16) : QPointF()});
      return true;
    case 2:   // POLYBEZIER
    case 85:  // POLYBEZIER16
      bezier(emfPoints(at, size, type == 85), false);
      return true;
    case 5:   // POLYBEZIERTO
    case 88:  // POLYBEZIERTO16
      bezier(emfPoints(at, size, type == 88), true);
      return true;
    case 6:   // POLYLINETO
    case 89:  // POLYLINETO16
      for (const QPointF& point : emfPoints(at, size, type == 89)) line(point);
      return true;
    case 7:   // POLYPOLYLINE
    case 90:  // POLYPOLYLINE16
    case 8:   // POLYPOLYGON
    case 91:  // POLYPOLYGON16
      polyPolygon(emfPolyPolygon(at, size, type >= 90), type == 8 || type == 91);
      return true;
    case 3:   // POLYGON
    case 4:   // POLYLINE
    case 86:  // POLYGON16
    case 87:  // POLYLINE16
      polygon(emfPoints(at, size, type >= 86), type == 3 || type == 86);
      return true;
    default:
      return false;
  }
}

bool MetafileParser::emfPathRecord(quint32 type, qsizetype at) {
  switch (type) {
    case 19:  // SETPOLYFILLMODE
      dc_.fillRule = bytes_.u32(at) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
      return true;
    case 59:  // BEGINPATH
      path_ = QPainterPath();
      path_->setFillRule(dc_.fillRule);
      path_->moveTo(dc_.position);
      return true;
    case 60:  // ENDPATH
      if (path_) completed_ = *path_;
      path_.reset();
      return true;
    case 61:  // CLOSEFIGURE
      if (path_) path_->closeSubpath();
      return true;
    case 68:  // ABORTPATH
      path_.reset();
      completed_ = QPainterPath();
      return true;
    case 62:  // FILLPATH
    case 63:  // STROKEANDFILLPATH
    case 64:  // STROKEPATH
      drawCompletedPath(type == 62 ? Op::FillPath : type == 64 ? Op::StrokePath : Op::DrawPath);
      return true;
    default:
      return false;
  }
}

bool MetafileParser::emfStateRecord(quint32 type, qsizetype at) {
  switch (type) {
    case 9:  // SETWINDOWEXTEX
      file_->extent_ = emfPoint32(at);
      windowSet_ = true;
      return true;
    case 10:  // SETWINDOWORGEX
      file_->origin_ = emfPoint32(at);
      windowSet_ = true;
      return true;
    case 24:  // SETTEXTCOLOR
      dc_.text.colour = colorRef(bytes_.u32(at));
      return true;
    case 25:  // SETBKCOLOR
      dc_.text.background = colorRef(bytes_.u32(at));
      return true;
    case 18:  // SETBKMODE
      dc_.text.opaque = bytes_.u32(at) == 2;
      return true;
    case 22:  // SETTEXTALIGN
      dc_.text.align = bytes_.u32(at);
      return true;
    case 33:  // SAVEDC
      saveDc();
      return true;
    case 34:  // RESTOREDC
      restoreDc(bytes_.i32(at));
      return true;
    case 35:  // SETWORLDTRANSFORM
      setWorldTransform(emfTransform(at));
      return true;
    case 36:  // MODIFYWORLDTRANSFORM
      emfModifyWorldTransform(at);
      return true;
    case 29:  // EXCLUDECLIPRECT
    case 30:  // INTERSECTCLIPRECT
      clip(type == 29 ? Op::ClipExclude : Op::ClipIntersect, emfRect(at));
      return true;
    case 75:  // EXTSELECTCLIPRGN
      emfClipRegion(at);
      return true;
    default:
      return false;
  }
}

bool MetafileParser::emfObjectRecord(quint32 type, qsizetype at, qsizetype size) {
  switch (type) {
    case 95:  // EXTCREATEPEN: the pen's style, width and colour follow five fields
      emfObject(bytes_.u32(at),
                penCommand(bytes_.u32(at + 20), bytes_.i32(at + 24), bytes_.u32(at + 32)));
      return true;
    case 38:  // CREATEPEN
      emfObject(bytes_.u32(at),
                penCommand(bytes_.u32(at + 4), bytes_.i32(at + 8), bytes_.u32(at + 16)));
      return true;
    case 39:  // CREATEBRUSHINDIRECT
      emfObject(bytes_.u32(at), brushCommand(bytes_.u32(at + 4), bytes_.u32(at + 8)));
      return true;
    case 82: {  // EXTCREATEFONTINDIRECTW
      Command font{Op::Font};
      font.font =
          std::make_shared<metafile::FontSpec>(metafile::ReadEmfLogFont(bytes_, at + 4, at + size));
      emfObject(bytes_.u32(at), std::move(font));
      return true;
    }
    case 37:  // SELECTOBJECT
      emfSelect(bytes_.u32(at));
      return true;
    case 40:  // DELETEOBJECT
      objects_.erase(bytes_.u32(at));
      return true;
    default:
      return false;
  }
}

void MetafileParser::emfObject(quint32 index, Command command) {
  if (index < 0x10000) objects_[index] = std::move(command);
}

void MetafileParser::emfSelect(quint32 index) {
  if (!(index & 0x80000000u)) {
    select(index);
  } else if (isStockFont(index)) {
    dc_.text.font = metafile::FontSpec();
  } else if (auto stock = stockObject(index)) {
    add(*stock);
  }
}

// Identity, the transform applied before the current one (left multiply),
// after it (right multiply), or set.
void MetafileParser::emfModifyWorldTransform(qsizetype at) {
  const QTransform given = emfTransform(at);
  switch (bytes_.u32(at + 24)) {
    case 1:
      setWorldTransform(QTransform());
      break;
    case 2:
      setWorldTransform(given * dc_.world);
      break;
    case 3:
      setWorldTransform(dc_.world * given);
      break;
    case 4:
      setWorldTransform(given);
      break;
    default:
      break;
  }
}

// Only the reset (RGN_COPY without a region) is followed: the rectangles of a
// region are in the recording device's pixels.
void MetafileParser::emfClipRegion(qsizetype at) {
  if (bytes_.u32(at) == 0 && bytes_.u32(at + 4) == 5) add({Op::ClipReset});
}

// EMREXTTEXTOUT: bounds, graphics mode, two scales, then the text: reference
// point, character count, string offset, options, rectangle (unless
// ETO_NO_RECT) and the offset of the advances. Offsets count from the record.
void MetafileParser::emfText(quint32 type, qsizetype record, qsizetype end) {
  const qsizetype emrText = record + 36;
  const quint32 chars = bytes_.u32(emrText + 8);
  const quint32 options = bytes_.u32(emrText + 16);
  if (chars > kMaxTextChars || (options & kGlyphIndex)) return;
  const bool hasRect = !(options & kNoRect);
  const qsizetype dxField = emrText + 20 + (hasRect ? 16 : 0);
  TextRecord recorded;
  recorded.reference = emfPoint32(emrText);
  recorded.options = options;
  if (hasRect) recorded.rect = emfRect(emrText + 20);
  recorded.upright = bytes_.u32(record + 24) != kAdvancedMode;
  const qsizetype string = record + qsizetype(bytes_.u32(emrText + 12));
  const qsizetype unit = type == 84 ? 2 : 1;
  if (string < record || string + qsizetype(chars) * unit > end)
    throw BadMetafile("text runs past its record");
  if (type == 84) {
    for (quint32 i = 0; i < chars; ++i) recorded.text.append(QChar(bytes_.u16(string + 2 * i)));
  } else {
    recorded.text = metafile::DecodeAnsiText(bytes_.slice(string, chars), dc_.text.font.charset);
  }
  const quint32 dxOffset = bytes_.u32(dxField);
  const qsizetype step = options & kPairedDx ? 8 : 4;
  const qsizetype dx = record + qsizetype(dxOffset);
  if (dxOffset != 0 && recorded.text.size() == qsizetype(chars) && dx >= record &&
      dx + qsizetype(chars) * step <= end) {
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
  const QSizeF sourceSize =
      stretch ? QSizeF(bytes_.i32(record + 100), bytes_.i32(record + 104)) : target.size();
  const bool hasSource = bytes_.u32(record + 88) != 0;
  std::optional<metafile::Dib> dib;
  if (bytes_.u32(record + 80) != kPaletteColours) dib = emfDib(record, end, record + 84);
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
  const QRectF target(targetAt, QSizeF(bytes_.i32(record + 72), bytes_.i32(record + 76)));
  const bool hasSource = bytes_.u32(record + 52) != 0;
  std::optional<metafile::Dib> dib;
  if (bytes_.u32(record + 64) != kPaletteColours) dib = emfDib(record, end, record + 48);
  blit(rop, hasSource, std::move(dib), target, source);
}

}  // namespace vx
