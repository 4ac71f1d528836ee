#include "imaging/Metafile.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>

namespace vx {
namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr quint32 kEmfSignature = 0x464D4520;  // " EMF"
constexpr qsizetype kMaxMetafileBytes = qsizetype(64) << 20;
constexpr size_t kMaxCommands = 200000;
constexpr int kMaxRecords = 1000000;
constexpr size_t kMaxPoints = size_t(1) << 20;
constexpr quint32 kMaxWmfObjects = 4096;
constexpr int kMaxSide = 20000;

struct BadMetafile : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Little-endian reads with bounds checks.
class Bytes {
 public:
  explicit Bytes(QByteArrayView data) : data_(data) {}
  qsizetype size() const { return data_.size(); }
  quint32 u32(qsizetype at) const { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; }
  qint32 i32(qsizetype at) const { return qint32(u32(at)); }
  quint16 u16(qsizetype at) const {
    need(at, 2);
    return quint16(uchar(data_[at]) | uchar(data_[at + 1]) << 8);
  }
  qint16 i16(qsizetype at) const { return qint16(u16(at)); }
  void need(qsizetype at, qsizetype count) const {
    if (at < 0 || count < 0 || at > data_.size() - count)
      throw BadMetafile("record runs past the end");
  }

 private:
  QByteArrayView data_;
};

QColor colorRef(quint32 value) {
  return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

// Stock objects selected by index with the high bit set (EMF).
std::optional<Metafile::Command> stockObject(quint32 index) {
  switch (index & 0x7FFFFFFF) {
    case 0:
      return Metafile::Command{Metafile::Op::Brush, Qt::white};
    case 1:
      return Metafile::Command{Metafile::Op::Brush, QColor(192, 192, 192)};
    case 2:
      return Metafile::Command{Metafile::Op::Brush, QColor(128, 128, 128)};
    case 3:
      return Metafile::Command{Metafile::Op::Brush, QColor(64, 64, 64)};
    case 4:
      return Metafile::Command{Metafile::Op::Brush, Qt::black};
    case 5:
      return Metafile::Command{Metafile::Op::NoBrush};
    case 6:
      return Metafile::Command{Metafile::Op::Pen, Qt::white};
    case 7:
      return Metafile::Command{Metafile::Op::Pen, Qt::black};
    case 8:
      return Metafile::Command{Metafile::Op::NoPen};
    default:
      return std::nullopt;
  }
}

Metafile::Command penCommand(quint32 style, double width, quint32 colour) {
  if ((style & 0x0F) == 5) return {Metafile::Op::NoPen};  // PS_NULL
  return {Metafile::Op::Pen, colorRef(colour), width};
}

Metafile::Command brushCommand(quint32 style, quint32 colour) {
  if (style == 1) return {Metafile::Op::NoBrush};  // BS_NULL
  return {Metafile::Op::Brush, colorRef(colour)};
}

}  // namespace

class MetafileParser {
 public:
  explicit MetafileParser(QByteArrayView data) : bytes_(data) {}

  std::shared_ptr<Metafile> parse() {
    auto result = std::make_shared<Metafile>();
    file_ = result.get();
    if (bytes_.size() >= 44 && bytes_.u32(0) == 1 && bytes_.u32(40) == kEmfSignature) {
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
    if (file_->extent_.x() == 0 || file_->extent_.y() == 0) throw BadMetafile("empty metafile");
    return result;
  }

 private:
  void add(Metafile::Command command) {
    points_ += command.points.size();
    if (file_->commands_.size() >= kMaxCommands || points_ > kMaxPoints)
      throw BadMetafile("too many records");
    file_->commands_.push_back(std::move(command));
  }

  void countRecord() {
    if (++records_ > kMaxRecords) throw BadMetafile("too many records");
  }

  // --- EMF ---
  void parseEmf() {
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

  QPointF emfPoint32(qsizetype at) const { return QPointF(bytes_.i32(at), bytes_.i32(at + 4)); }
  QPointF emfPoint16(qsizetype at) const { return QPointF(bytes_.i16(at), bytes_.i16(at + 2)); }

  std::vector<QPointF> emfPoints(qsizetype at, qsizetype size, bool small) {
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

  void emfRecord(quint32 type, qsizetype at, qsizetype size) {
    switch (type) {
      case 9:
        file_->extent_ = emfPoint32(at);
        windowSet_ = true;
        break;  // SETWINDOWEXTEX
      case 10:
        file_->origin_ = emfPoint32(at);
        windowSet_ = true;
        break;  // SETWINDOWORGEX
      case 27:
        moveTo(emfPoint32(at));
        break;  // MOVETOEX
      case 54:
        line(emfPoint32(at));
        break;  // LINETO
      case 43:
        shape(Metafile::Op::Rect, at);
        break;  // RECTANGLE
      case 42:
        shape(Metafile::Op::Ellipse, at);
        break;  // ELLIPSE
      case 44:
        shape(Metafile::Op::RoundRect, at, emfPoint32(at + 16));
        break;
      case 2:   // POLYBEZIER
      case 85:  // POLYBEZIER16
        bezier(emfPoints(at, size, type == 85), false);
        break;
      case 5:   // POLYBEZIERTO
      case 88:  // POLYBEZIERTO16
        bezier(emfPoints(at, size, type == 88), true);
        break;
      case 6:   // POLYLINETO
      case 89:  // POLYLINETO16
        for (const QPointF& point : emfPoints(at, size, type == 89)) line(point);
        break;
      case 7:   // POLYPOLYLINE
      case 90:  // POLYPOLYLINE16
        polyPolygon(emfPolyPolygon(at, size, type == 90), false);
        break;
      case 8:   // POLYPOLYGON
      case 91:  // POLYPOLYGON16
        polyPolygon(emfPolyPolygon(at, size, type == 91), true);
        break;
      case 19:  // SETPOLYFILLMODE
        fillRule_ = bytes_.u32(at) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
      case 59:  // BEGINPATH
        path_ = QPainterPath();
        path_->setFillRule(fillRule_);
        path_->moveTo(position_);
        break;
      case 60:  // ENDPATH
        if (path_) completed_ = *path_;
        path_.reset();
        break;
      case 61:  // CLOSEFIGURE
        if (path_) path_->closeSubpath();
        break;
      case 68:  // ABORTPATH
        path_.reset();
        completed_ = QPainterPath();
        break;
      case 62:  // FILLPATH
      case 63:  // STROKEANDFILLPATH
      case 64:  // STROKEPATH
        drawCompletedPath(type == 62   ? Metafile::Op::FillPath
                          : type == 64 ? Metafile::Op::StrokePath
                                       : Metafile::Op::DrawPath);
        break;
      case 95:  // EXTCREATEPEN: the pen's style, width and colour follow five fields
        emfObject(bytes_.u32(at),
                  penCommand(bytes_.u32(at + 20), bytes_.i32(at + 24), bytes_.u32(at + 32)));
        break;
      case 3:
        polygon(emfPoints(at, size, false), true);
        break;
      case 4:
        polygon(emfPoints(at, size, false), false);
        break;
      case 86:
        polygon(emfPoints(at, size, true), true);
        break;
      case 87:
        polygon(emfPoints(at, size, true), false);
        break;
      case 38:
        emfObject(bytes_.u32(at),
                  penCommand(bytes_.u32(at + 4), bytes_.i32(at + 8), bytes_.u32(at + 16)));
        break;
      case 39:
        emfObject(bytes_.u32(at), brushCommand(bytes_.u32(at + 4), bytes_.u32(at + 8)));
        break;
      case 37:
        select(bytes_.u32(at));
        break;  // SELECTOBJECT
      case 40:
        objects_.erase(bytes_.u32(at));
        break;  // DELETEOBJECT
      default:
        break;
    }
  }

  // Point lists of a poly-polygon record: bounds, the number of lists, the
  // number of points, the counts of each list, then the points.
  std::vector<std::vector<QPointF>> emfPolyPolygon(qsizetype at, qsizetype size, bool small) {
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

  void emfObject(quint32 index, Metafile::Command command) {
    if (index < 0x10000) objects_[index] = std::move(command);
  }

  void select(quint32 index) {
    if (file_->enhanced_ && (index & 0x80000000u)) {
      if (auto stock = stockObject(index)) add(*stock);
      return;
    }
    const auto found = objects_.find(index);
    if (found != objects_.end()) add(found->second);
  }

  void line(QPointF to) {
    if (path_) {
      path_->lineTo(to);
      countPoints(1);
    } else {
      add({Metafile::Op::Line, {}, 0, {position_, to}});
    }
    position_ = to;
  }

  void moveTo(QPointF to) {
    if (path_) path_->moveTo(to);
    position_ = to;
  }

  void countPoints(size_t count) {
    points_ += count;
    if (points_ > kMaxPoints) throw BadMetafile("too many records");
  }

  // Cubic Bezier segments (three points each), from the first point or, for
  // the "to" records, from the current position.
  void bezier(const std::vector<QPointF>& points, bool fromCurrent) {
    if (points.empty()) return;
    size_t next = 0;
    QPainterPath curve;
    if (path_) {
      if (!fromCurrent) path_->moveTo(points[next++]);
    } else {
      curve.moveTo(fromCurrent ? position_ : points[next++]);
    }
    QPainterPath& target = path_ ? *path_ : curve;
    for (; next + 3 <= points.size(); next += 3)
      target.cubicTo(points[next], points[next + 1], points[next + 2]);
    countPoints(points.size());
    position_ = target.currentPosition();
    if (!path_) addPath(Metafile::Op::StrokePath, std::move(curve));
  }

  void polyPolygon(const std::vector<std::vector<QPointF>>& lists, bool closed) {
    QPainterPath shape;
    shape.setFillRule(fillRule_);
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
      addPath(closed ? Metafile::Op::DrawPath : Metafile::Op::StrokePath, std::move(shape));
    }
  }

  void drawCompletedPath(Metafile::Op op) {
    if (path_) completed_ = *path_;  // drawn without its closing record
    path_.reset();
    if (completed_.isEmpty()) return;
    addPath(op, completed_);
    completed_ = QPainterPath();
  }

  void addPath(Metafile::Op op, QPainterPath path) {
    Metafile::Command command{op};
    command.path = std::move(path);
    add(std::move(command));
  }

  void shape(Metafile::Op op, qsizetype at, QPointF corner = {}) {
    Metafile::Command command{op, {}, 0, {emfPoint32(at), emfPoint32(at + 8)}};
    command.corner = corner;
    add(std::move(command));
  }

  // A polygon or polyline record; inside a path bracket it adds a figure.
  void polygon(std::vector<QPointF> points, bool closed) {
    if (!path_) {
      add({closed ? Metafile::Op::Polygon : Metafile::Op::Polyline, {}, 0, std::move(points)});
      return;
    }
    polyPolygon({std::move(points)}, closed);
  }

  // --- WMF (placeable) ---
  void parseWmf() {
    const qint16 left = bytes_.i16(6), top = bytes_.i16(8), right = bytes_.i16(10),
                 bottom = bytes_.i16(12);
    const quint16 inch = bytes_.u16(14);
    if (inch == 0) throw BadMetafile("metafile has no resolution");
    file_->size_ =
        QSize(int(std::clamp<qint64>((qint64(right) - left) * 96 / inch, 0, kMaxSide + 1)),
              int(std::clamp<qint64>((qint64(bottom) - top) * 96 / inch, 0, kMaxSide + 1)));
    file_->origin_ = QPointF(left, top);
    file_->extent_ = QPointF(double(right) - left, double(bottom) - top);
    const qsizetype headerAt = 22;
    const qsizetype headerWords = bytes_.u16(headerAt + 2);
    if (headerWords < 9) throw BadMetafile("bad metafile header");
    bytes_.need(headerAt, headerWords * 2);
    qsizetype at = headerAt + headerWords * 2;
    while (at + 6 <= bytes_.size()) {
      const qint64 words = bytes_.u32(at);
      const quint16 function = bytes_.u16(at + 4);
      if (words < 3) throw BadMetafile("bad record length");
      bytes_.need(at, qsizetype(words * 2));
      if (function == 0) return;  // META_EOF
      countRecord();
      wmfRecord(function, at + 6, qsizetype(words * 2 - 6));
      at += qsizetype(words * 2);
    }
  }

  // WMF stores coordinates last-first: (y, x) and (bottom, right, top, left).
  QPointF wmfPoint(qsizetype at) const { return QPointF(bytes_.i16(at + 2), bytes_.i16(at)); }

  std::vector<QPointF> wmfPoints(qsizetype at, qsizetype size) {
    const quint16 count = bytes_.u16(at);
    if (qint64(count) * 4 > size - 2) throw BadMetafile("point count runs past the record");
    std::vector<QPointF> points;
    for (quint16 i = 0; i < count; ++i)
      points.emplace_back(bytes_.i16(at + 2 + i * 4), bytes_.i16(at + 4 + i * 4));
    return points;
  }

  // The number of polygons, the count of each, then all their points.
  std::vector<std::vector<QPointF>> wmfPolyPolygon(qsizetype at, qsizetype size) {
    const quint16 lists = bytes_.u16(at);
    qint64 total = 0;
    for (quint16 i = 0; i < lists; ++i) total += bytes_.u16(at + 2 + i * 2);
    if (2 + qint64(lists) * 2 + total * 4 > size)
      throw BadMetafile("point count runs past the record");
    std::vector<std::vector<QPointF>> result;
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

  void wmfShape(Metafile::Op op, qsizetype at) {
    add({op,
         {},
         0,
         {QPointF(bytes_.i16(at + 6), bytes_.i16(at + 4)),
          QPointF(bytes_.i16(at + 2), bytes_.i16(at))}});
  }

  void wmfRecord(quint16 function, qsizetype at, qsizetype size) {
    switch (function) {
      case 0x020B:
        if (!windowSet_) file_->origin_ = wmfPoint(at);
        break;  // SETWINDOWORG
      case 0x020C:
        if (!windowSet_) file_->extent_ = wmfPoint(at);
        break;  // SETWINDOWEXT
      case 0x0214:
        moveTo(wmfPoint(at));
        break;  // MOVETO
      case 0x0213:
        line(wmfPoint(at));
        break;  // LINETO
      case 0x041B:
        wmfShape(Metafile::Op::Rect, at);
        break;
      case 0x0418:
        wmfShape(Metafile::Op::Ellipse, at);
        break;
      case 0x0324:
        polygon(wmfPoints(at, size), true);
        break;
      case 0x0325:
        polygon(wmfPoints(at, size), false);
        break;
      case 0x0538:
        polyPolygon(wmfPolyPolygon(at, size), true);
        break;  // POLYPOLYGON
      case 0x0106:
        fillRule_ = bytes_.u16(at) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;  // SETPOLYFILLMODE
      case 0x02FA:
        wmfCreate(penCommand(bytes_.u16(at), bytes_.i16(at + 2), bytes_.u32(at + 6)));
        break;
      case 0x02FC:
        wmfCreate(brushCommand(bytes_.u16(at), bytes_.u32(at + 2)));
        break;
      case 0x012D:
        select(bytes_.u16(at));
        break;
      case 0x01F0:
        objects_.erase(bytes_.u16(at));
        break;
      default:
        // Every other object-creating record still takes a slot.
        if (isWmfObjectRecord(function)) wmfCreate({Metafile::Op::NoBrush});
        break;
    }
  }

  static bool isWmfObjectRecord(quint16 function) {
    switch (function) {
      case 0x00F7:
      case 0x01F9:
      case 0x02FB:
      case 0x06FF:
      case 0x0142:
      case 0x01F8:
        return true;
      default:
        return false;
    }
  }

  // A new WMF object takes the lowest free slot of the object table.
  void wmfCreate(Metafile::Command command) {
    quint32 slot = 0;
    while (objects_.count(slot)) ++slot;
    if (slot >= kMaxWmfObjects) throw BadMetafile("object table overflow");
    objects_[slot] = std::move(command);
  }

  Bytes bytes_;
  Metafile* file_ = nullptr;
  std::map<quint32, Metafile::Command> objects_;
  QPointF position_;
  Qt::FillRule fillRule_ = Qt::OddEvenFill;
  std::optional<QPainterPath> path_;  // inside BEGINPATH .. ENDPATH
  QPainterPath completed_;            // the last closed path bracket
  bool windowSet_ = false;
  size_t points_ = 0;
  int records_ = 0;
};

std::shared_ptr<const Metafile> Metafile::fromData(QByteArrayView data, QString* error) {
  try {
    if (data.size() > kMaxMetafileBytes) throw BadMetafile("metafile too large");
    return MetafileParser(data).parse();
  } catch (const std::exception& e) {
    if (error) *error = QString::fromLatin1(e.what());
    return nullptr;
  }
}

std::shared_ptr<const Metafile> Metafile::fromFile(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMetafileBytes) {
    if (error) *error = QStringLiteral("cannot read ") + path;
    return nullptr;
  }
  return fromData(file.readAll(), error);
}

void Metafile::draw(QPainter& painter, const QRectF& target) const {
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / extent_.x(), target.height() / extent_.y());
  painter.translate(-origin_);
  QPen pen(Qt::black, 0);
  pen.setCosmetic(false);
  painter.setPen(pen);
  painter.setBrush(Qt::white);
  for (const Command& c : commands_) {
    switch (c.op) {
      case Op::Pen: {
        QPen next(c.colour, c.width);
        next.setCosmetic(c.width == 0);
        painter.setPen(next);
        break;
      }
      case Op::NoPen:
        painter.setPen(Qt::NoPen);
        break;
      case Op::Brush:
        painter.setBrush(c.colour);
        break;
      case Op::NoBrush:
        painter.setBrush(Qt::NoBrush);
        break;
      case Op::Line:
      case Op::Polyline:
        painter.drawPolyline(c.points.data(), int(c.points.size()));
        break;
      case Op::Polygon:
        painter.drawPolygon(c.points.data(), int(c.points.size()));
        break;
      case Op::Rect:
        painter.drawRect(QRectF(c.points[0], c.points[1]));
        break;
      case Op::Ellipse:
        painter.drawEllipse(QRectF(c.points[0], c.points[1]));
        break;
      case Op::FillPath:
      case Op::StrokePath:
      case Op::DrawPath:
        painter.save();
        if (c.op == Op::FillPath) painter.setPen(Qt::NoPen);
        if (c.op == Op::StrokePath) painter.setBrush(Qt::NoBrush);
        painter.drawPath(c.path);
        painter.restore();
        break;
      case Op::RoundRect:
        painter.drawRoundedRect(QRectF(c.points[0], c.points[1]), c.corner.x() / 2,
                                c.corner.y() / 2);
        break;
    }
  }
  painter.restore();
}

}  // namespace vx
