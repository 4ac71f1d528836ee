#include "plugin/CaptureChecks.h"

#include <climits>
#include <cmath>

#include "dialogs/PictureFile.h"
#include "dialogs/TextFormat.h"
#include "plugin/PickText.h"
#include "util/lumutils.h"

namespace vx {

namespace {

QString ProblemText(PicturePathProblem problem) {
  using P = PicturePathProblem;
  switch (problem) {
    case P::HoldsNul:
      return PickText(QStringLiteral("the name holds a NUL character"),
                      QStringLiteral("namnet innehåller ett NUL-tecken"));
    case P::NotRepresentable:
      return PickText(QStringLiteral("the name holds characters the file system cannot store"),
                      QStringLiteral("namnet innehåller tecken som filsystemet inte kan lagra"));
    case P::TooLong:
      return PickText(QStringLiteral("the name is too long"),
                      QStringLiteral("namnet är för långt"));
    case P::IsFolder:
      return PickText(QStringLiteral("the path is a folder"),
                      QStringLiteral("sökvägen är en mapp"));
    case P::NotRegularFile:
      return PickText(QStringLiteral("the path is not a regular file"),
                      QStringLiteral("sökvägen är inte en vanlig fil"));
    case P::NoFolder:
      return PickText(QStringLiteral("the folder does not exist"),
                      QStringLiteral("mappen finns inte"));
    case P::NotWritable:
      return PickText(QStringLiteral("the folder cannot be written to"),
                      QStringLiteral("det går inte att skriva i mappen"));
    case P::None:
      break;
  }
  return {};
}

// A path as it can be shown: characters that would cut or garble the text
// are written as \uXXXX.
QString Printable(const QString& path) {
  QString out;
  for (const QChar c : path) {
    if (c.isNull() || c.isSurrogate())
      out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    else
      out += c;
  }
  return out;
}

}  // namespace

std::optional<QString> PicturePathError(const QString& path,
                                        std::shared_ptr<const PictureFolder>* folder) {
  PicturePathProblem problem = PicturePathProblem::None;
  std::shared_ptr<const PictureFolder> opened = PictureFolder::Open(path, &problem);
  if (folder) *folder = opened;
  if (problem == PicturePathProblem::None) return std::nullopt;
  return FillFormat(PickText(QStringLiteral("The picture cannot be stored as %s: %s"),
                             QStringLiteral("Bilden kan inte sparas som %s: %s")),
                    {Printable(path), ProblemText(problem)});
}

CaptureTimeout ReadCaptureTimeout(const QString& list) {
  const QString key = QStringLiteral("Timeout");
  if (!HasKey(key, list)) return {};
  const QString value = GetValue(key, list);
  bool ok = false;
  const double seconds = value.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(seconds) || seconds <= 0) {
    return {
        std::nullopt,
        FillFormat(PickText(QStringLiteral("Timeout must be a positive number of seconds: %s"),
                            QStringLiteral("Timeout måste vara ett positivt antal sekunder: %s")),
                   value)};
  }
  // A timer takes at most INT_MAX milliseconds (about 24 days).
  const double ms = std::ceil(seconds * 1000);
  return {ms >= double(INT_MAX) ? INT_MAX : int(ms), {}};
}

QString CaptureTimedOutText(int milliseconds) {
  return FillFormat(PickText(QStringLiteral("The capture timed out after %s seconds"),
                             QStringLiteral("Tagningen avbröts efter %s sekunder")),
                    QString::number(milliseconds / 1000.0));
}

}  // namespace vx
