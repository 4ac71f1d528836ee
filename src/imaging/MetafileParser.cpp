/*
 * Picks the metafile format from the leading bytes, has parseEmf or parseWmf read the records,
 * then refuses a picture of unusable size. The other methods are the steps both formats share:
 * they append commands to file_ and keep in dc_ what later records depend on. Font, text colours
 * and current position wait in dc_ until a command needs them, while pens, brushes, transforms and
 * clips become commands at once. An open path is held in path_ and reaches the commands only when
 * it is drawn. Running totals throw BadMetafile once a limit is passed.
 */
#include "imaging/MetafileParser.h"

#include <QPolygonF>
#include <cmath>

#include "imaging/Bitmaps.h"

namespace vx {
namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr quint32 kEmfSignature = 0x464D4520;  // " EMF"

}  // namespace

using metafile::BadMetafile;
using metafile::Code;

std::shared_ptr<Metafile> MetafileParser::parse() {
  auto result = std::make_shared<Metafile>();
  // The shared methods write through this pointer, so it is set before any record is read; result
  // keeps the ownership.
  file_ = result.get();
  // The size is tested first, so the signature in bytes 40 to 43 is read only when at least 44
  // bytes exist.
  if (bytes_.size() >= 44 && bytes_.u32(0) == Code(metafile::EmfRecord::Header) &&
      bytes_.u32(40) == kEmfSignature) {
    parseEmf();
  } else if (bytes_.size() >= 22 && bytes_.u32(0) == kPlaceableKey) {
    parseWmf();
  } else {
    throw BadMetafile("not a placeable or enhanced metafile");
  }
  const QSize size = file_->size_;
  if (size.width() <= 0 || size.height() <= 0 || size.width() > kMaxSide ||
      size.height() > kMaxSide)
    throw BadMetafile("metafile size out of range");
  // Only zero is refused here: a negative extent passes.
  if (file_->extent_.x() == 0 || file_->extent_.y() == 0) throw BadMetafile("empty metafile");
  return result;
}

// Red is the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255. The top byte is ignored.
QColor MetafileParser::colorRef(quint32 value) {
  return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

// A width of 0 is passed on as it is, and the painter then makes the pen cosmetic.
MetafileParser::Command MetafileParser::penCommand(quint32 style, double width, quint32 colour) {
  if ((style & metafile::kPenStyleMask) == Code(metafile::PenStyle::Null)) return {Op::NoPen};
  return {Op::Pen, colorRef(colour), width};
}

MetafileParser::Command MetafileParser::brushCommand(quint32 style, quint32 colour) {
  if (style == Code(metafile::BrushStyle::Null)) return {Op::NoBrush};
  return {Op::Brush, colorRef(colour)};
}

void MetafileParser::add(Command command) {
  // Counts only the points listed in the command. Those inside a path are not seen here, so the
  // methods that build paths call countPoints() themselves.
  points_ += command.points.size();
  if (file_->commands_.size() >= kMaxCommands || points_ > kMaxPoints)
    throw BadMetafile("too many records");
  file_->commands_.push_back(std::move(command));
}

void MetafileParser::countRecord() {
  if (++records_ > kMaxRecords) throw BadMetafile("too many records");
}

void MetafileParser::countPoints(size_t count) {
  points_ += count;
  if (points_ > kMaxPoints) throw BadMetafile("too many records");
}

void MetafileParser::setPosition(QPointF to) {
  dc_.position = to;
  positionMoved_ = true;
}

// An unknown index changes nothing. A font yields no command, because each text run carries its
// own copy of the font; a pen or brush is copied into the commands and stays selectable.
void MetafileParser::select(quint32 index) {
  const auto found = objects_.find(index);
  if (found == objects_.end()) return;
  if (found->second.op == Op::Font) {
    dc_.text.font = *found->second.font;
  } else {
    add(found->second);
  }
}

void MetafileParser::line(QPointF to) {
  if (path_) {
    path_->lineTo(to);
    countPoints(1);
  } else {
    // Both ends are stored, so the painter can draw the line without knowing the current position.
    add({Op::Line, {}, 0, {dc_.position, to}});
  }
  setPosition(to);
}

void MetafileParser::moveTo(QPointF to) {
  if (path_) path_->moveTo(to);
  setPosition(to);
}

// Cubic Bezier segments (three points each), from the first point or, for
// the "to" records, from the current position.
void MetafileParser::bezier(const std::vector<QPointF>& points, bool fromCurrent) {
  if (points.empty()) return;
  size_t next = 0;
  QPainterPath curve;
  if (path_) {
    if (!fromCurrent) path_->moveTo(points[next++]);
  } else {
    curve.moveTo(fromCurrent ? dc_.position : points[next++]);
  }
  QPainterPath& target = path_ ? *path_ : curve;
  // Seven points with their own start give two curves. An eighth would be left out of the path,
  // yet still be counted.
  for (; next + 3 <= points.size(); next += 3)
    target.cubicTo(points[next], points[next + 1], points[next + 2]);
  countPoints(points.size());
  // Must come before the curve is moved away below, since target may refer to it.
  setPosition(target.currentPosition());
  if (!path_) addPath(Op::StrokePath, std::move(curve));
}

void MetafileParser::polyPolygon(const std::vector<std::vector<QPointF>>& lists, bool closed) {
  // All the lists share one path, so the fill rule decides what happens where the figures overlap.
  // The current position stays as it was.
  QPainterPath shape;
  shape.setFillRule(dc_.fillRule);
  for (const std::vector<QPointF>& points : lists) {
    if (points.empty()) continue;
    QPolygonF polygon(QList<QPointF>(points.begin(), points.end()));
    if (closed) polygon.append(points.front());
    shape.addPolygon(polygon);
    countPoints(points.size());
  }
  if (path_) {
    path_->addPath(shape);
  } else {
    addPath(closed ? Op::DrawPath : Op::StrokePath, std::move(shape));
  }
}

// A polygon or polyline record; inside a path bracket it adds a figure.
void MetafileParser::polygon(std::vector<QPointF> points, bool closed) {
  if (!path_) {
    add({closed ? Op::Polygon : Op::Polyline, {}, 0, std::move(points)});
    return;
  }
  polyPolygon({std::move(points)}, closed);
}

void MetafileParser::drawCompletedPath(Op op) {
  if (path_) completed_ = *path_;  // drawn without its closing record
  path_.reset();
  if (completed_.isEmpty()) return;
  addPath(op, completed_);
  // Emptied so that a second drawing record does not draw the same path again.
  completed_ = QPainterPath();
}

void MetafileParser::addPath(Op op, QPainterPath path) {
  Command command{op};
  command.path = std::move(path);
  add(std::move(command));
}

// A text record with the text state in force. Text that moves the current
// position is placed by the player, which learns the position first.
void MetafileParser::text(TextRecord record) {
  // Empty text still matters when the opaque option is set, as its rectangle has to be filled.
  if (record.text.isEmpty() && !(record.options & metafile::kTextOpaque)) return;
  auto run = std::make_shared<metafile::TextRun>();
  run->text = std::move(record.text);
  run->advances = std::move(record.advances);
  run->reference = record.reference;
  run->font = dc_.text.font;
  run->colour = dc_.text.colour;
  run->background = dc_.text.background;
  run->opaque = dc_.text.opaque;
  run->align = dc_.text.align;
  run->upright = record.upright;
  const QRectF rect = record.rect.normalized();
  if (record.options & metafile::kTextOpaque) run->fillRect = rect;
  if (record.options & metafile::kTextClipped) run->clipRect = rect;
  countPoints(size_t(run->text.size()));
  // After such text the painter advances its own position, so a following run sends no MoveTo and
  // continues where the last one ended, until a record sets the position anew.
  if ((run->align & metafile::kAlignUpdateCp) && positionMoved_) {
    add({Op::MoveTo, {}, 0, {dc_.position}});
    positionMoved_ = false;
  }
  Command command{Op::Text};
  command.text = std::move(run);
  add(std::move(command));
}

// A raster operation of a bitmap, or without one of the brush or a constant;
// a bitmap that cannot be decoded draws nothing.
void MetafileParser::blit(quint32 rop, bool hasSource, std::optional<metafile::Dib> dib,
                          QRectF target, QRectF source) {
  const metafile::RasterOperation operation = metafile::RasterOperationOf(rop, hasSource);
  auto result = std::make_shared<metafile::Blit>();
  result->fill = operation.fill;
  result->mode = operation.mode;
  result->target = target;
  if (operation.fill == metafile::Blit::Fill::Image) {
    if (!dib) return;
    // Widened before multiplying, since 50000 by 50000 pixels would overflow an int.
    bitmapPixels_ += qint64(dib->image.width()) * dib->image.height();
    if (bitmapPixels_ > kMaxBitmapPixels) throw BadMetafile("too many bitmaps");
    // A bottom-up bitmap's source rectangle counts its rows from the bottom.
    if (dib->bottomUp) source.moveTop(dib->image.height() - source.bottom());
    // For a bottom-up image of 100 rows, a source with top 10 and height 20 ends at 30, so its top
    // is now 70.
    result->image = std::move(dib->image);
    result->source = source;
  }
  Command command{Op::Blit};
  command.blit = std::move(result);
  add(std::move(command));
}

void MetafileParser::saveDc() {
  // At the limit neither dc_ nor the command list gets the save, which keeps both depths equal.
  if (saved_.size() >= kMaxSavedStates) return;
  saved_.push_back(dc_);
  add({Op::Save});
}

// A negative number counts back from the last saved state; a positive one is
// the state's number, the first saved being 1. Others are refused.
void MetafileParser::restoreDc(qint32 which) {
  const qint64 depth = qint64(saved_.size());
  // With three states saved, -1 and 3 both pop one, and 1 pops all three; 4 gives zero pops and -4
  // gives four, so both are refused. The 64-bit type lets the lowest qint32 be negated.
  const qint64 pops = which < 0 ? -qint64(which) : depth - which + 1;
  if (which == 0 || pops <= 0 || pops > depth) return;
  dc_ = saved_[size_t(depth - pops)];
  saved_.resize(size_t(depth - pops));
  // The painter's restore does not bring back its text position, so the next text that uses it
  // must send it again.
  positionMoved_ = true;
  Command command{Op::Restore};
  command.count = int(pops);
  add(std::move(command));
}

void MetafileParser::setWorldTransform(const QTransform& transform) {
  // A value that is not finite or exceeds 1e9 in size, or a transform without an inverse, leaves
  // the previous one in force. The painter needs the inverse to work out clips.
  const qreal values[] = {transform.m11(), transform.m12(), transform.m21(),
                          transform.m22(), transform.dx(),  transform.dy()};
  for (qreal value : values)
    if (!std::isfinite(value) || std::abs(value) > 1e9) return;
  if (!transform.isInvertible()) return;
  dc_.world = transform;
  Command command{Op::WorldTransform};
  command.transform = transform;
  add(std::move(command));
}

void MetafileParser::clip(Op op, QRectF rect) {
  Command command{op};
  // Corners may come in any order: from (50, 40) to (10, 20) becomes a rectangle at (10, 20), 40
  // wide and 20 high.
  command.rect = rect.normalized();
  add(std::move(command));
}

}  // namespace vx
