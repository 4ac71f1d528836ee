/*
 * Places the photo box in a stored JPEG and, with crop, cuts the file to it. The picture is read
 * once, and the size check, face search and cut all work on those bytes in memory. The file is
 * rewritten only after the cut has succeeded there. Failures before that end up in the outcome's
 * problem text, while a failed write raises.
 */
#include "capture/PhotoBox.h"

#include <QFile>

#include "camera/CamException.h"
#include "imaging/FaceFinder.h"
#include "imaging/FaceFrame.h"
#include "imaging/JpegCodec.h"
#include "imaging/JpegCrop.h"
#include "imaging/PhotoFrame.h"

namespace vx {

namespace {

// An empty result with problem still empty means the file opened but gave no bytes; the caller
// supplies the reason.
QByteArray ReadWhole(const QString& file, QString& problem) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) {
    problem = QStringLiteral("the picture could not be read: ") + in.errorString();
    return {};
  }
  return in.readAll();
}

void WriteWhole(const QString& file, const QByteArray& data) {
  QFile out(file);
  // QFile buffers writes, so a full disk may show only at the flush.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size() ||
      !out.flush())
    throw ECamException(QStringLiteral("The cut picture could not be written: ") +
                        out.errorString());
}

// The frame on the face of the picture, mapped back to the picture's pixels;
// empty when no face is found, with the reason in problem when none could be.
QRect FrameOnPictureFace(const QByteArray& jpeg, double aspect, int clockwise, bool mirror,
                         QString& problem) {
  FaceFinder finder;
  if (!finder.Ready()) {
    problem = QStringLiteral("no face search: ") + finder.Problem();
    return {};
  }
  QString error;
  const QImage picture = decodeJpeg(jpeg, &error);
  if (picture.isNull()) {
    problem = QStringLiteral("the picture could not be decoded for the face search: ") + error;
    return {};
  }
  const FaceFraming framing = FrameOnFace(finder, picture, aspect, clockwise, mirror);
  // No face is a normal result, so problem stays empty.
  if (framing.frameInView.isEmpty()) return {};
  return ViewToPicture(framing.frameInView, picture.size(), clockwise, mirror);
}

}  // namespace

PhotoBoxOutcome FramePictureFile(const QString& file, const PhotoBoxOptions& options, int clockwise,
                                 bool mirror) {
  PhotoBoxOutcome outcome;
  if (!options.aspect) return outcome;
  const QByteArray jpeg = ReadWhole(file, outcome.problem);
  if (jpeg.isEmpty()) {
    if (outcome.problem.isEmpty()) outcome.problem = QStringLiteral("the picture is empty");
    return outcome;
  }
  QString error;
  const auto size = JpegPictureSize(jpeg, &error);
  if (!size) {
    outcome.problem = QStringLiteral("the picture is no JPEG: ") + error;
    return outcome;
  }
  if (options.face) {
    outcome.frame = FrameOnPictureFace(jpeg, *options.aspect, clockwise, mirror, outcome.problem);
    // False also when the search could not run; only then does problem hold a reason.
    outcome.face = !outcome.frame.isEmpty();
  }
  // Reached without face, or as the fallback when the face search gave no frame; a reason it left
  // stays in problem.
  if (outcome.frame.isEmpty())
    outcome.frame = PhotoFrameInPicture(*size, *options.aspect, clockwise, mirror);
  if (!options.crop || outcome.frame.isEmpty()) return outcome;
  const auto cut = CutJpeg(jpeg, outcome.frame, &error);
  if (!cut) {
    // Replaces any face search reason; the frame stays set, but cut stays absent.
    outcome.problem = QStringLiteral("the picture could not be cut: ") + error;
    return outcome;
  }
  WriteWhole(file, cut->jpeg);
  outcome.cut = cut->rect;
  return outcome;
}

}  // namespace vx
