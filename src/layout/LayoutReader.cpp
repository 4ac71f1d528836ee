#include "layout/LayoutReader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <string>

#include "platform/CodePage.h"
#include "platform/MessageBoxService.h"

namespace vx {
namespace {

int gZoom = 100;

bool isZoomedKey(const QString& key) {
  return key == QLatin1String("top") || key == QLatin1String("lft") ||
         key == QLatin1String("wid") || key == QLatin1String("hei") || key == QLatin1String("fsz");
}

// Position of the field's TAB in "\t" + record, or -1.
qsizetype findField(const QString& tabbed, const QString& key) {
  // An empty key would match the first TAB, so it counts as absent. The TAB in the search ties the
  // key to the start of a field.
  if (key.isEmpty()) return -1;
  return tabbed.indexOf(QLatin1Char('\t') + key);
}

qsizetype fieldEnd(const QString& tabbed, qsizetype fieldStart) {
  const qsizetype end = tabbed.indexOf(QLatin1Char('\t'), fieldStart + 1);
  return end < 0 ? tabbed.size() : end;
}

QString rawValue(const QString& key, const QString& record, bool* found) {
  const QString tabbed = QLatin1Char('\t') + record;
  const qsizetype at = findField(tabbed, key);
  *found = at >= 0;
  if (at < 0) return {};
  // Skips the TAB and the key. With TAB written as |, the record typfim|datlogo| becomes
  // |typfim|datlogo|; dat is found at 7 and its value, logo, runs from 11 to 15.
  const qsizetype start = at + 1 + key.size();
  return tabbed.mid(start, fieldEnd(tabbed, at) - start);
}

// Fifteen digits drop the binary rounding noise of the zoom; an exponent, if one appears, is
// readable by TryStrToLayoutFloat.
QString layoutFloatToText(double value) { return QString::number(value, 'g', 15); }

QStringList splitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  while (start < n) {
    qsizetype end = start;
    while (end < n && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n')) ++end;
    lines.append(text.mid(start, end - start));
    // CR LF is one break. Blank lines are kept, but a break at the very end adds no empty line.
    if (end < n && text[end] == QLatin1Char('\r') && end + 1 < n &&
        text[end + 1] == QLatin1Char('\n'))
      ++end;
    start = end + 1;
  }
  return lines;
}

QString decodeUtf16(QByteArrayView bytes, bool bigEndian) {
  QString text;
  const qsizetype count = bytes.size() / 2;
  text.reserve(count);
  for (qsizetype i = 0; i < count; ++i) {
    const uchar a = uchar(bytes[2 * i]);
    const uchar b = uchar(bytes[2 * i + 1]);
    text.append(QChar(bigEndian ? ushort(a << 8 | b) : ushort(b << 8 | a)));
  }
  return text;
}

// Sizes of the container header: decimal digits, TAB separated, a trailing
// TAB allowed. Each size is checked against what the file has left.
QList<qint64> parseSizeHeader(QByteArrayView header, qint64 available) {
  QList<qint64> sizes;
  qsizetype start = 0;
  while (start < header.size()) {
    qsizetype end = header.indexOf('\t', start);
    if (end < 0) end = header.size();
    const QByteArrayView field = header.sliced(start, end - start);
    if (field.isEmpty()) throw LayoutError("empty size in the layout header");
    qint64 size = 0;
    for (char c : field) {
      if (c < '0' || c > '9') throw LayoutError("size in the layout header is not a number");
      size = size * 10 + (c - '0');
      // Tested after each digit, so a long number is refused before it can overflow. This holds
      // each size against the whole remainder; ParseLayoutContainer checks them added up.
      if (size > available) throw LayoutError("layout sizes run past the end of the file");
    }
    sizes.append(size);
    start = end + 1;
  }
  if (sizes.isEmpty()) throw LayoutError("layout header holds no size");
  return sizes;
}

QStringList embeddedNames(const QStringList& records) {
  QStringList names;
  // The first record is passed over. Order and duplicates stay, because names and sizes are later
  // paired by position.
  for (qsizetype i = 1; i < records.size(); ++i) {
    if (GetRecordValue(QStringLiteral("typ"), records[i]) == QLatin1String("fim"))
      names.append(GetRecordValue(QStringLiteral("dat"), records[i]));
  }
  return names;
}

QByteArray readWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw LayoutError("cannot open layout file");
  // Tested before readAll, so an oversized file is never loaded.
  if (file.size() > kMaxLayoutFileBytes) throw LayoutError("layout file too large");
  QByteArray bytes = file.readAll();
  if (bytes.size() != file.size()) throw LayoutError("cannot read layout file");
  return bytes;
}

bool isLayoutExtension(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  return suffix == QLatin1String("vxb") || suffix == QLatin1String("vxc") ||
         suffix == QLatin1String("vxe") || suffix == QLatin1String("vxl") ||
         suffix == QLatin1String("vxm");
}

}  // namespace

void SetLayoutZoom(int percent) { gZoom = percent; }
int LayoutZoom() { return gZoom; }

bool HasRecordKey(const QString& key, const QString& record) {
  return findField(QLatin1Char('\t') + record, key) >= 0;
}

QString GetRecordValue(const QString& key, const QString& record) {
  bool found = false;
  const QString value = rawValue(key, record, &found);
  // An absent key stays empty instead of becoming "0". At zoom 200, wid10,5 reads as 21.
  if (!found || !isZoomedKey(key)) return value;
  return layoutFloatToText(StrToLayoutFloat(value) * gZoom / 100.0);
}

// Stores the value as given. Text that GetRecordValue returned for a zoomed key already holds the
// zoom and would be zoomed again on reading.
QString SetRecordValue(const QString& key, const QString& value, const QString& record) {
  QString tabbed = QLatin1Char('\t') + record;
  const qsizetype at = findField(tabbed, key);
  if (at < 0) {
    if (value.isEmpty()) return record;
    // No TAB is put in front, so a record that is not empty has to end with one.
    return record + key + value + QLatin1Char('\t');
  }
  const qsizetype end = fieldEnd(tabbed, at);
  if (value.isEmpty()) {
    // The field goes with its leading TAB; the TAB after it then leads the next field.
    tabbed.remove(at, end - at);
  } else {
    tabbed.replace(at, end - at, QLatin1Char('\t') + key + value);
  }
  return tabbed.startsWith(QLatin1Char('\t')) ? tabbed.mid(1) : tabbed;
}

bool TryStrToLayoutFloat(const QString& text, double& value) {
  if (text.isEmpty()) {
    value = 0;
    return true;
  }
  QString normal = text;
  // There are no thousands separators: 1,234.5 becomes 1.234.5 and fails.
  normal.replace(QLatin1Char(','), QLatin1Char('.'));
  for (QChar c : normal) {
    // Digits, one separator, a sign and an exponent; no words like "inf".
    if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+') ||
          c == QLatin1Char('e') || c == QLatin1Char('E')))
      return false;
  }
  bool ok = false;
  const double parsed = normal.toDouble(&ok);
  if (!ok || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

double StrToLayoutFloat(const QString& text) {
  double value = 0;
  if (!TryStrToLayoutFloat(text, value))
    throw LayoutError(("'" + text + "' is not a valid number").toStdString());
  return value;
}

int LayoutToPixels(const QString& text) {
  // With the default rounding mode 2.625 gives 10.5 and then 10, while 2.875 gives 11.5 and then
  // 12. The range is tested on the double, since converting one too large for int is undefined.
  const double pixels = std::nearbyint(StrToLayoutFloat(text) * 4);
  if (pixels > kMaxLayoutPixels || pixels < -kMaxLayoutPixels)
    throw LayoutError("layout length out of range");
  return int(pixels);
}

bool TryLayoutInt(const QString& text, int& value) {
  const qsizetype digitsFrom = text.startsWith(QLatin1Char('-')) ? 1 : 0;
  if (text.size() <= digitsFrom) return false;
  // toInt alone would also take a plus sign and surrounding spaces. It still refuses numbers
  // beyond int.
  for (qsizetype i = digitsFrom; i < text.size(); ++i) {
    if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) return false;
  }
  bool ok = false;
  const int parsed = text.toInt(&ok);
  if (ok) value = parsed;
  return ok;
}

QStringList DecodeRecordText(QByteArrayView bytes) {
  if (bytes.startsWith(QByteArrayView("\xEF\xBB\xBF", 3)))
    return splitLines(QString::fromUtf8(bytes.sliced(3)));
  if (bytes.startsWith(QByteArrayView("\xFF\xFE", 2)))
    return splitLines(decodeUtf16(bytes.sliced(2), false));
  if (bytes.startsWith(QByteArrayView("\xFE\xFF", 2)))
    return splitLines(decodeUtf16(bytes.sliced(2), true));
  return splitLines(fromWindows1252(bytes));
}

namespace {

QStringList boundedRecords(QByteArrayView bytes) {
  QStringList records = DecodeRecordText(bytes);
  if (records.size() > kMaxLayoutRecords)
    throw LayoutError("layout holds " + std::to_string(records.size()) + " records, more than " +
                      std::to_string(kMaxLayoutRecords));
  return records;
}

}  // namespace

LayoutContent ParseLayoutContainer(QByteArrayView bytes) {
  LayoutContent content;
  const qsizetype mark = bytes.indexOf('\xFE');
  if (mark < 0) {
    content.records = boundedRecords(bytes);
    return content;
  }
  qsizetype position = mark + 1;
  const QList<qint64> sizes = parseSizeHeader(bytes.first(mark), bytes.size() - position);
  content.records = boundedRecords(bytes.sliced(position, qsizetype(sizes[0])));
  position += qsizetype(sizes[0]);
  if (sizes.size() == 1) return content;
  const QStringList names = embeddedNames(content.records);
  if (sizes.size() - 1 > names.size())
    throw LayoutError("layout holds more embedded files than picture records");
  for (qsizetype k = 1; k < sizes.size(); ++k) {
    if (sizes[k] > bytes.size() - position)
      throw LayoutError("layout sizes run past the end of the file");
    content.embeddedFiles.append(
        {names[k - 1], bytes.sliced(position, qsizetype(sizes[k])).toByteArray()});
    position += qsizetype(sizes[k]);
  }
  return content;
}

void LayoutStore::ReadLayoutFile(const QString& path, QStringList& list) {
  if (!QFileInfo(path).isFile()) {
    messageBoxes().show({QStringLiteral("Failed to open ") + path, QString(), MbOk});
    return;
  }
  if (!isLayoutExtension(path)) throw LayoutError("not a layout file");
  ReadLayoutContainer(path, list);
}

// Does not look at the extension. Parsing is complete before list or the store changes, so a file
// that throws alters neither. Embedded files join those already stored.
void LayoutStore::ReadLayoutContainer(const QString& path, QStringList& list) {
  const LayoutContent content = ParseLayoutContainer(readWholeFile(path));
  list = content.records;
  for (const auto& [name, bytes] : content.embeddedFiles) AddEmbeddedFile(name, bytes);
}

void LayoutStore::AddEmbeddedFile(const QString& name, QByteArrayView bytes) {
  // The offset is the store's size before the append: 120 bytes added to a store of 500 get offset
  // 500.
  index_.append(name + QLatin1Char('\t') + QString::number(store_.size()) + QLatin1Char('\t') +
                QString::number(bytes.size()));
  store_.append(bytes.data(), bytes.size());
}

bool LayoutStore::FindEmbeddedFile(const QString& name) {
  // Of duplicate names the first added is found. A miss leaves the current embedded file as it
  // was.
  for (const QString& entry : index_) {
    const QStringList parts = entry.split(QLatin1Char('\t'));
    if (parts.size() != 3 || parts[0].compare(name, Qt::CaseInsensitive) != 0) continue;
    const qint64 offset = parts[1].toLongLong();
    const qint64 size = parts[2].toLongLong();
    if (offset < 0 || size < 0 || offset + size > store_.size()) return false;
    current_ = store_.mid(qsizetype(offset), qsizetype(size));
    return true;
  }
  return false;
}

void LayoutStore::clearEmbeddedFiles() {
  store_.clear();
  index_.clear();
}

void LayoutStore::truncateEmbeddedFiles(qsizetype count) {
  if (count < 0 || count >= index_.size()) return;
  // Files lie in the store in index order, so the first dropped entry tells where to cut: offsets
  // 0, 300 and 500 with count 2 cut at 500.
  const QStringList first = index_.value(count).split(QLatin1Char('\t'));
  index_.resize(count);
  store_.truncate(first.size() == 3 ? qsizetype(first[1].toLongLong()) : store_.size());
}

void LayoutStore::reset() { *this = LayoutStore(); }

LayoutStore& layoutStore() {
  static LayoutStore store;
  return store;
}

QString LayoutCacheKey(const QString& path) {
  // A missing file has no modification time, so its key is the path alone.
  const QFileInfo info(path);
  return info.absoluteFilePath() +
         info.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

}  // namespace vx
