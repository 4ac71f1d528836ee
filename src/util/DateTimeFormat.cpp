// Day-count date-times: conversion, the date-time format codes with the
// locale's names and separators, and reading date texts.
#include <QDateTime>
#include <QLocale>
#include <cmath>

#include "util/ConvertText.h"
#include "util/lumutils.h"

namespace vx {

using util_detail::CopyText;
using util_detail::TextToIntDef;

namespace {

constexpr qint64 kMsPerDay = 86400000;
constexpr qsizetype kLongestCodeRun = 99;
// Day 0 of the day count; 1900-01-01 is day 2.
const QDate kEpoch(1899, 12, 30);

struct DateAndTime {
  QDate date;
  QTime time;
};

DateAndTime Decode(DateTime value) {
  const double days = std::trunc(value);
  // Tested before the casts below, since converting NaN or an out-of-range double to an integer is
  // undefined. Callers must expect EConvertError.
  if (!std::isfinite(value) || days < double(kEpoch.daysTo(QDate(1, 1, 1))) ||
      days > double(kEpoch.daysTo(QDate(9999, 12, 31)))) {
    throw EConvertError("Invalid date-time value");
  }
  qint64 ms = static_cast<qint64>(std::nearbyint(std::fabs(value - days) * kMsPerDay));
  // Rounding can reach a full 86400000 ms, which is no valid QTime; the value is held at
  // 23:59:59.999 instead of moving to the next day.
  if (ms >= kMsPerDay) ms = kMsPerDay - 1;
  return {kEpoch.addDays(static_cast<qint64>(days)), QTime::fromMSecsSinceStartOfDay(int(ms))};
}

// The inverse of Decode: before day 0 the time is subtracted, so 1899-12-29 06:00 becomes -1 -
// 0.25 = -1.25.
DateTime Encode(const QDate& date, const QTime& time) {
  const double days = static_cast<double>(kEpoch.daysTo(date));
  const double fraction = time.msecsSinceStartOfDay() / double(kMsPerDay);
  return days < 0 ? days - fraction : days + fraction;
}

QChar AsciiUpper(QChar c) { return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c; }

bool IsAsciiLetter(QChar c) {
  const QChar up = AsciiUpper(c);
  return up >= u'A' && up <= u'Z';
}

// Pads with zeros to at least the given digits; a longer number is not cut.
QString Padded(int number, int digits) {
  return QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'));
}

// First character of a Qt locale format that is neither a letter nor a quote.
QString SeparatorOf(const QString& qtFormat, const QString& fallback) {
  // For example "dd.MM.yyyy" gives "." and "HH:mm" gives ":".
  for (QChar c : qtFormat) {
    if (!c.isLetter() && c != u'\'' && !c.isSpace()) return QString(c);
  }
  return fallback;
}

// The locale's long time format without its time-zone code.
QString LongTimeFormat(const QLocale& locale) {
  QString format;
  bool quoted = false;
  for (QChar c : locale.timeFormat(QLocale::LongFormat)) {
    // Only a t outside quotes is the zone code: "HH:mm:ss t" becomes "HH:mm:ss", with the blank
    // before it trimmed at the end.
    if (c == u'\'') quoted = !quoted;
    if (quoted || c != u't') format += c;
  }
  return format.trimmed();
}

// Which am/pm code starts at i (its length), 0 for none.
int AmPmCodeAt(const QString& format, qsizetype i) {
  const QString rest = format.mid(i);
  if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) return 5;
  if (rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) return 4;
  if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) return 3;
  return 0;
}

// An am/pm code follows before the next hour code (quoted text skipped).
bool TwelveHourAfter(const QString& format, qsizetype from) {
  QChar quote;
  // The search stops at the next hour code, so each hour answers for itself: in "hh am/pm hh" the
  // first is 12-hour, the second 24-hour.
  for (qsizetype i = from; i < format.size(); ++i) {
    const QChar c = format[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (AsciiUpper(c) == u'H') {
      return false;
    } else if (AsciiUpper(c) == u'A' && AmPmCodeAt(format, i) > 0) {
      return true;
    }
  }
  return false;
}

// Walks the format once from left to right. Each step() appends one piece to out_ and must move
// pos_ forward, or run() would not end. The format is held by reference, so it has to outlive the
// object.
class CodeFormatter {
 public:
  CodeFormatter(const QString& format, const DateAndTime& value)
      : format_(format), date_(value.date), time_(value.time) {}

  // One code can give a text many times its own length ("c" a whole date and
  // time), so the output ends at kMaxFormattedLength.
  QString run() {
    while (pos_ < format_.size() && out_.size() < kMaxFormattedLength) step();
    return CutToFormattedLength(out_);
  }

 private:
  void step() {
    const QChar c = format_[pos_];
    if (c == u'\'' || c == u'"') return quoted(c);
    if (c == u'/') return literal(SeparatorOf(locale_.dateFormat(QLocale::ShortFormat), "/"), 1);
    if (c == u':') return literal(SeparatorOf(locale_.timeFormat(QLocale::ShortFormat), ":"), 1);
    if (!IsAsciiLetter(c)) return literal(QString(c), 1);
    const QChar code = AsciiUpper(c);
    if (code == u'A') return amPm();
    qsizetype count = 1;
    while (pos_ + count < format_.size() && AsciiUpper(format_[pos_ + count]) == code) ++count;
    // One or two m's are minutes when the last code was an hour. Separators and quoted text leave
    // lastToken_ alone, so "hh:mm" works; in "hh:nn mm" the last code is N and mm is the month.
    const QChar token = (code == u'M' && lastToken_ == u'H' && count <= 2) ? QChar(u'N') : code;
    out_ += codeText(token, count);
    lastToken_ = token;
    pos_ += count;
  }

  // A code's forms differ up to six letters, so a longer run gives its
  // longest form; a run of a letter that is no code is copied whole.
  QString codeText(QChar token, qsizetype run) {
    // Limited before narrowing to int. The default branch uses the uncut run, because step() skips
    // the whole run and letters would be lost otherwise.
    const int count = int(qMin<qsizetype>(run, kLongestCodeRun));
    switch (token.unicode()) {
      case u'D':
        return dayText(count);
      case u'M':
        return monthText(count);
      case u'Y':
        // 2024 gives "24" for one or two letters and "2024" for three or more.
        return count <= 2 ? Padded(date_.year() % 100, 2) : Padded(date_.year(), 4);
      case u'H':
        return Padded(hour(count), qMin(count, 2));
      case u'N':
        return Padded(time_.minute(), qMin(count, 2));
      case u'S':
        return Padded(time_.second(), qMin(count, 2));
      case u'Z':
        // 7 ms gives "7" for "z" or "zz" and "007" from three letters on.
        return count < 3 ? QString::number(time_.msec()) : Padded(time_.msec(), 3);
      case u'T':
        return count == 1 ? shortTime() : longTime();
      case u'C':
        return locale_.toString(date_, QLocale::ShortFormat) + u' ' + longTime();
      default:
        return format_.mid(pos_, run);
    }
  }

  QString dayText(int count) {
    switch (count) {
      case 1:
      case 2:
        return Padded(date_.day(), count);
      case 3:
        return locale_.dayName(date_.dayOfWeek(), QLocale::ShortFormat);
      case 4:
        return locale_.dayName(date_.dayOfWeek(), QLocale::LongFormat);
      case 5:
        return locale_.toString(date_, QLocale::ShortFormat);
      // Six letters or more: the long date.
      default:
        return locale_.toString(date_, QLocale::LongFormat);
    }
  }

  QString monthText(int count) {
    if (count <= 2) return Padded(date_.month(), count);
    const auto form = count == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
    return locale_.monthName(date_.month(), form);
  }

  int hour(int count) const {
    const int h = time_.hour();
    // pos_ still points at the hour code here, since step() advances it only after codeText(); the
    // search therefore starts count characters further on.
    if (!TwelveHourAfter(format_, pos_ + count)) return h;
    // On the 12-hour clock 0 becomes 12, 12 stays 12 and 13 becomes 1.
    if (h == 0) return 12;
    return h > 12 ? h - 12 : h;
  }

  QString shortTime() const { return locale_.toString(time_, QLocale::ShortFormat); }
  QString longTime() const { return locale_.toString(time_, LongTimeFormat(locale_)); }

  void amPm() {
    const bool pm = time_.hour() >= 12;
    switch (AmPmCodeAt(format_, pos_)) {
      case 5:
        // The letters come from the format itself, which keeps their case: at 15:00 "AM/PM" gives
        // "PM", found 3 characters in. The whole code of 5 is consumed either way.
        literal(format_.mid(pm ? pos_ + 3 : pos_, 2), 5);
        break;
      case 4:
        literal(pm ? locale_.pmText() : locale_.amText(), 4);
        break;
      case 3:
        literal(QString(format_[pm ? pos_ + 2 : pos_]), 3);
        break;
      default:
        // An a that starts no am/pm code is copied as it stands.
        literal(QString(format_[pos_]), 1);
        break;
    }
    lastToken_ = u'A';
  }

  void quoted(QChar quote) {
    const qsizetype close = format_.indexOf(quote, pos_ + 1);
    // Without a closing quote the rest of the format is literal. pos_ then ends one past the size,
    // which the "<" in run() still stops at.
    const qsizetype end = close < 0 ? format_.size() : close;
    out_ += format_.mid(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
  }

  // consumed counts format characters, not output: a locale's am text may be longer or shorter
  // than the 4 of "ampm".
  void literal(const QString& text, qsizetype consumed) {
    out_ += text;
    pos_ += consumed;
  }

  const QString& format_;
  const QDate date_;
  const QTime time_;
  const QLocale locale_;
  QString out_;
  qsizetype pos_ = 0;
  QChar lastToken_;
};

QString FormatParts(const QString& format, const DateAndTime& value) {
  return CodeFormatter(format, value).run();
}

// Gives 0, the value for "no date", when the locale cannot read the text.
DateTime FromLocaleText(const QString& text, bool withTime) {
  const QLocale locale;
  if (withTime) {
    const QDateTime parsed = locale.toDateTime(text, QLocale::ShortFormat);
    return parsed.isValid() ? ToDateTime(parsed) : 0;
  }
  const QDate parsed = locale.toDate(text, QLocale::ShortFormat);
  return parsed.isValid() ? Encode(parsed, QTime(0, 0)) : 0;
}

// A number field of the text (1-based position, two or four characters).
int FieldAt(const QString& text, int start, int length, int defaultValue) {
  return TextToIntDef(CopyText(text, start, length), defaultValue);
}

// Reads fixed positions, as in "2024-03-15 14:30:05": year at 1, month at 6, day at 9, hour at 12,
// minute at 15, second at 18. The separators are not looked at. The defaults 0, 99 and 999 mark a
// field that is no number.
DateTime FromNumberFields(const QString& text) {
  const int year = FieldAt(text, 1, 4, 0);
  const int month = FieldAt(text, 6, 2, 0);
  const int day = FieldAt(text, 9, 2, 0);
  const bool withTime = text.size() > 10;
  const int hour = withTime ? FieldAt(text, 12, 2, 99) : 0;
  const int minute = withTime ? FieldAt(text, 15, 2, 99) : 0;
  const int second = text.size() == 19 ? FieldAt(text, 18, 2, 999) : 0;
  const bool complete =
      year != 0 && month != 0 && day != 0 && hour != 99 && minute != 99 && second != 999;
  // "15.03.2024" ends here: its first four characters "15.0" are no number, so the year is 0 and
  // the locale's short format is tried.
  if (!complete) return FromLocaleText(text, withTime);
  const QDate date = year >= 1 && year <= 9999 ? QDate(year, month, day) : QDate();
  const QTime time(hour, minute, second);
  // Complete numbers that form no real date, such as 2023-02-30, give 0 without a try by locale.
  if (!date.isValid() || !time.isValid()) return 0;
  return Encode(date, time);
}

}  // namespace

DateTime ToDateTime(const QDateTime& dateTime) {
  if (!dateTime.isValid()) return 0;
  return Encode(dateTime.date(), dateTime.time());
}

QDateTime FromDateTime(DateTime dateTime) {
  // Zero means "no date" and must be caught before Decode, which would turn it into 1899-12-30.
  if (dateTime == 0) return QDateTime();
  const DateAndTime parts = Decode(dateTime);
  return QDateTime(parts.date, parts.time);
}

// Zero is not special here and formats as 1899-12-30; a value outside the years 1 to 9999 throws
// EConvertError.
QString FormatDateTime(const QString& format, DateTime dateTime) {
  return FormatParts(format, Decode(dateTime));
}

// Uses the date and time parts directly, without the day-count conversion and its range check.
QString DateTimeStamp(const QDateTime& dateTime) {
  return FormatParts(QStringLiteral("yyyy-mm-dd hh:nn:ss"), {dateTime.date(), dateTime.time()});
}

QString DateTimeStamp(DateTime dateTime) {
  return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), dateTime);
}

DateTime ParseDateText(const QString& text) {
  const QString trimmed = text.trimmed();
  const qsizetype length = trimmed.size();
  // The lengths of a date alone, with hours and minutes, and with seconds. Fields must keep their
  // zeros: "2024-3-5" has 8 characters and gives 0.
  if (length != 10 && length != 16 && length != 19) return 0;
  return FromNumberFields(trimmed);
}

}  // namespace vx
