// Field formats (dates, cut-or-pad, substrings with replacement), templates of
// key=value placeholders, reversal and modulus-10 check digits.
#include <QDateTime>
#include <QHash>
#include <QLocale>

#include "util/ConvertText.h"
#include "util/lumutils.h"

namespace vx {

using util_detail::CopyText;
using util_detail::FoldAscii;
using util_detail::TryTextToInt;

namespace {

// Guards against formats and values that would never end; what they make is
// bounded by kMaxFormattedLength.
constexpr int kMaxRepeatedReplacements = 10000;
constexpr int kMaxValueExpansions = 1000;

// A format number: passes IsInteger and converts to 32 bits.
std::optional<qint64> FormatNumber(const QString& text) {
  if (!IsInteger(text)) return std::nullopt;
  const std::optional<int> number = TryTextToInt(text);
  if (!number) return std::nullopt;
  return *number;
}

QString PadLeft(const QString& value, qint64 width) {
  width = qMin<qint64>(width, kMaxFormattedLength);
  if (width <= value.size()) return value;
  const QChar fill = (value.isEmpty() || IsInteger(value)) ? u'0' : u' ';
  return QString(width - value.size(), fill) + value;
}

QString FirstUpper(const QString& word) {
  return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
}

// Capitalises the locale's name in the result as the written format asks: the
// full form (codes "Xxxx"/"XXXX") or the short form ("Xxx"/"XXX").
QString CapitaliseName(const QString& written, QChar letter, const QString& fullName,
                       const QString& shortName, const QString& result) {
  const QChar lower = letter.toLower();
  const QString capital4 = QString(letter) + QString(3, lower);
  const QString upper4 = QString(4, letter);
  const QString capital3 = capital4.left(3);
  const QString upper3 = upper4.left(3);
  QString word;
  QString replacement;
  if (written.contains(capital4)) {
    word = fullName;
    replacement = FirstUpper(word);
  }
  if (written.contains(upper4)) {
    word = fullName;
    replacement = word.toUpper();
  }
  const qsizetype at3 = written.indexOf(capital3);
  if (at3 >= 0 && written.mid(at3, 4) != capital4) {
    word = shortName;
    replacement = FirstUpper(word);
  }
  const qsizetype atUpper3 = written.indexOf(upper3);
  if (atUpper3 >= 0 && written.mid(atUpper3, 4) != upper4) {
    word = shortName;
    replacement = word.toUpper();
  }
  if (word.isEmpty() || replacement.isEmpty()) return result;
  return CutToFormattedLength(ReplaceText(word, replacement, result));
}

QString FormatDate(const QString& format, const QString& value) {
  const DateTime date = ParseDateText(value);
  if (date == 0) return QString();
  QString written = format.mid(format.indexOf(u'|') + 1);
  if (EqualsNoCase(written, QStringLiteral("long"))) written = QStringLiteral("dddddd");
  const QString folded = FoldAscii(written);
  QString result;
  try {
    result = FormatDateTime(folded, date);
  } catch (const EConvertError&) {
    return QString();
  }
  if (result.isEmpty() || folded == written) return result;
  const QDate day = FromDateTime(date).date();
  const QLocale locale;
  result = CapitaliseName(written, u'M', locale.monthName(day.month(), QLocale::LongFormat),
                          locale.monthName(day.month(), QLocale::ShortFormat), result);
  return CapitaliseName(written, u'D', locale.dayName(day.dayOfWeek(), QLocale::LongFormat),
                        locale.dayName(day.dayOfWeek(), QLocale::ShortFormat), result);
}

QString CutOrPad(const QString& format, const QString& value) {
  const std::optional<qint64> n = FormatNumber(format);
  if (!n) return value;
  const qint64 width = *n < 0 ? -*n : *n;
  if (width >= value.size()) return PadLeft(value, width);
  if (*n > 0) return value.left(width);
  if (*n < 0) return value.right(width);
  return QString();
}

// Appends as much of part as keeps text within limit characters (never half a
// surrogate pair).
void AppendWithin(QString& text, QStringView part, qsizetype limit) {
  qsizetype room = limit - text.size();
  if (room <= 0) return;
  if (part.size() > room && part[room - 1].isHighSurrogate()) --room;
  text += part.left(room);
}

// ReplaceText, ending once the result reaches kMaxFormattedLength.
QString ReplaceOnceWithinBound(const QString& from, const QString& to, const QString& text) {
  QString result;
  qsizetype done = 0;
  for (qsizetype at = text.indexOf(from); at >= 0 && result.size() < kMaxFormattedLength;
       at = text.indexOf(from, done)) {
    AppendWithin(result, QStringView(text).mid(done, at - done), kMaxFormattedLength);
    AppendWithin(result, to, kMaxFormattedLength);
    done = at + from.size();
  }
  AppendWithin(result, QStringView(text).mid(done), kMaxFormattedLength);
  return result;
}

// Replaces the first occurrence again and again while one remains. When the
// replacement holds the searched text that never ends, so it becomes one pass
// left to right; otherwise the loop is capped. Either way text and result are
// cut at kMaxFormattedLength (the loop ends there too).
QString ReplaceRepeatedly(const QString& from, const QString& to, const QString& source) {
  QString text = CutToFormattedLength(source);
  if (to.contains(from)) return ReplaceOnceWithinBound(from, to, text);
  for (int i = 0; i < kMaxRepeatedReplacements && text.size() <= kMaxFormattedLength; ++i) {
    const qsizetype at = text.indexOf(from);
    if (at < 0) break;
    text.replace(at, from.size(), to);
  }
  return CutToFormattedLength(text);
}

QString StarAsZero(const QString& text) {
  return text == QStringLiteral("*") ? QStringLiteral("0") : text;
}

QString Substring(const QString& format, const QString& value) {
  const qsizetype comma = format.indexOf(u',');
  const QString rest = format.mid(comma + 1);
  const qsizetype amp = rest.indexOf(u'&');
  QString from;
  QString to;
  if (amp >= 0) {
    const QString pair = rest.mid(amp + 1);
    const qsizetype split = pair.indexOf(u',');
    if (split >= 0) {
      from = pair.left(split);
      to = pair.mid(split + 1);
    }
  }
  std::optional<qint64> start = FormatNumber(StarAsZero(format.left(comma)));
  std::optional<qint64> count = FormatNumber(StarAsZero(amp < 0 ? rest : rest.left(amp)));
  if (!start || !count) return value;
  const bool reverse = *start < 0 || *count < 0;
  const qint64 first = qAbs(*start);
  const qint64 length = qAbs(*count);
  if (first == 0 && length == 0) return value;
  QString result;
  if (first == 0) {
    result = length < value.size() ? value.right(length) : PadLeft(value, length);
  } else {
    const QString source = reverse ? ReverseText(value) : value;
    result = CopyText(source, first, length == 0 ? source.size() : length);
    if (reverse) result = ReverseText(result);
  }
  return from.isEmpty() ? result : ReplaceRepeatedly(from, to, result);
}

// The placeholder of the "{" at open: "Name", "Name[format" or
// "Name[DB]format" up to the next "}"; end is the position after that "}".
// Without a "}" the placeholder is empty and takes the rest of the text.
struct Placeholder {
  QString name;
  QString format;
  qsizetype end = 0;
};

Placeholder ReadPlaceholder(const QString& text, qsizetype open) {
  const qsizetype close = text.indexOf(u'}', open + 1);
  if (close < 0) return {QString(), QString(), text.size()};
  const QString inner = text.mid(open + 1, close - open - 1);
  Placeholder placeholder{inner, QString(), close + 1};
  if (inner.contains(u'[')) {
    placeholder.name = TextBefore(QStringLiteral("["), inner);
    placeholder.format = inner.contains(u']') ? TextAfter(QStringLiteral("]"), inner)
                                              : TextAfter(QStringLiteral("["), inner);
  }
  return placeholder;
}

// The list's values by name, each read once: a value that holds placeholders
// makes the same names come back in every round.
class ListValues {
 public:
  explicit ListValues(const QString& list) : list_(list) {}

  const QString& value(const QString& name) {
    auto found = values_.find(name);
    if (found == values_.end()) found = values_.insert(name, GetValue(name, list_));
    return *found;
  }

 private:
  const QString& list_;
  QHash<QString, QString> values_;
};

}  // namespace

QString FormatField(const QString& format, const QString& value) {
  if (format.isEmpty()) return value;
  if (EqualsNoCase(format.left(5), QStringLiteral("Date|"))) return FormatDate(format, value);
  if (!format.contains(u',')) return CutOrPad(format, value);
  return Substring(format, value);
}

QString CutToFormattedLength(const QString& text) {
  if (text.size() <= kMaxFormattedLength) return text;
  const bool splitsPair = text[kMaxFormattedLength - 1].isHighSurrogate();
  return text.left(kMaxFormattedLength - (splitsPair ? 1 : 0));
}

QString ExpandTemplate(const QString& templateText, const QString& list) {
  // A value may hold placeholders itself, so the text can grow with every
  // round: done and rest together are cut at kMaxFormattedLength. The text
  // before the first "{" is done; only the rest is read again, and the next
  // rest is written into a buffer kept from round to round.
  QString done;
  QString rest = CutToFormattedLength(templateText);
  QString next;
  ListValues values(list);
  const qsizetype rounds = rest.count(u'{') + kMaxValueExpansions;
  for (qsizetype round = 0; round < rounds; ++round) {
    const qsizetype open = rest.indexOf(u'{');
    if (open < 0) break;
    done += QStringView(rest).left(open);
    const Placeholder placeholder = ReadPlaceholder(rest, open);
    const qsizetype room = kMaxFormattedLength - done.size();
    next.resize(0);
    AppendWithin(next, FormatField(placeholder.format, values.value(placeholder.name)), room);
    AppendWithin(next, QStringView(rest).mid(placeholder.end), room);
    rest.swap(next);
  }
  return done + rest;
}

QString ReverseText(const QString& text) {
  QString reversed;
  reversed.reserve(text.size());
  for (qsizetype i = text.size(); i > 0;) {
    const bool pair = i >= 2 && text[i - 1].isLowSurrogate() && text[i - 2].isHighSurrogate();
    const qsizetype width = pair ? 2 : 1;
    reversed += text.mid(i - width, width);
    i -= width;
  }
  return reversed;
}

QString CheckDigitMod10(const QString& digits, int mode) {
  if (digits.isEmpty()) return QString();
  if (mode <= 0) mode = 1;
  const int firstWeight = mode == 2 ? 3 : 2;
  int weight = firstWeight;
  int sum = 0;
  for (qsizetype i = digits.size() - 1; i >= 0; --i) {
    const QChar c = digits[i];
    if (c < u'0' || c > u'9') return QString();
    int product = weight * (c.unicode() - u'0');
    if (mode == 1 && product > 9) product -= 9;
    sum = (sum + product) % 10;
    weight = weight == firstWeight ? 1 : firstWeight;
  }
  return QString::number((10 - sum) % 10);
}

QString CheckDigitLuhn(const QString& digits) { return CheckDigitMod10(digits, 1); }

}  // namespace vx
