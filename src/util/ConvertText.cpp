/*
 * Converts, folds and cuts text by fixed ASCII rules that do not depend on the locale; failures
 * come back as nullopt, a default or an empty text.
 */
#include "util/ConvertText.h"

#include <limits>

namespace vx::util_detail {

std::optional<int> TryTextToInt(QStringView text) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  // The negative side reaches one further: "-2147483648" passes, "2147483648" does not. 64 bits
  // are needed because that magnitude does not fit an int.
  const qint64 limit =
      negative ? -qint64(std::numeric_limits<int>::min()) : qint64(std::numeric_limits<int>::max());
  qint64 magnitude = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    magnitude = magnitude * 10 + (c - u'0');
    // Checked after each digit, so a long run of digits stops before it could overflow 64 bits.
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}

int TextToIntDef(QStringView text, int defaultValue) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  return TryTextToInt(text.mid(i)).value_or(defaultValue);
}

QString FoldAscii(const QString& text) {
  QString folded = text;
  for (QChar& c : folded) {
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  }
  return folded;
}

QString CopyText(const QString& text, qint64 start, qint64 count) {
  if (start < 1) start = 1;
  if (count <= 0 || start > text.size()) return QString();
  // Characters left from start on: start 4 in "abcde" leaves 2, so a count of 9 gives "de".
  const qint64 available = text.size() - (start - 1);
  return text.mid(start - 1, count < available ? count : available);
}

}  // namespace vx::util_detail
