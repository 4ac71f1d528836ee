#pragma once

// The metafile reader: EMF and placeable WMF records turned into drawing
// commands, with the device context state they change (objects, current
// position, text state, world transform, saved states). Throws BadMetafile.

#include <QByteArrayView>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "imaging/Metafile.h"
#include "imaging/MetafileBytes.h"
#include "imaging/MetafileCodes.h"
#include "imaging/MetafileCommands.h"
#include "imaging/MetafileDib.h"

namespace vx {

class MetafileParser {
 public:
  explicit MetafileParser(QByteArrayView data) : bytes_(data) {}
  std::shared_ptr<Metafile> parse();

 private:
  using Command = metafile::Command;
  using Op = metafile::Op;

  static constexpr size_t kMaxCommands = 200000;
  static constexpr int kMaxRecords = 1000000;
  static constexpr size_t kMaxPoints = size_t(1) << 20;
  static constexpr size_t kMaxSavedStates = 1024;
  static constexpr int kMaxSide = 20000;

  // What the text records use, selected and set before them.
  struct TextState {
    metafile::FontSpec font;
    QColor colour = Qt::black;
    QColor background = Qt::white;
    bool opaque = true;
    quint32 align = 0;
  };
  // The part of the device context SAVEDC keeps that the reader tracks; the
  // player keeps the painter's part.
  struct DcState {
    QTransform world;
    TextState text;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    QPointF position;
  };
  // What a text record gives beyond the text state.
  struct TextRecord {
    QString text;
    std::vector<double> advances;
    QPointF reference;
    quint32 options = 0;  // ETO_ flags
    QRectF rect;
    bool upright = true;
  };

  // Shared by both formats (MetafileParser.cpp).
  static QColor colorRef(quint32 value);
  static Command penCommand(quint32 style, double width, quint32 colour);
  static Command brushCommand(quint32 style, quint32 colour);
  void add(Command command);
  void countRecord();
  void countPoints(size_t count);
  void setPosition(QPointF to);
  void select(quint32 index);
  void line(QPointF to);
  void moveTo(QPointF to);
  void bezier(const std::vector<QPointF>& points, bool fromCurrent);
  void polyPolygon(const std::vector<std::vector<QPointF>>& lists, bool closed);
  void polygon(std::vector<QPointF> points, bool closed);
  void drawCompletedPath(Op op);
  void addPath(Op op, QPainterPath path);
  void text(TextRecord record);
  void blit(quint32 rop, bool hasSource, std::optional<metafile::Dib> dib, QRectF target,
            QRectF source);
  void saveDc();
  void restoreDc(qint32 which);
  void setWorldTransform(const QTransform& transform);
  void clip(Op op, QRectF rect);

  // EMF (MetafileEmf.cpp).
  void parseEmf();
  QPointF emfPoint32(qsizetype at) const;
  QPointF emfPoint16(qsizetype at) const;
  QRectF emfRect(qsizetype at) const;
  QTransform emfTransform(qsizetype at) const;
  std::vector<QPointF> emfPoints(qsizetype at, qsizetype size, bool small);
  std::vector<std::vector<QPointF>> emfPolyPolygon(qsizetype at, qsizetype size, bool small);
  void emfRecord(metafile::EmfRecord type, qsizetype at, qsizetype size);
  bool emfShapeRecord(metafile::EmfRecord type, qsizetype at, qsizetype size);
  bool emfPathRecord(metafile::EmfRecord type, qsizetype at);
  bool emfObjectRecord(metafile::EmfRecord type, qsizetype at, qsizetype size);
  bool emfStateRecord(metafile::EmfRecord type, qsizetype at);
  void emfObject(quint32 index, Command command);
  void emfSelect(quint32 index);
  void emfModifyWorldTransform(qsizetype at);
  void emfClipRegion(qsizetype at);
  void emfText(bool wide, qsizetype record, qsizetype end);
  std::optional<metafile::Dib> emfDib(qsizetype record, qsizetype end, qsizetype fields);
  void emfBitBlt(qsizetype record, qsizetype end, bool stretch);
  void emfStretchDiBits(qsizetype record, qsizetype end);

  // WMF (MetafileWmf.cpp).
  void parseWmf();
  QPointF wmfPoint(qsizetype at) const;
  QRectF wmfRect(qsizetype at) const;
  std::vector<QPointF> wmfPoints(qsizetype at, qsizetype size);
  std::vector<std::vector<QPointF>> wmfPolyPolygon(qsizetype at, qsizetype size);
  void wmfShape(Op op, qsizetype at);
  void wmfRecord(metafile::WmfRecord function, qsizetype at, qsizetype size);
  bool wmfShapeRecord(metafile::WmfRecord function, qsizetype at, qsizetype size);
  bool wmfObjectRecord(metafile::WmfRecord function, qsizetype at, qsizetype size);
  bool wmfStateRecord(metafile::WmfRecord function, qsizetype at);
  void wmfCreate(Command command);
  void wmfTextOut(qsizetype at, qsizetype size);
  void wmfExtTextOut(qsizetype at, qsizetype size);
  void wmfDibBitBlt(metafile::WmfRecord function, qsizetype at, qsizetype size);
  void wmfStretchDib(qsizetype at, qsizetype size);

  metafile::Bytes bytes_;
  Metafile* file_ = nullptr;
  std::map<quint32, Command> objects_;
  DcState dc_;
  std::vector<DcState> saved_;
  bool positionMoved_ = true;         // since the player last learnt it
  std::optional<QPainterPath> path_;  // inside BEGINPATH .. ENDPATH
  QPainterPath completed_;            // the last closed path bracket
  bool windowSet_ = false;
  size_t points_ = 0;
  qint64 bitmapPixels_ = 0;
  int records_ = 0;
};

}  // namespace vx
