#pragma once

// The placeable WMF reader: the placeable header's bounds and resolution,
// then each record turned into the recorder's state and drawing commands.
// Throws BadMetafile.

#include <QPointF>
#include <QRectF>
#include <vector>

#include "imaging/MetafileBytes.h"
#include "imaging/MetafileCodes.h"
#include "imaging/MetafileRecorder.h"

namespace vx::metafile {

class MetafileWmfReader {
 public:
  static bool recognises(const Bytes& bytes);
  explicit MetafileWmfReader(const Bytes& bytes) : bytes_(bytes) {}
  Recording read();

 private:
  QPointF point(qsizetype at) const;
  QRectF rect(qsizetype at) const;
  std::vector<QPointF> points(qsizetype at, qsizetype size);
  std::vector<std::vector<QPointF>> polyPolygonPoints(qsizetype at, qsizetype size);

  void record(WmfRecord function, qsizetype at, qsizetype size);
  bool shapeRecord(WmfRecord function, qsizetype at, qsizetype size);
  bool objectRecord(WmfRecord function, qsizetype at, qsizetype size);
  bool stateRecord(WmfRecord function, qsizetype at);
  void shape(Op op, qsizetype at);
  void create(Command command);
  void textOut(qsizetype at, qsizetype size);
  void extTextOut(qsizetype at, qsizetype size);
  void dibBitBlt(WmfRecord function, qsizetype at, qsizetype size);
  void stretchDib(qsizetype at, qsizetype size);

  const Bytes bytes_;
  MetafileRecorder recorder_;
};

}  // namespace vx::metafile
