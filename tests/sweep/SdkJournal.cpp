#include "SdkJournal.h"

#include <QHash>
#include <QRegularExpression>

namespace sweep {
namespace {

const QString kOk = QStringLiteral(") -> 0x00000000");

bool isClientCall(const QString& line) {
  return line.startsWith(QStringLiteral("Eds")) && !line.startsWith(QStringLiteral("EdsSim")) &&
         line.contains(u'(');
}

bool succeeded(const JournalCall& call) { return call.line.contains(kOk); }

// "camera=1 list=2" (or "none") into counts per kind.
QHash<QString, int> liveCounts(const QString& summary) {
  QHash<QString, int> counts;
  static const QRegularExpression entry(QStringLiteral(R"((\w+)=(\d+))"));
  for (const auto& m : entry.globalMatch(summary)) counts[m.captured(1)] += m.captured(2).toInt();
  return counts;
}

// The handle an EdsRelease line names ("item#5"), or an empty text.
QString releasedHandle(const JournalCall& call) {
  static const QRegularExpression handle(QStringLiteral(R"(^EdsRelease\((\w+#\d+)\))"));
  return handle.match(call.line).captured(1);
}

// Objects the library still counts because it refused their release, per kind,
// with what they hold: a live-view image keeps its stream (sdk-sim/ABI.md).
class RefusedReleases {
 public:
  // "EdsCreateEvfImageRef(stream#3) -> 0x00000000 => evf#4": evf#4 holds stream#3.
  void noteHold(const JournalCall& call) {
    static const QRegularExpression made(
        QStringLiteral(R"(^EdsCreateEvfImageRef\((\w+#\d+)\) -> 0x00000000 => (\w+#\d+))"));
    const auto m = made.match(call.line);
    if (m.hasMatch()) holds_.insert(m.captured(2), m.captured(1));
  }
  void note(const JournalCall& call) {
    const QString handle = releasedHandle(call);
    if (handle.isEmpty()) return;
    if (succeeded(call)) {
      refused_.remove(handle);
    } else {
      refused_.insert(handle, handle.section(u'#', 0, 0));
    }
  }
  // Live objects at a terminate beyond the refused ones, as "camera=1".
  QStringList beyond(const QHash<QString, int>& live) const {
    QHash<QString, int> left = live;
    for (auto it = refused_.cbegin(); it != refused_.cend(); ++it) {
      left[it.value()] -= 1;
      if (holds_.contains(it.key())) left[holds_[it.key()].section(u'#', 0, 0)] -= 1;
    }
    QStringList out;
    for (auto it = left.cbegin(); it != left.cend(); ++it)
      if (it.value() > 0) out << it.key() + u'=' + QString::number(it.value());
    out.sort();
    return out;
  }
  void clear() {
    refused_.clear();
    holds_.clear();
  }

 private:
  QHash<QString, QString> refused_;  // handle -> kind
  QHash<QString, QString> holds_;    // holder -> the handle it holds
};

QString liveSummaryOf(const JournalCall& terminate) {
  static const QRegularExpression live(QStringLiteral(R"(=> \[live ([^\]]*)\])"));
  return live.match(terminate.line).captured(1);
}

}  // namespace

QList<JournalCall> journalCalls(const QString& journal) {
  QList<JournalCall> calls;
  QHash<QString, int> seen;
  for (const QString& line : journal.split(u'\n', Qt::SkipEmptyParts)) {
    if (!isClientCall(line)) continue;
    const QString name = line.left(line.indexOf(u'('));
    calls.append({name, ++seen[name], line});
  }
  return calls;
}

QList<Finding> libraryStateFindings(const QString& journal) {
  QList<Finding> findings;
  bool initialised = false;
  RefusedReleases refused;
  for (const JournalCall& call : journalCalls(journal)) {
    if (call.exportName == QLatin1String("EdsInitializeSDK")) {
      initialised = initialised || succeeded(call);
    } else if (call.exportName == QLatin1String("EdsRelease")) {
      refused.note(call);
    } else if (call.exportName == QLatin1String("EdsCreateEvfImageRef")) {
      refused.noteHold(call);
    } else if (call.exportName == QLatin1String("EdsTerminateSDK")) {
      // A refused terminate has no effect and lists nothing: only the call is asked for.
      initialised = false;
      const QStringList live = refused.beyond(liveCounts(liveSummaryOf(call)));
      if (!live.isEmpty())
        findings.append({QStringLiteral("SDK objects live at terminate"), live.join(u' ')});
      refused.clear();
    }
  }
  if (initialised) findings.append({QStringLiteral("SDK initialised but never terminated"), {}});
  return findings;
}

}  // namespace sweep
