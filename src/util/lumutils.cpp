// Key=value lists, field lists, text helpers, file names, folders and the
// developer box.
#include "util/lumutils.h"

#include <algorithm>

#include "platform/Folders.h"
#include "platform/MessageBoxService.h"
#include "util/ConvertText.h"

namespace vx {

using util_detail::FoldAscii;

namespace {

// The one separator between entries and between fields. Nothing escapes it, so a value that holds
// a TAB is cut there when it is read back.
constexpr QChar kTab = u'\t';

// The "=" belongs to the search pattern, so the key "Name" finds "Name=x" but not "Name2=x".
QString WithEquals(const QString& key) { return key.endsWith(u'=') ? key : key + u'='; }

// ASCII capitals and the capitals Å, Ä, Ö to lower case.
QString FoldKeyChars(const QString& text) {
  QString folded = FoldAscii(text);
  for (QChar& c : folded) {
    if (c == u'Å') c = u'å';
    if (c == u'Ä') c = u'ä';
    if (c == u'Ö') c = u'ö';
  }
  return folded;
}

// 0-based index of the entry with the key in the list (ASCII folding), or -1.
qsizetype FindEntry(const QString& keyWithEquals, const QString& list) {
  // The TAB in front ties the match to the start of an entry: "b=" is not found inside "ab=1". The
  // list gets the same TAB so that its first entry can match too.
  const QString pattern = kTab + FoldAscii(keyWithEquals);
  // The index of the matched TAB in the prefixed list equals the index of the key's first letter
  // in the list itself. For "b=" in "a=1<TAB>b=2" both are 4. Callers apply this index to the
  // unfolded list, so folding must keep the length.
  return (kTab + FoldAscii(list)).indexOf(pattern);
}

// Cuts the entry FindEntry finds, so that both use the same comparison.
QString RemoveEntry(const QString& keyWithEquals, const QString& list) {
  // Only the first match is cut. If the key occurs twice, the later entry is the one found from
  // then on.
  const qsizetype found = FindEntry(keyWithEquals, list);
  if (found < 0) return list;
  const QString tabbed = kTab + list;
  // Drops the added TAB together with the one before the entry; the next line puts a separator
  // back if text is left. Removing "b=" from "a=1<TAB>b=2<TAB>c=3" gives "a=1<TAB>" plus "c=3".
  QString before = tabbed.left(found).mid(1);
  if (!before.isEmpty()) before += kTab;
  const qsizetype closing = tabbed.indexOf(kTab, found + 1 + keyWithEquals.size());
  const QString after = closing < 0 ? QString() : tabbed.mid(closing + 1);
  return before + after;
}

// Compares with the range "0" to "9" because QChar::isDigit also accepts the decimal digits of
// other scripts.
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The position of the extension's "." or -1 when the name has none.
qsizetype ExtensionDot(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(u'.');
  // A dot in a folder name does not count: "dir.d/file" has its dot at 3 and its slash at 5, which
  // gives -1. Without a slash the comparison is with -1, so a dot at position 0 still counts.
  return dot > fileName.lastIndexOf(u'/') ? dot : -1;
}

}  // namespace

// ---- Reading ----

QString GetValue(const QString& key, const QString& list) {
  if (key.isEmpty() || list.isEmpty()) return QString();
  const QString foldedKey = FoldKeyChars(WithEquals(key));
  QString tabbed = list;
  if (!tabbed.endsWith(kTab)) tabbed += kTab;
  if (!tabbed.startsWith(kTab)) tabbed.prepend(kTab);
  // The search runs on folded text, but the value is cut from the unfolded one and so keeps its
  // case.
  const qsizetype found = FoldKeyChars(tabbed).indexOf(kTab + foldedKey);
  if (found < 0) return QString();
  const QString rest = tabbed.mid(found + 1 + foldedKey.size());
  // The closing TAB ensured above makes this search succeed also for the last entry. A value may
  // hold "=" itself: "b=x=y" reads as "x=y".
  return rest.left(rest.indexOf(kTab));
}

QString GetValueDef(const QString& key, const QString& list, const QString& defaultValue) {
  // GetValue gives an empty text both for an absent key and for "key=", so HasKey has to tell the
  // two apart.
  return HasKey(key, list) ? GetValue(key, list) : defaultValue;
}

int GetIntValue(const QString& key, const QString& list, int defaultValue) {
  const QString value = GetValue(key, list);
  if (!IsInteger(value)) return defaultValue;
  const std::optional<int> number = util_detail::TryTextToInt(value);
  if (!number) {
    throw EConvertError(
        QStringLiteral("'%1' is not a valid integer value").arg(value).toStdString());
  }
  return *number;
}

bool GetBoolValue(const QString& key, const QString& list) {
  return GetValue(key, list) == QStringLiteral("1");
}

bool HasKey(const QString& key, const QString& list) {
  if (key.isEmpty()) return false;
  return FindEntry(WithEquals(key), list) >= 0;
}

// ---- Writing ----

QString SetValue(const QString& key, const QString& value, const QString& list) {
  const QString entryKey = WithEquals(key);
  // This routine therefore never stores an empty value; PutValue does.
  if (value.isEmpty()) return RemoveEntry(entryKey, list);
  if (list.isEmpty()) return entryKey + value + kTab;
  const qsizetype start = FindEntry(entryKey, list);
  if (start < 0) return EnsureTrailingTab(list) + entryKey + value + kTab;
  const qsizetype closing = list.indexOf(kTab, start);
  const QString after = closing < 0 ? QString() : list.mid(closing + 1);
  // The entry is rebuilt with the caller's spelling of the key: setting "a" to 9 in "A=1<TAB>b=2"
  // gives "a=9<TAB>b=2". A last entry without a closing TAB gets one.
  return list.left(start) + entryKey + value + kTab + after;
}

QString SetIntValue(const QString& key, qint64 value, const QString& list) {
  return SetValue(key, QString::number(value), list);
}

QString SetIntValueDef(const QString& key, qint64 value, qint64 defaultValue, const QString& list) {
  // Reading the key back with GetIntValue and the same default returns the value although nothing
  // is stored, as long as the list has no second entry with that key.
  if (value == defaultValue) return SetValue(key, QString(), list);
  return SetValue(key, QString::number(value), list);
}

QString PutValue(const QString& key, const QString& value, const QString& list) {
  const QString entryKey = WithEquals(key);
  if (list.isEmpty()) return entryKey + value + kTab;
  QString tabbed = list;
  const bool addedFront = !tabbed.startsWith(kTab);
  if (addedFront) tabbed.prepend(kTab);
  const qsizetype found = FoldAscii(tabbed).indexOf(kTab + FoldAscii(entryKey));
  // Builds on the untouched list, so the TAB added in front for the search does not reach the
  // result. An appended entry ends in a TAB even if the list did not.
  if (found < 0) return EnsureTrailingTab(list) + entryKey + value + kTab;
  const bool addedEnd = !tabbed.endsWith(kTab);
  if (addedEnd) tabbed += kTab;
  const QString rest = tabbed.mid(tabbed.indexOf(kTab, found + 1) + 1);
  QString result = tabbed.left(found + 1) + entryKey + value + kTab + rest;
  if (addedFront && result.startsWith(kTab)) result.remove(0, 1);
  // Undoes the TABs added for the work. Putting an empty "b" into "a=1<TAB>b=2" makes
  // "<TAB>a=1<TAB>b=<TAB>" and, after both trims, "a=1<TAB>b=".
  if (addedEnd && result.endsWith(kTab)) result.chop(1);
  return result;
}

QString EnsureTrailingTab(const QString& text) {
  if (text.isEmpty() || text.endsWith(kTab)) return text;
  return text + kTab;
}

QString StripTrailingTab(const QString& text) {
  return text.endsWith(kTab) ? text.left(text.size() - 1) : text;
}

QString SemicolonsToTabs(const QString& text) { return ReplaceChar(u';', kTab, text); }

// ---- Field lists ----

QString GetItem(int index, const QString& list) {
  QString rest = list;
  // EnsureTrailingTab would leave an empty list empty. Here each field needs a closing TAB,
  // because left(-1) returns the whole text instead of nothing.
  if (!rest.endsWith(kTab)) rest += kTab;
  // Each round cuts one leading field with its TAB and stops early once the text is used up. A
  // negative index runs no round and reads the first field.
  for (int i = 0; i < index && !rest.isEmpty(); ++i) {
    rest.remove(0, rest.indexOf(kTab) + 1);
  }
  return rest.left(rest.indexOf(kTab));
}

int CountItems(const QString& list) {
  if (list.isEmpty()) return 0;
  // Empty fields count: "a<TAB><TAB>b" gives 3, while "a<TAB>b" and "a<TAB>b<TAB>" both give 2.
  return static_cast<int>(EnsureTrailingTab(list).count(kTab));
}

// ---- Text helpers ----

QString ReplaceText(const QString& oldText, const QString& newText, const QString& text) {
  // Qt finds an empty search text at every position and would insert newText between the
  // characters.
  if (oldText.isEmpty()) return text;
  return QString(text).replace(oldText, newText, Qt::CaseSensitive);
}

QString ReplaceChar(QChar oldChar, QChar newChar, const QString& text) {
  return QString(text).replace(oldChar, newChar, Qt::CaseSensitive);
}

QString TextBefore(const QString& marker, const QString& text) {
  if (marker.isEmpty()) return QString();
  const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
  return at < 0 ? QString() : text.left(at);
}

QString TextAfter(const QString& marker, const QString& text) {
  // An empty marker would match at position 0 and return the whole text.
  if (marker.isEmpty()) return QString();
  const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
  return at < 0 ? QString() : text.mid(at + marker.size());
}

QString TextBetween(const QString& opening, const QString& closing, const QString& text) {
  // The closing marker is looked for only behind the opening one, so an earlier one is ignored:
  // "[" and "]" in "b]a[x]" give "x". An unclosed "a[x" gives an empty text.
  return TextBefore(closing, TextAfter(opening, text));
}

bool ContainsNoCase(const QString& part, const QString& text) {
  // Folds ASCII letters only, so "ä" does not find "Ä" here, whereas TextBefore and TextAfter use
  // Qt's full case-insensitive search.
  return !part.isEmpty() && FoldAscii(text).contains(FoldAscii(part));
}

bool EqualsNoCase(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsInteger(const QString& text) {
  if (text.isEmpty()) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool sign = i == 0 && (text[i] == u'+' || text[i] == u'-');
    if (!sign && !IsAsciiDigit(text[i])) return false;
  }
  return true;
}

bool IsDigits(const QString& text) { return std::all_of(text.begin(), text.end(), IsAsciiDigit); }

// ---- File names and folders ----

QString ModuleFolder() { return moduleFolder(); }

QString HostFolder() { return hostFolder(); }

QString WindowsFolder() { return windowsFolder(); }

QString SystemFolder() { return systemFolder(); }

QString TempFolder() {
  const QString folder = tempFolder();
  // An empty folder put before a file name would make a path relative to the current directory, so
  // it becomes an exception here.
  if (folder.isEmpty()) throw std::runtime_error("No private temporary folder is available");
  return folder;
}

QString NameWithoutExtension(const QString& fileName) {
  // Only the last extension goes: "a.tar.gz" becomes "a.tar". A name that starts with its only
  // dot, such as ".profile", becomes empty.
  const qsizetype dot = ExtensionDot(fileName);
  return dot < 0 ? fileName : fileName.left(dot);
}

QString ExtensionWithoutDot(const QString& fileName) {
  const qsizetype dot = ExtensionDot(fileName);
  return dot < 0 ? QString() : fileName.mid(dot + 1);
}

// ---- Other ----

void ShowDebugBox(const QString& text) {
  messageBoxes().show(
      {text, QStringLiteral("String"), MbOk | MbIconInformation | MbSystemModal, true});
}

}  // namespace vx
