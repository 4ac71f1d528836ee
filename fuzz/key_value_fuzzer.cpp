// Reads and writes arbitrary key=value lists with arbitrary keys and values
// (parts: key, value, list, index) and holds each routine to a model of the
// list as its TAB-separated entries: reading finds the first entry that starts
// with the key and "=" (ASCII letters folded, GetValue also folding "Å", "Ä",
// "Ö"), writing replaces, appends or removes exactly that entry and keeps all
// others.
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzText.h"
#include "util/lumutils.h"

using namespace vx;

namespace {

using fuzz::Require;

constexpr QChar kTab = u'\t';

// Adds 32 only within A to Z, so "K" (75) becomes "k" (107) and "Å" stays as it is. This is the
// folding the model uses for HasKey and for the writing routines.
QChar FoldAsciiChar(QChar c) { return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c; }

// Maps the three capitals before the ASCII step, so "Å=" and "å=" are one key when reading but two
// keys under FoldAsciiChar.
QChar FoldKeyChar(QChar c) {
  if (c == u'Å') return u'å';
  if (c == u'Ä') return u'ä';
  if (c == u'Ö') return u'ö';
  return FoldAsciiChar(c);
}

template <class Fold>
bool StartsWithFolded(const QString& entry, const QString& prefix, Fold fold) {
  // Keeps entry[i] in range in the loop below, which runs over the prefix length.
  if (entry.size() < prefix.size()) return false;
  for (qsizetype i = 0; i < prefix.size(); ++i)
    if (fold(entry[i]) != fold(prefix[i])) return false;
  return true;
}

// Empty fields are dropped, so "\ta=1\t\tb=2" gives just "a=1" and "b=2". Comparing entries
// therefore says nothing about where TABs stood; a leading TAB needs its own check.
QStringList Entries(const QString& list) { return list.split(kTab, Qt::SkipEmptyParts); }

// The lowest index wins when a key occurs twice, and -1 means no entry has it. The caller passes
// the key with its "=", otherwise "ab=1" would match the key "a".
template <class Fold>
qsizetype FirstEntry(const QStringList& entries, const QString& keyWithEquals, Fold fold) {
  for (qsizetype i = 0; i < entries.size(); ++i)
    if (StartsWithFolded(entries[i], keyWithEquals, fold)) return i;
  return -1;
}

// The keys "a" and "a=" both look for "a=". An empty key becomes "=", which is why the reading
// model has to rule out empty keys itself.
QString WithEquals(const QString& key) { return key.endsWith(u'=') ? key : key + u'='; }

// Letters that GetValue folds but the writing routines do not.
bool HasFoldedNonAscii(const QString& text) {
  for (QChar c : text)
    if (c == u'Å' || c == u'Ä' || c == u'Ö' || c == u'å' || c == u'ä' || c == u'ö') return true;
  return false;
}

void CheckReading(const QString& key, const QString& list) {
  const QStringList entries = Entries(list);
  const QString keyWithEquals = WithEquals(key);
  const qsizetype read = key.isEmpty() ? -1 : FirstEntry(entries, keyWithEquals, FoldKeyChar);
  // A missing entry gives a null QString, which compares equal to an empty one, so this check
  // cannot tell "a=" from no entry at all.
  const QString expected = read < 0 ? QString() : entries[read].mid(keyWithEquals.size());
  Require(GetValue(key, list) == expected, "GetValue gives the first entry's value");
  // Presence uses the narrower ASCII folding while the value comes from the wider one. With the
  // key "Å" and the list "å=1", TAB, "Å=2", the second entry makes the key present, yet the
  // expected value is "1" from the first.
  const bool present = !key.isEmpty() && FirstEntry(entries, keyWithEquals, FoldAsciiChar) >= 0;
  Require(HasKey(key, list) == present, "HasKey finds an entry of the key");
  // The default is not empty, so a present entry without a value ("a=" gives "") is told apart
  // from an absent key.
  Require(GetValueDef(key, list, QStringLiteral("\x01")) ==
              (present ? expected : QStringLiteral("\x01")),
          "GetValueDef gives the default exactly when the key is absent");
}

void CheckIntReading(const QString& key, const QString& list) {
  const QString value = GetValue(key, list);
  bool converts = false;
  // For text that is no int, toInt gives 0 and clears converts. 2147483648 is one past the largest
  // int and fails in this way.
  const int number = value.toInt(&converts);
  std::optional<int> read;
  try {
    read = GetIntValue(key, list, 12345);
  } catch (const EConvertError&) {
    Require(IsInteger(value) && !converts, "GetIntValue throws only for integers out of range");
    return;
  }
  // The optional holds a number here, because the handler above returns.
  Require(*read == (IsInteger(value) ? number : 12345), "GetIntValue converts or defaults");
}

// The entries after writing: the first of the key replaced by the new entry,
// or the new one appended; with no new entry the first of the key removed.
QStringList ExpectedEntries(const QString& list, const QString& key,
                            const std::optional<QString>& newEntry) {
  QStringList entries = Entries(list);
  // For "a=1", "b=2", "A=3" and the key "a", the new entry "a=9" gives "a=9", "b=2", "A=3", and
  // removal gives "b=2", "A=3": a later duplicate stays.
  const qsizetype at = FirstEntry(entries, WithEquals(key), FoldAsciiChar);
  if (!newEntry) {
    if (at >= 0) entries.removeAt(at);
  } else if (at >= 0) {
    entries[at] = *newEntry;
  } else {
    entries.append(*newEntry);
  }
  return entries;
}

void CheckRoundTrip(const QString& key, const QString& value, const QString& written,
                    const QString& list) {
  // The list counts as well as the key: writing "Å=2" to the list "å=1" appends an entry, but
  // GetValue then finds "å=1" first and reads "1".
  if (key.isEmpty() || HasFoldedNonAscii(key + list)) return;
  Require(GetValue(key, written) == value, "GetValue reads back what was written");
  Require(HasKey(key, written), "HasKey finds what was written");
}

void CheckWriting(const QString& key, const QString& value, const QString& list) {
  const QString entry = WithEquals(key) + value;
  const QString set = SetValue(key, value, list);
  // An empty value means removal for SetValue, whereas PutValue is expected to store the bare
  // "a=".
  const auto setEntry = value.isEmpty() ? std::nullopt : std::optional<QString>(entry);
  Require(Entries(set) == ExpectedEntries(list, key, setEntry),
          "SetValue replaces, appends or removes the first entry of the key");
  // After a removal there is nothing to read back, and a later duplicate could still answer for
  // the key.
  if (!value.isEmpty()) CheckRoundTrip(key, value, set, list);
  const QString put = PutValue(key, value, list);
  Require(Entries(put) == ExpectedEntries(list, key, entry),
          "PutValue replaces or appends the first entry of the key");
  // Entries drops empty fields, so a lost or added leading TAB would pass the comparison above.
  Require(list.isEmpty() || put.startsWith(kTab) == list.startsWith(kTab),
          "PutValue keeps the list's leading TAB");
  CheckRoundTrip(key, value, put, list);
  // The written lists go through the reading model again, which also covers the keys that the
  // round trip leaves out.
  CheckReading(key, set);
  CheckReading(key, put);
}

void CheckIntWriting(const QString& key, int number, const QString& list) {
  Require(SetIntValueDef(key, number, number, list) == SetValue(key, QString(), list),
          "SetIntValueDef removes an entry that equals the default");
  // The default is widened before adding 1, so it differs from number without int overflow.
  Require(SetIntValueDef(key, number, qint64(number) + 1, list) == SetIntValue(key, number, list),
          "SetIntValueDef writes a number other than the default");
  if (key.isEmpty() || HasFoldedNonAscii(key + list)) return;
  // The default is number + 1, so falling back to it cannot pass for a successful read.
  Require(GetIntValue(key, SetIntValue(key, number, list), number + 1) == number,
          "SetIntValue then GetIntValue gives the number");
}

void CheckFields(const QString& list, int index) {
  const int count = CountItems(list);
  QStringList fields;
  // Splitting an empty string would give one empty field, so an empty list is left with none.
  // Unlike Entries, this split keeps empty fields, since they count as positions.
  if (!list.isEmpty()) fields = StripTrailingTab(EnsureTrailingTab(list)).split(kTab);
  Require(count == fields.size(), "CountItems counts the TAB-separated fields");
  // Tries the first field, the last, one past the end and an index from the input. With no fields,
  // count - 1 is -1 and is skipped.
  for (int i : {0, count - 1, count, index}) {
    if (i < 0) continue;
    Require(GetItem(i, list) == (i < count ? fields[i] : QString()), "GetItem gives field i");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QStringList parts = fuzz::InputParts(data, size, 4);
  const QString& key = parts[0];
  const QString& list = parts[2];
  // The model holds for values and keys without TAB; raw parts still run.
  const QString value = QString(parts[1]).replace(kTab, u' ');
  const QString plainKey = QString(key).replace(kTab, u' ');
  (void)GetValue(key, list);
  (void)SetValue(key, parts[1], list);
  (void)PutValue(key, parts[1], list);
  CheckReading(plainKey, list);
  CheckIntReading(plainKey, list);
  CheckWriting(plainKey, value, list);
  // The first code unit of the fourth part gives a number from -30000 to 35535, so both signs
  // occur: "A" (65) gives -29935.
  CheckIntWriting(plainKey, parts[3].size() > 0 ? parts[3].front().unicode() - 30000 : 0, list);
  CheckFields(list, int(parts[3].size()));
  return 0;
}
