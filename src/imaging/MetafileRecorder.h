#pragma once

// What the EMF and WMF readers have in common: the device context state the
// records change (objects, current position, path bracket, text state, world
// transform, saved states) and the drawing commands made of them, with the
// limits that keep a hostile file small. Throws BadMetafile.

#include <QPainterPath>
#include <QRectF>
#include <QTransform>
#include <map>
#include <optional>
#include <vector>

#include "imaging/MetafileCommands.h"
#include "imaging/MetafileDib.h"

namespace vx::metafile {

// What the text records use, selected and set before them.
struct TextState {
  FontSpec font;
  QColor colour = Qt::black;
  QColor background = Qt::white;
  bool opaque = true;
  quint32 align = 0;
};

// What a text record gives beyond the text state.
struct TextRecord {
  QString text;
  std::vector<double> advances;
  QPointF reference;
  quint32 options = 0;  // kText... flags
  QRectF rect;
  bool upright = true;
};

// Where a blit record draws (logical units) and which part of its bitmap
// (pixels, rows as the record counts them).
struct BlitArea {
  QRectF target;
  QRectF source;
};

class MetafileRecorder {
 public:
  static constexpr int kMaxSide = 20000;

  // The picture's size, window and kind, set by the reader.
  Recording& recording() { return recording_; }
  Recording finish() { return std::move(recording_); }

  static QColor colorRef(quint32 value);
  static Command penCommand(quint32 style, double width, quint32 colour);
  static Command brushCommand(quint32 style, quint32 colour);

  void countRecord();
  void add(Command command);

  // The device context's modes and colours as the records give them.
  void setPolyFillMode(quint32 mode);
  void setBackgroundMode(quint32 mode);
  void setTextColour(quint32 colour) { dc_.text.colour = colorRef(colour); }
  void setBackgroundColour(quint32 colour) { dc_.text.background = colorRef(colour); }
  void setTextAlign(quint32 align) { dc_.text.align = align; }
  // The font of the text records that follow (a stock font: the default one).
  const FontSpec& font() const { return dc_.text.font; }
  void setFont(FontSpec font) { dc_.text.font = std::move(font); }
  const QTransform& worldTransform() const { return dc_.world; }

  // The object table: records create objects in a slot and select them.
  void setObject(quint32 index, Command command) { objects_[index] = std::move(command); }
  void deleteObject(quint32 index) { objects_.erase(index); }
  quint32 lowestFreeSlot() const;
  void select(quint32 index);

  void moveTo(QPointF to);
  void line(QPointF to);
  void shape(Op op, QPointF from, QPointF to, QPointF corner = {});
  void bezier(const std::vector<QPointF>& points, bool fromCurrent);
  void polyPolygon(const std::vector<std::vector<QPointF>>& lists, bool closed);
  void polygon(std::vector<QPointF> points, bool closed);

  void beginPath();
  void endPath();
  void closeFigure();
  void abortPath();
  void drawCompletedPath(Op op);

  void text(TextRecord record);
  // A raster operation of a bitmap, or without one of the brush or a
  // constant. A DIB record counts its source rows as its bitmap stores them;
  // the bitmap of a device blit is the source device context's, top-down.
  void blit(quint32 rop, bool hasSource, std::optional<Dib> dib, BlitArea area);
  void deviceBlit(quint32 rop, bool hasSource, std::optional<Dib> dib, BlitArea area);

  void saveDc();
  void restoreDc(qint32 which);
  void setWorldTransform(const QTransform& transform);
  void clip(Op op, QRectF rect);

 private:
  static constexpr size_t kMaxCommands = 200000;
  static constexpr int kMaxRecords = 1000000;
  static constexpr size_t kMaxPoints = size_t(1) << 20;
  static constexpr size_t kMaxSavedStates = 1024;

  // The part of the device context SAVEDC keeps that the reader tracks; the
  // painter keeps its own part.
  struct DcState {
    QTransform world;
    TextState text;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    QPointF position;
  };

  void countPoints(size_t count);
  void setPosition(QPointF to);
  void addPath(Op op, QPainterPath path);

  Recording recording_;
  std::map<quint32, Command> objects_;
  DcState dc_;
  std::vector<DcState> saved_;
  bool positionMoved_ = true;         // since the painter last learnt it
  std::optional<QPainterPath> path_;  // inside BEGINPATH .. ENDPATH
  QPainterPath completed_;            // the last closed path bracket
  size_t points_ = 0;
  qint64 bitmapPixels_ = 0;
  int records_ = 0;
};

}  // namespace vx::metafile
