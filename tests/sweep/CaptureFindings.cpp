/*
 * Judges the record of one capture run and turns each broken rule into a finding. A run that could
 * not be set up or did not finish gives a single finding, since the other fields then tell nothing
 * reliable. Otherwise the checks of host, answer and picture append to one list in turn, and the
 * findings drawn from the journal follow. The checks keep no state and only read the outcome.
 */
#include "CaptureFindings.h"

#include <QBuffer>
#include <QImageReader>

#include "SdkJournal.h"

namespace sweep {
namespace {

// Empty lines are skipped, so "a\nb\n" gives "b" and not the nothing behind the last newline.
QString lastLine(const QString& text) {
  const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
  return lines.isEmpty() ? QString() : lines.last().trimmed();
}

Finding hang(const CaptureOutcome& run) {
  const QList<JournalCall> calls = journalCalls(run.journal);
  return {QStringLiteral("hang"),
          QStringLiteral("no answer within %1 s, killed; last call %2")
              .arg(kCaptureBoundMs / 1000)
              .arg(calls.isEmpty() ? QStringLiteral("none") : calls.last().line)};
}

void hostFindings(const CaptureOutcome& run, QList<Finding>& out) {
  if (run.crashed) {
    out.append({QStringLiteral("host crashed"), lastLine(run.errorOutput)});
  } else if (run.exitCode != 0) {
    out.append(
        {QStringLiteral("host failed"),
         QStringLiteral("exit code %1: %2").arg(run.exitCode).arg(lastLine(run.errorOutput))});
  }
  // A count of -1 means that the host printed none, and it passes here.
  if (run.visibleWindows > 0)
    out.append({QStringLiteral("windows left"), QString::number(run.visibleWindows)});
}

void answerFindings(const CaptureOutcome& run, QList<Finding>& out) {
  if (!run.result) {
    // A crash explains the missing answer and is already reported by hostFindings.
    if (!run.crashed) out.append({QStringLiteral("no answer printed"), {}});
    return;
  }
  // The tab closes the path, so a longer path that merely starts with the requested one does not
  // match.
  const QString handedBack = QStringLiteral("Fil=") + run.requestedPath + u'\t';
  if (*run.result == 0 && !run.text.startsWith(handedBack)) {
    out.append({QStringLiteral("0 without the path under Fil"), run.text});
  } else if (*run.result == 0 && !(run.picture && isCompleteJpeg(*run.picture))) {
    out.append({QStringLiteral("0 without a complete picture at the path"), {}});
  } else if (*run.result == -1 && run.text.trimmed().isEmpty()) {
    out.append({QStringLiteral("-1 without an error text"), {}});
  } else if (*run.result != 0 && *run.result != -1) {
    out.append({QStringLiteral("answer neither 0 nor -1"), QString::number(*run.result)});
  }
}

void pictureFindings(const CaptureOutcome& run, QList<Finding>& out) {
  if (!run.picture) {
    out.append({QStringLiteral("old picture gone"), {}});
  } else if (*run.picture != oldPictureBytes() && !isCompleteJpeg(*run.picture)) {
    out.append({QStringLiteral("old picture overwritten by no complete picture"),
                QStringLiteral("%1 bytes").arg(run.picture->size())});
  }
  if (!run.strayFiles.isEmpty())
    out.append({QStringLiteral("files left behind"), run.strayFiles.join(QStringLiteral(", "))});
}

}  // namespace

bool isCompleteJpeg(const QByteArray& bytes) {
  // The cheap marker test goes first; decoding then finds damage between intact ends.
  if (!bytes.startsWith("\xFF\xD8") || !bytes.endsWith("\xFF\xD9")) return false;
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer, "jpeg");
  return !reader.read().isNull();
}

QList<Finding> captureFindings(const CaptureOutcome& run) {
  if (!run.setupError.isEmpty()) return {{QStringLiteral("run not made"), run.setupError}};
  if (!run.finished) return {hang(run)};
  QList<Finding> out;
  hostFindings(run, out);
  answerFindings(run, out);
  pictureFindings(run, out);
  out.append(libraryStateFindings(run.journal));
  return out;
}

}  // namespace sweep
