/*
 * Loads a metafile into a list of drawing commands and replays that list onto a painter. Loading
 * picks a reader by the data's signature, checks the recorded size and extent, and turns
 * exceptions into a null result with a message. Drawing relies on those checks and leaves the
 * recording unchanged, so it can be repeated.
 */
#include "imaging/Metafile.h"

#include <QFile>
#include <QPainter>

#include "imaging/MetafileEmfReader.h"
#include "imaging/MetafilePainter.h"
#include "imaging/MetafileWmfReader.h"

namespace vx {
namespace {

constexpr qsizetype kMaxMetafileBytes = qsizetype(64) << 20;

using metafile::BadMetafile;

metafile::Recording read(QByteArrayView data) {
  const metafile::Bytes bytes(data);
  if (metafile::MetafileEmfReader::recognises(bytes))
    return metafile::MetafileEmfReader(bytes).read();
  if (metafile::MetafileWmfReader::recognises(bytes))
    return metafile::MetafileWmfReader(bytes).read();
  throw BadMetafile("not a placeable or enhanced metafile");
}

void check(const metafile::Recording& recording) {
  const QSize size = recording.size;
  constexpr int kMaxSide = metafile::MetafileRecorder::kMaxSide;
  if (size.width() <= 0 || size.height() <= 0 || size.width() > kMaxSide ||
      size.height() > kMaxSide)
    throw BadMetafile("metafile size out of range");
  // draw divides by both extents, so zero is refused here; a negative extent passes and mirrors
  // the picture.
  if (recording.extent.x() == 0 || recording.extent.y() == 0) throw BadMetafile("empty metafile");
}

}  // namespace

std::shared_ptr<const Metafile> Metafile::fromData(QByteArrayView data, QString* error) {
  try {
    if (data.size() > kMaxMetafileBytes) throw BadMetafile("metafile too large");
    metafile::Recording recording = read(data);
    check(recording);
    // The constructor is private, which rules out std::make_shared.
    return std::shared_ptr<const Metafile>(new Metafile(std::move(recording)));
  } catch (const std::exception& e) {
    if (error) *error = QString::fromLatin1(e.what());
    return nullptr;
  }
}

std::shared_ptr<const Metafile> Metafile::fromFile(const QString& path, QString* error) {
  QFile file(path);
  // The size is tested before readAll so that an oversized file is not loaded first.
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMetafileBytes) {
    if (error) *error = QStringLiteral("cannot read ") + path;
    return nullptr;
  }
  return fromData(file.readAll(), error);
}

void Metafile::draw(QPainter& painter, const QRectF& target) const {
  painter.save();
  painter.translate(target.topLeft());
  // Points pass through these calls in reverse order: minus origin, scaled, then moved to the
  // target. With origin 100, extent 2000 and a target 500 wide, x = 600 lands 125 from the left
  // edge.
  painter.scale(target.width() / recording_.extent.x(), target.height() / recording_.extent.y());
  painter.translate(-recording_.origin);
  QPen pen(Qt::black, 0);
  pen.setCosmetic(false);
  painter.setPen(pen);
  painter.setBrush(Qt::white);
  {
    metafile::MetafilePainter replay(painter);
    for (const metafile::Command& c : recording_.commands) replay.play(c);
  }
  painter.restore();
}

}  // namespace vx
