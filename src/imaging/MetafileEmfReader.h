/*
 * Holds one metafile's bytes together with the recorder that gathers its commands, so what one
 * record changes is still in force for the next. The static recognises can be asked about bytes
 * before a reader exists. Of the private helpers, those that decode a single point, rectangle or
 * transform are const and cannot touch the recorder; the rest may.
 */
#pragma once

// The EMF reader: the header's frame and bounds, then each record turned
// into the recorder's state and drawing commands. Throws BadMetafile.

#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <optional>
#include <vector>

#include "imaging/MetafileBytes.h"
#include "imaging/MetafileCodes.h"
#include "imaging/MetafileRecorder.h"

namespace vx::metafile {

class MetafileEmfReader {
 public:
  static bool recognises(const Bytes& bytes);
  explicit MetafileEmfReader(const Bytes& bytes) : bytes_(bytes) {}
  Recording read();

 private:
  QPointF point32(qsizetype at) const;
  QPointF point16(qsizetype at) const;
  QRectF rect(qsizetype at) const;
  QTransform transform(qsizetype at) const;
  std::vector<QPointF> points(qsizetype at, qsizetype size, bool small);
  std::vector<std::vector<QPointF>> polyPolygonPoints(qsizetype at, qsizetype size, bool small);

  void record(EmfRecord type, qsizetype at, qsizetype size);
  bool shapeRecord(EmfRecord type, qsizetype at, qsizetype size);
  bool pathRecord(EmfRecord type, qsizetype at);
  bool objectRecord(EmfRecord type, qsizetype at, qsizetype size);
  bool stateRecord(EmfRecord type, qsizetype at);
  void object(quint32 index, Command command);
  void select(quint32 index);
  void modifyWorldTransform(qsizetype at);
  void clipRegion(qsizetype at);
  void text(bool wide, qsizetype record, qsizetype end);
  std::optional<Dib> bitmap(qsizetype record, qsizetype end, qsizetype usage, qsizetype fields);
  void bitBlt(qsizetype record, qsizetype end, bool stretch);
  void stretchDiBits(qsizetype record, qsizetype end);

  const Bytes bytes_;
  // Its totals run over all the records fed to it, so its limits bound the whole picture and not
  // one record.
  MetafileRecorder recorder_;
};

}  // namespace vx::metafile
