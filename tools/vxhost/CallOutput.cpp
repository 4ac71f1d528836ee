/*
 * Turns the outcome of one call, a number and a text, into output bytes: either the number, a TAB
 * and the escaped text, or compact JSON that also breaks the text into its key=value entries.
 */
#include "CallOutput.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "HostEscapes.h"

namespace {

QJsonObject textValues(const QString& text) {
  QJsonObject values;
  for (const QString& entry : text.split(u'\t', Qt::SkipEmptyParts)) {
    const qsizetype eq = entry.indexOf(u'=');
    // Skips entries without "=" (-1) and those with an empty key (0).
    if (eq <= 0) continue;
    const QString name = entry.left(eq);
    // The first entry of a key counts: "x=1" followed by "x=2" yields "1". Without the test insert
    // would overwrite it. Keys that differ in case stay separate.
    if (!values.contains(name)) values.insert(name, entry.mid(eq + 1));
  }
  return values;
}

}  // namespace

QByteArray PlainCallLine(int result, const QString& text) {
  return QByteArray::number(result) + '\t' + escapeForOutput(text).toUtf8();
}

QByteArray JsonCallLine(int command, int result, const QString& text) {
  const QJsonObject call{{QStringLiteral("command"), command},
                         {QStringLiteral("result"), result},
                         {QStringLiteral("text"), text},
                         {QStringLiteral("values"), textValues(text)}};
  return QJsonDocument(call).toJson(QJsonDocument::Compact);
}
