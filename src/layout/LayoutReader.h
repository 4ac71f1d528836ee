#pragma once

// Layout files: the two physical forms (plain record text, or a container of
// a size header, 0xFE, the record text and embedded files), the record syntax
// and the reader's process-wide store of records and embedded files.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <utility>

namespace vx {

// A layout value or file that cannot be read.
class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Largest layout file read into memory.
inline constexpr qint64 kMaxLayoutFileBytes = qint64(256) << 20;

// Zoom percentage applied to top, lft, wid, hei and fsz as they are read.
void SetLayoutZoom(int percent);
int LayoutZoom();

// Value of a three-letter key in a TAB-separated record (first occurrence;
// empty when absent). Zoomed keys come back as decimal text, "0" when present
// but empty; a zoomed key that is not a number throws LayoutError.
QString GetRecordValue(const QString& key, const QString& record);
// Whether the key occurs in the record at all.
bool HasRecordKey(const QString& key, const QString& record);

// Replaces, removes (empty value) or appends (key + value + TAB) a field.
QString SetRecordValue(const QString& key, const QString& value, const QString& record);

// Decimal with "," or "." as separator; empty is 0. Throws LayoutError.
double StrToLayoutFloat(const QString& text);
bool TryStrToLayoutFloat(const QString& text, double& value);

// Largest length in pixels, either way: the coordinates a control can take
// (QWIDGETSIZE_MAX).
inline constexpr int kMaxLayoutPixels = (1 << 24) - 1;

// Layout units to pixels: value x 4, rounded half to even. Throws LayoutError,
// also beyond kMaxLayoutPixels.
int LayoutToPixels(const QString& text);

// Integer as the layout reads it (optional "-", digits); false otherwise.
bool TryLayoutInt(const QString& text, int& value);

// Decoded record text (byte-order mark, else Windows-1252) split into lines.
QStringList DecodeRecordText(QByteArrayView bytes);

// A layout file's content in either physical form.
struct LayoutContent {
  QStringList records;
  QList<std::pair<QString, QByteArray>> embeddedFiles;  // name, bytes
};
// The most records a layout may hold: each becomes a widget, and Qt paints
// sibling widgets recursively, one stack frame each. The build sets it
// (VX_MAX_LAYOUT_RECORDS, 2000 unless a benchmark build raises it).
#ifndef VX_MAX_LAYOUT_RECORDS
#define VX_MAX_LAYOUT_RECORDS 2000
#endif
inline constexpr qsizetype kMaxLayoutRecords = VX_MAX_LAYOUT_RECORDS;

// Throws LayoutError for a bad size header, sizes past the end of the data,
// more embedded files than "fim" records or more than kMaxLayoutRecords records.
LayoutContent ParseLayoutContainer(QByteArrayView bytes);

// The reader's process-wide state: front and back records, the embedded-file
// store with its index, the current embedded file and the cache keys.
class LayoutStore {
 public:
  QStringList front;
  QStringList back;
  QString frontKey;
  QString backKey;

  // Reads the file at path into list; embedded files go to the store. A
  // missing file shows "Failed to open " + path and leaves list unchanged.
  // Read failures throw LayoutError.
  void ReadLayoutFile(const QString& path, QStringList& list);
  void ReadLayoutContainer(const QString& path, QStringList& list);

  void AddEmbeddedFile(const QString& name, QByteArrayView bytes);
  // Looks the name up case-insensitively; on success the current embedded
  // file holds its bytes.
  bool FindEmbeddedFile(const QString& name);
  const QByteArray& currentEmbeddedFile() const { return current_; }
  const QStringList& embeddedIndex() const { return index_; }

  // Empties the embedded-file index and store.
  void clearEmbeddedFiles();
  // Drops the embedded files added after the first `count`.
  void truncateEmbeddedFiles(qsizetype count);
  // Embedded files of the front file (the first ones in the store).
  qsizetype frontEmbeddedCount = 0;
  // Empties everything, cache keys included.
  void reset();

 private:
  QByteArray store_;
  QStringList index_;
  QByteArray current_;
};

LayoutStore& layoutStore();

// Cache key of a file: full path followed by its last-modified time as text.
QString LayoutCacheKey(const QString& path);

}  // namespace vx
