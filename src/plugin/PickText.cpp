#include "plugin/PickText.h"

#include <QRegularExpression>

#include "plugin/PluginState.h"
#include "util/BilingualTexts.h"

namespace vx {

namespace {

// The value of the first line whose name (before its first "=") equals the
// English text without regard to case; empty when none does.
QString translationOf(const QStringList& lines, const QString& english) {
  for (const QString& line : lines) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    if (QStringView(line).left(eq).compare(english, Qt::CaseInsensitive) == 0) {
      return line.mid(eq + 1);
    }
  }
  return QString();
}

}  // namespace

QString PickText(const QString& english, const QString& swedish) {
  const auto& translations = pluginState().translations;
  const QString t = translations ? translationOf(*translations, english) : QString();
  return t.isEmpty() ? swedish : t;
}

QString PickText(const BilingualText& text) { return PickText(text.english(), text.swedish()); }

void SetTranslations(const QString& text) {
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
  QStringList lines = text.split(lineBreak);
  // A final line break ends the last line; it does not start an empty one.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  pluginState().translations = std::move(lines);
}

void FreeTranslations() { pluginState().translations.reset(); }

}  // namespace vx
