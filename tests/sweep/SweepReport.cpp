/*
 * Turns the sweep's rows into two plain texts: a table with one line for each run, and a failure
 * text that groups the findings first and then goes through the failing runs. Both take their
 * cells from the same helpers, so a run's answer and findings read alike in either, except that
 * the table clips long answers. No state is kept between calls.
 */
#include "SweepReport.h"

#include <QMap>
#include <QStringList>

namespace sweep {
namespace {

// Padding widths in characters. A longer run name or code is not cut but pushes the rest of its
// line right.
constexpr int kRunWidth = 34;
constexpr int kCodeWidth = 8;
constexpr int kAnswerWidth = 60;
constexpr int kShownLabels = 12;

QString oneLine(QString text) {
  text.replace(u'\t', QStringLiteral("\\t")).replace(u'\n', QStringLiteral("\\n"));
  return text;
}

// The answer in one line, the run's picture folder shown as "<dir>".
QString answer(const CaptureOutcome& run) {
  // The order matters: finished is false by default, so a run that was never made would read as a
  // hang if setupError were not checked first.
  if (!run.setupError.isEmpty()) return QStringLiteral("not run");
  if (!run.finished) return QStringLiteral("hang");
  if (run.crashed) return QStringLiteral("crash");
  if (!run.result) return QStringLiteral("none");
  return QString::number(*run.result) + u' ' +
         oneLine(run.text).replace(run.pictureFolder(), QStringLiteral("<dir>"));
}

QString clipped(const QString& text) {
  return text.size() > kAnswerWidth ? text.left(kAnswerWidth - 3) + QStringLiteral("...") : text;
}

QString findingsText(const QList<Finding>& findings) {
  QStringList texts;
  for (const Finding& f : findings) texts << oneLine(f.text());
  return texts.join(QStringLiteral("; "));
}

QString verdict(const QList<Finding>& findings) {
  return findings.isEmpty() ? QStringLiteral("ok")
                            : QStringLiteral("FAIL ") + findingsText(findings);
}

QString row(const QString& run, const QString& code, const QString& answer, const QString& time,
            const QString& verdict) {
  return run.leftJustified(kRunWidth) + u' ' + code.leftJustified(kCodeWidth) + u' ' +
         answer.leftJustified(kAnswerWidth) + u' ' + time.rightJustified(6) + u' ' + verdict +
         u'\n';
}

// Groups by the finding's wording, in the map's sorted order; a run with the same finding twice
// counts once. With 15 runs, 12 labels are listed, then "and 3 more".
QString byFinding(const std::vector<SweepRow>& rows) {
  QMap<QString, QStringList> runs;
  for (const SweepRow& r : rows)
    for (const Finding& f : r.findings)
      if (!runs[f.what].contains(r.label())) runs[f.what] << r.label();
  QString out = QStringLiteral("By finding:\n");
  for (auto it = runs.cbegin(); it != runs.cend(); ++it) {
    const QStringList& labels = it.value();
    out += QStringLiteral("  %1 (%2 runs): %3")
               .arg(it.key())
               .arg(labels.size())
               .arg(labels.mid(0, kShownLabels).join(QStringLiteral(", ")));
    if (labels.size() > kShownLabels)
      out += QStringLiteral(", and %1 more").arg(labels.size() - kShownLabels);
    out += u'\n';
  }
  return out;
}

}  // namespace

QString sweepTable(const std::vector<SweepRow>& rows) {
  QString out = row(QStringLiteral("run"), QStringLiteral("code"), QStringLiteral("answer"),
                    QStringLiteral("time"), QStringLiteral("verdict"));
  for (const SweepRow& r : rows) {
    const QString time = QString::number(r.outcome.elapsedMs / 1000.0, 'f', 1) + u's';
    out += row(r.run, r.code, clipped(answer(r.outcome)), time, verdict(r.findings));
  }
  return out;
}

QString sweepFailures(const std::vector<SweepRow>& rows) {
  QString failing;
  qsizetype count = 0;
  for (const SweepRow& r : rows) {
    if (r.findings.isEmpty()) continue;
    ++count;
    // The three-argument arg() fills its markers in one pass, so a "%1" inside an answer stays as
    // it is.
    failing += QStringLiteral("  %1: %2 (answer: %3)\n")
                   .arg(r.label(), findingsText(r.findings), answer(r.outcome));
  }
  if (count == 0) return QString();
  return QStringLiteral("%1 of %2 runs failed.\n").arg(count).arg(rows.size()) + byFinding(rows) +
         QStringLiteral("Failing runs:\n") + failing;
}

}  // namespace sweep
