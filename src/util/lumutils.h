#pragma once

// Shared helpers of the plug-in: key=value lists, field lists, text helpers,
// file names and standard folders, date-times, field formatting and check
// digits. Positions in comments count characters from 1.
//
// Key=value list: entries "key=value" separated by one TAB; keys compared
// without regard to case at the start of an entry only; no quoting, no
// trimming. Every routine accepts the key with or without its trailing "=".

#include <QString>
#include <QtGlobal>
#include <stdexcept>

class QDateTime;

namespace vx {

// A text that looks like a number but does not convert (a lone sign, a number
// beyond the 32-bit range).
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Date-time as a day count: days since 1899-12-30 as the integer part, the
// time of day as the fraction. 0 stands for "no date".
using DateTime = double;

// ---- Reading a key=value list (an empty list or key reads as absent) ----

// Value of the first entry with the key; empty when absent. Folds the ASCII
// capitals and "Å", "Ä", "Ö".
QString GetValue(const QString& key, const QString& list);
// GetValue when HasKey, else the default (a present empty value gives empty).
QString GetValueDef(const QString& key, const QString& list, const QString& defaultValue);
// The value as a 32-bit integer when IsInteger holds for it, else the default.
// Throws EConvertError when the value passes IsInteger but does not convert.
int GetIntValue(const QString& key, const QString& list, int defaultValue);
// True exactly when the value is "1".
bool GetBoolValue(const QString& key, const QString& list);
// An entry with the key exists (also with an empty value). ASCII folding.
bool HasKey(const QString& key, const QString& list);

// ---- Writing a key=value list (each returns the new list) ----

// Replaces the first entry's value or appends "key=value<TAB>"; an empty value
// removes the entry.
QString SetValue(const QString& key, const QString& value, const QString& list);
// SetValue with the number in decimal.
QString SetIntValue(const QString& key, qint64 value, const QString& list);
// SetValue with the number in decimal; a value equal to the default removes
// the entry.
QString SetIntValueDef(const QString& key, qint64 value, qint64 defaultValue, const QString& list);
// Replaces or appends, keeping empty values and the list's own leading and
// trailing TAB.
QString PutValue(const QString& key, const QString& value, const QString& list);
// A non-empty text not ending in TAB gets one; an empty text stays empty.
QString EnsureTrailingTab(const QString& text);
// Removes one TAB at the end.
QString StripTrailingTab(const QString& text);
// Every ";" becomes a TAB.
QString SemicolonsToTabs(const QString& text);

// ---- Field lists (TAB-separated fields without keys) ----

// The field at the index (from 0); empty when there are fewer fields.
QString GetItem(int index, const QString& list);
// 0 for an empty list, else the number of TABs once a trailing TAB is ensured.
int CountItems(const QString& list);

// ---- Text helpers ----

// Every occurrence of oldText replaced by newText, case-sensitive, left to
// right, without rescanning the inserted text. An empty oldText changes nothing.
QString ReplaceText(const QString& oldText, const QString& newText, const QString& text);
// Every occurrence of the character replaced.
QString ReplaceChar(QChar oldChar, QChar newChar, const QString& text);
// Text before the first occurrence of the marker (case-insensitive); empty when
// the marker is absent or empty.
QString TextBefore(const QString& marker, const QString& text);
// Text after the first occurrence of the marker (case-insensitive); empty when
// the marker is absent or empty.
QString TextAfter(const QString& marker, const QString& text);
// TextBefore(closing, TextAfter(opening, text)).
QString TextBetween(const QString& opening, const QString& closing, const QString& text);
// The part occurs in the text, ASCII letters folded (an empty part never occurs).
bool ContainsNoCase(const QString& part, const QString& text);
// Equal without regard to case.
bool EqualsNoCase(const QString& a, const QString& b);
// Not empty, every character a decimal digit except that the first may be a
// sign ("-" alone passes).
bool IsInteger(const QString& text);
// Every character a decimal digit; the empty text passes.
bool IsDigits(const QString& text);
// "yyyy-mm-dd hh:nn:ss" (24-hour clock).
QString DateTimeStamp(const QDateTime& dateTime);
QString DateTimeStamp(DateTime dateTime);

// ---- File names and folders (every folder ends with a separator) ----

// Folder of the plug-in's own module file (not the host's).
QString ModuleFolder();
// Folder of the host's executable.
QString HostFolder();
// Equivalents of the Windows folder and the Windows system folder.
QString WindowsFolder();
QString SystemFolder();
// The user's private temporary folder. Throws std::runtime_error when no
// private folder can be had (never falls back to a shared or relative one).
QString TempFolder();
// The name without its extension (the last "." after the last "/" and what
// follows).
QString NameWithoutExtension(const QString& fileName);
// The extension without its leading ".".
QString ExtensionWithoutDot(const QString& fileName);

// ---- Other ----

// Selects the first item equal to the text by EqualsNoCase and returns true;
// otherwise selects the default index when valid, else no item (and shows the
// text when the combo box is editable) and returns false. Works on QComboBox
// and anything with the same members.
template <class Combo>
bool SelectComboItem(Combo& combo, const QString& text, int defaultIndex);
// The developer box: system-modal information box captioned "String".
void ShowDebugBox(const QString& text);

// ---- Date-times ----

// Day count of a Qt date-time (its local date and time) and back. An invalid
// QDateTime gives 0; 0 gives an invalid QDateTime.
DateTime ToDateTime(const QDateTime& dateTime);
QDateTime FromDateTime(DateTime dateTime);
// The date-time formatted by the date-time format codes (d, dd, ddd, dddd,
// ddddd, dddddd, m..mmmm, yy, yyyy, h, hh, n, nn, s, ss, z, zzz, t, tt, c,
// am/pm, a/p, ampm, "/", ":", quoted text) with the names and separators of
// the default QLocale, cut at kMaxFormattedLength. Throws EConvertError for a
// day count outside the years 1 to 9999.
QString FormatDateTime(const QString& format, DateTime dateTime);

// ---- Field formatting and check digits ----

// Longest text that field formats, date formats and template expansion make:
// far above any real label or barcode, low enough that a format asking for
// more (huge padding, a self-repeating template) stays quick and small.
inline constexpr int kMaxFormattedLength = 100000;
// The text cut to kMaxFormattedLength characters (never inside a surrogate
// pair).
QString CutToFormattedLength(const QString& text);

// Formats a value: "Date|<codes>" re-dates it, an integer cuts or pads it,
// "start,count[&from,to]" takes a substring and replaces. What padding,
// replacing and dating make is cut at kMaxFormattedLength; a value longer than
// that is never lengthened.
QString FormatField(const QString& format, const QString& value);
// Replaces every "{Name}" / "{Name[DB]format}" by the formatted value of Name
// from the list. The result is cut at kMaxFormattedLength; expansion ends
// there.
QString ExpandTemplate(const QString& templateText, const QString& list);
// "yyyy-mm-dd", "yyyy-mm-dd hh:nn" or "yyyy-mm-dd hh:nn:ss" (else the locale's
// forms) as a day count; 0 when the text is no date.
DateTime ParseDateText(const QString& text);
// The characters in reverse order (surrogate pairs stay intact).
QString ReverseText(const QString& text);
// Modulus-10 check digit: mode 1 (or less) Luhn, 2 weights 3-1 (EAN/UPC),
// others weights 2-1 without digit sums. Empty for an empty text or one holding
// a non-digit.
QString CheckDigitMod10(const QString& digits, int mode);
// CheckDigitMod10 with mode 1.
QString CheckDigitLuhn(const QString& digits);

// ---- Template definitions ----

template <class Combo>
bool SelectComboItem(Combo& combo, const QString& text, int defaultIndex) {
  for (int i = 0; i < combo.count(); ++i) {
    if (EqualsNoCase(combo.itemText(i), text)) {
      combo.setCurrentIndex(i);
      return true;
    }
  }
  if (defaultIndex >= 0 && defaultIndex < combo.count()) {
    combo.setCurrentIndex(defaultIndex);
    return false;
  }
  combo.setCurrentIndex(-1);
  if (combo.isEditable()) {
    try {
      combo.setEditText(text);
    } catch (...) {
      // Silent: showing the text is a courtesy, the selection result stands, and
      // this layer sits below the log's exception text.
    }
  }
  return false;
}

}  // namespace vx
