/*
 * Builds a recording from calls made in record order, splitting the device context between itself
 * and the painter. Pens, brushes, transforms and clips are appended as commands, while text
 * settings, fill rule and current position stay in dc_ and are copied into the commands that use
 * them. Between beginPath() and endPath() lines, curves and polygons collect in path_; the closed
 * path waits in completed_ until drawCompletedPath() sends it. Totals kept across calls end an
 * oversized picture with BadMetafile.
 */
#include "imaging/MetafileRecorder.h"

#include <QPolygonF>
#include <cmath>

#include "imaging/Bitmaps.h"
#include "imaging/MetafileBytes.h"
#include "imaging/MetafileCodes.h"

namespace vx::metafile {

// Takes the colour as blue, green, red from the third byte down to the lowest: 0x000000FF is pure
// red.
QColor MetafileRecorder::colorRef(quint32 value) {
  return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

Command MetafileRecorder::penCommand(quint32 style, double width, quint32 colour) {
  if ((style & kPenStyleMask) == Code(PenStyle::Null)) return {Op::NoPen};
  return {Op::Pen, colorRef(colour), width};
}

// Any style but Null becomes a brush of the plain colour.
Command MetafileRecorder::brushCommand(quint32 style, quint32 colour) {
  if (style == Code(BrushStyle::Null)) return {Op::NoBrush};
  return {Op::Brush, colorRef(colour)};
}

// Any value other than Winding means odd-even. The rule is copied when a path begins, so a change
// inside an open bracket does not reach that path.
void MetafileRecorder::setPolyFillMode(quint32 mode) {
  dc_.fillRule = mode == Code(PolyFillMode::Winding) ? Qt::WindingFill : Qt::OddEvenFill;
}

// Any value other than Opaque turns the text background off. Runs already recorded keep the
// setting they were given.
void MetafileRecorder::setBackgroundMode(quint32 mode) {
  dc_.text.opaque = mode == Code(BackgroundMode::Opaque);
}

void MetafileRecorder::add(Command command) {
  // The total grows before the test, so the command that would pass the limit is itself refused
  // and never stored.
  points_ += command.points.size();
  if (recording_.commands.size() >= kMaxCommands || points_ > kMaxPoints)
    throw BadMetafile("too many records");
  recording_.commands.push_back(std::move(command));
}

// Counted apart from commands, because a record need not produce one: selecting a font only
// changes dc_.
void MetafileRecorder::countRecord() {
  if (++records_ > kMaxRecords) throw BadMetafile("too many records");
}

void MetafileRecorder::countPoints(size_t count) {
  points_ += count;
  if (points_ > kMaxPoints) throw BadMetafile("too many records");
}

void MetafileRecorder::setPosition(QPointF to) {
  dc_.position = to;
  positionMoved_ = true;
}

// With slots 0, 1 and 3 taken this gives 2. Nothing is reserved, so a second call before an object
// is stored returns the same number.
quint32 MetafileRecorder::lowestFreeSlot() const {
  quint32 slot = 0;
  while (objects_.count(slot)) ++slot;
  return slot;
}

void MetafileRecorder::select(quint32 index) {
  const auto found = objects_.find(index);
  if (found == objects_.end()) return;
  if (found->second.op == Op::Font) {
    // An object stored with Op::Font must carry its font, as it is dereferenced without a test.
    dc_.text.font = *found->second.font;
  } else {
    add(found->second);
  }
}

void MetafileRecorder::line(QPointF to) {
  if (path_) {
    path_->lineTo(to);
    // Points added to an open path never pass through add() as a list, so they are counted here.
    countPoints(1);
  } else {
    add({Op::Line, {}, 0, {dc_.position, to}});
  }
  setPosition(to);
}

void MetafileRecorder::moveTo(QPointF to) {
  if (path_) path_->moveTo(to);
  setPosition(to);
}

// A rectangle, ellipse or rounded rectangle between two corners.
void MetafileRecorder::shape(Op op, QPointF from, QPointF to, QPointF corner) {
  // The painter takes the two points as opposite corners and halves the last argument into radii:
  // a corner of 10 by 6 gives radii 5 and 3.
  add({op, {}, 0, {from, to}, corner});
}

// Cubic Bezier segments (three points each), from the first point or, for
// the "to" records, from the current position.
void MetafileRecorder::bezier(const std::vector<QPointF>& points, bool fromCurrent) {
  // Guards the read of the first point below.
  if (points.empty()) return;
  size_t next = 0;
  QPainterPath curve;
  if (path_) {
    // Taking the start point advances next, so the curves begin with the second point. Otherwise
    // an open path simply continues from its own end.
    if (!fromCurrent) path_->moveTo(points[next++]);
  } else {
    curve.moveTo(fromCurrent ? dc_.position : points[next++]);
  }
  QPainterPath& target = path_ ? *path_ : curve;
  for (; next + 3 <= points.size(); next += 3)
    target.cubicTo(points[next], points[next + 1], points[next + 2]);
  countPoints(points.size());
  setPosition(target.currentPosition());
  if (!path_) addPath(Op::StrokePath, std::move(curve));
}

void MetafileRecorder::polyPolygon(const std::vector<std::vector<QPointF>>& lists, bool closed) {
  QPainterPath shape;
  shape.setFillRule(dc_.fillRule);
  for (const std::vector<QPointF>& points : lists) {
    if (points.empty()) continue;
    QPolygonF polygon(QList<QPointF>(points.begin(), points.end()));
    // Repeating the first point closes the outline: three points become four, of which only the
    // three given are counted.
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
void MetafileRecorder::polygon(std::vector<QPointF> points, bool closed) {
  if (!path_) {
    add({closed ? Op::Polygon : Op::Polyline, {}, 0, std::move(points)});
    return;
  }
  // This route counts the points itself; outside a bracket add() does so from the command's list.
  polyPolygon({std::move(points)}, closed);
}

// Drops a path still open and starts at the current position, so that a line recorded first has
// its proper beginning. A path already completed is kept.
void MetafileRecorder::beginPath() {
  path_ = QPainterPath();
  path_->setFillRule(dc_.fillRule);
  path_->moveTo(dc_.position);
}

void MetafileRecorder::endPath() {
  // Without an open bracket the earlier completed path remains available.
  if (path_) completed_ = *path_;
  path_.reset();
}

void MetafileRecorder::closeFigure() {
  if (path_) path_->closeSubpath();
}

// Discards the completed path as well as the open one, leaving nothing for a later drawing record.
void MetafileRecorder::abortPath() {
  path_.reset();
  completed_ = QPainterPath();
}

void MetafileRecorder::drawCompletedPath(Op op) {
  if (path_) completed_ = *path_;  // drawn without its closing record
  path_.reset();
  if (completed_.isEmpty()) return;
  // Adds no points to the total, as they were counted while the path was built.
  addPath(op, completed_);
  completed_ = QPainterPath();
}

void MetafileRecorder::addPath(Op op, QPainterPath path) {
  Command command{op};
  command.path = std::move(path);
  add(std::move(command));
}

// A text record with the text state in force. Text that moves the current
// position is placed by the painter, which learns the position first.
void MetafileRecorder::text(TextRecord record) {
  if (record.text.isEmpty() && !(record.options & kTextOpaque)) return;
  auto run = std::make_shared<TextRun>();
  run->text = std::move(record.text);
  run->advances = std::move(record.advances);
  run->reference = record.reference;
  // The text state is copied, so later changes to dc_ leave this run as it is.
  run->font = dc_.text.font;
  run->colour = dc_.text.colour;
  run->background = dc_.text.background;
  run->opaque = dc_.text.opaque;
  run->align = dc_.text.align;
  run->upright = record.upright;
  const QRectF rect = record.rect.normalized();
  if (record.options & kTextOpaque) run->fillRect = rect;
  if (record.options & kTextClipped) run->clipRect = rect;
  // Characters share the limit set for points, which bounds the text of the whole picture.
  countPoints(size_t(run->text.size()));
  if ((run->align & kAlignUpdateCp) && positionMoved_) {
    add({Op::MoveTo, {}, 0, {dc_.position}});
    // Stays false until setPosition() or restoreDc(), so that consecutive runs follow the position
    // the painter has advanced.
    positionMoved_ = false;
  }
  Command command{Op::Text};
  command.text = std::move(run);
  add(std::move(command));
}

// A bitmap that cannot be decoded draws nothing.
void MetafileRecorder::blit(quint32 rop, bool hasSource, std::optional<Dib> dib, BlitArea area) {
  const RasterOperation operation = RasterOperationOf(rop, hasSource);
  auto result = std::make_shared<Blit>();
  result->fill = operation.fill;
  result->mode = operation.mode;
  result->target = area.target;
  if (operation.fill == Blit::Fill::Image) {
    // Reached only when the operation needs the image; brush and constant fills go ahead without a
    // bitmap.
    if (!dib) return;
    bitmapPixels_ += qint64(dib->image.width()) * dib->image.height();
    if (bitmapPixels_ > kMaxBitmapPixels) throw BadMetafile("too many bitmaps");
    // A bottom-up bitmap's source rectangle counts its rows from the bottom.
    if (dib->bottomUp) area.source.moveTop(dib->image.height() - area.source.bottom());
    result->image = std::move(dib->image);
    result->source = area.source;
  }
  Command command{Op::Blit};
  command.blit = std::move(result);
  add(std::move(command));
}

void MetafileRecorder::deviceBlit(quint32 rop, bool hasSource, std::optional<Dib> dib,
                                  BlitArea area) {
  // Keeps blit() from flipping the source: in an image of 100 rows, a source at row 10 stays at
  // 10.
  if (dib) dib->bottomUp = false;  // a device context's rows count from the top
  blit(rop, hasSource, std::move(dib), area);
}

void MetafileRecorder::saveDc() {
  if (saved_.size() >= kMaxSavedStates) return;
  saved_.push_back(dc_);
  add({Op::Save});
}

// A negative number counts back from the last saved state; a positive one is
// the state's number, the first saved being 1. Others are refused.
void MetafileRecorder::restoreDc(qint32 which) {
  const qint64 depth = qint64(saved_.size());
  const qint64 pops = which < 0 ? -qint64(which) : depth - which + 1;
  if (which == 0 || pops <= 0 || pops > depth) return;
  // The state is copied out before the resize removes it. Restoring state 1 of three takes index 0
  // and leaves the stack empty.
  dc_ = saved_[size_t(depth - pops)];
  saved_.resize(size_t(depth - pops));
  positionMoved_ = true;
  Command command{Op::Restore};
  command.count = int(pops);
  add(std::move(command));
}

void MetafileRecorder::setWorldTransform(const QTransform& transform) {
  const qreal values[] = {transform.m11(), transform.m12(), transform.m21(),
                          transform.m22(), transform.dx(),  transform.dy()};
  for (qreal value : values)
    if (!std::isfinite(value) || std::abs(value) > 1e9) return;
  if (!transform.isInvertible()) return;
  // Set only after the checks, so dc_.world and the painter's transform change together. The
  // command holds the full transform, not a step relative to the last.
  dc_.world = transform;
  Command command{Op::WorldTransform};
  command.transform = transform;
  add(std::move(command));
}

void MetafileRecorder::clip(Op op, QRectF rect) {
  Command command{op};
  // Normalised because the painter intersects this rectangle with the device's bounds.
  command.rect = rect.normalized();
  add(std::move(command));
}

}  // namespace vx::metafile
