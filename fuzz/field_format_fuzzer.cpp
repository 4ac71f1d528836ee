// Field formats, templates, date-time formats and check digits on arbitrary
// texts (parts: format, value, template, list, date format, digits). Besides
// not crashing: no result passes kMaxFormattedLength (a value that is already
// longer is never lengthened), cut-or-pad formats give the length they name,
// date formats fail only outside the calendar, check digits are one digit that
// changes with any single digit of a Luhn or EAN number.
#include <QDate>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzText.h"
#include "util/lumutils.h"

using namespace vx;

namespace {

using fuzz::Require;

// Day counts of 0001-01-01 and 9999-12-31.
const double kFirstDay = double(QDate(1899, 12, 30).daysTo(QDate(1, 1, 1)));
const double kLastDay = double(QDate(1899, 12, 30).daysTo(QDate(9999, 12, 31)));

// The width a cut-or-pad format names, when it is one.
std::optional<qint64> CutOrPadWidth(const QString& format) {
  if (format.contains(u',') || format.startsWith(QLatin1String("date|"), Qt::CaseInsensitive))
    return std::nullopt;
  bool converts = false;
  const int n = format.toInt(&converts);
  if (!IsInteger(format) || !converts) return std::nullopt;
  return std::abs(qint64(n));
}

void CheckFormatField(const QString& format, const QString& value) {
  const QString formatted = FormatField(format, value);
  Require(formatted.size() <= std::max<qsizetype>(value.size(), kMaxFormattedLength),
          "FormatField stays within the bound");
  const std::optional<qint64> width = CutOrPadWidth(format);
  if (!width) return;
  const qint64 expected =
      *width < value.size()
          ? *width
          : std::max<qint64>(std::min<qint64>(*width, kMaxFormattedLength), value.size());
  Require(formatted.size() == expected, "cut-or-pad gives the width it names");
}

void CheckTemplate(const QString& templateText, const QString& list) {
  const QString expanded = ExpandTemplate(templateText, list);
  Require(expanded.size() <= kMaxFormattedLength, "ExpandTemplate stays within the bound");
  if (!templateText.contains(u'{'))
    Require(expanded == CutToFormattedLength(templateText), "a text without '{' stays");
}

void CheckDateFormat(const QString& format, DateTime dateTime) {
  const double day = std::trunc(dateTime);
  const bool inCalendar = std::isfinite(dateTime) && day >= kFirstDay && day <= kLastDay;
  try {
    const QString text = FormatDateTime(format, dateTime);
    Require(inCalendar, "FormatDateTime fails outside the calendar");
    Require(text.size() <= kMaxFormattedLength, "FormatDateTime stays within the bound");
  } catch (const EConvertError&) {
    Require(!inCalendar, "FormatDateTime formats every day of the calendar");
  }
}

void CheckDates(const QString& format, const QString& value) {
  CheckDateFormat(format, value.toDouble());
  CheckDateFormat(format, 41838.6543);
  const DateTime parsed = ParseDateText(value);
  if (parsed != 0) CheckDateFormat(format, parsed);
}

bool AllDigits(const QString& text) { return !text.isEmpty() && IsDigits(text); }

void CheckDigits(const QString& digits, int mode) {
  const QString check = CheckDigitMod10(digits, mode);
  if (!AllDigits(digits)) {
    Require(check.isEmpty(), "no check digit without digits");
    return;
  }
  Require(check.size() == 1 && check[0].isDigit(), "one check digit");
  Require(CheckDigitMod10(QStringLiteral("0") + digits, mode) == check,
          "leading zeros change nothing");
  if (mode > 2) return;  // weights 2-1 without digit sums miss some changes
  const qsizetype at = digits.size() / 2;
  const int shift = 1 + int(digits.size() % 9);  // 1 to 9: always another digit
  QString changed = digits;
  changed[at] = QChar(u'0' + (digits[at].unicode() - u'0' + shift) % 10);
  Require(CheckDigitMod10(changed, mode) != check, "a changed digit changes the check digit");
}

void CheckReverse(const QString& text) {
  const QString reversed = ReverseText(text);
  Require(reversed.size() == text.size(), "ReverseText keeps the length");
  if (text.isValidUtf16()) Require(ReverseText(reversed) == text, "reversing twice gives the text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QStringList parts = fuzz::InputParts(data, size, 6);
  CheckFormatField(parts[0], parts[1]);
  CheckTemplate(parts[2], parts[3]);
  CheckDates(parts[4], parts[1]);
  // Limited, so that long inputs do not spend their time summing digits.
  const QString digits = parts[5].left(64);
  for (int mode : {1, 2, 3, int(digits.size()) - 3}) CheckDigits(digits, mode);
  CheckReverse(parts[1]);
  return 0;
}
