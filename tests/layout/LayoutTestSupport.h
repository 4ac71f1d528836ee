/*
 * Gives the layout tests readable failure messages and their input files: makeContainer joins the
 * bytes of a container, and writeFile stores bytes and hands back the path for the next call.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>

#include "fixtures/RecordingMessageBoxes.h"
#include "platform/MessageBoxService.h"

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
// Each entry is quoted, so an empty one still shows.
inline void PrintTo(const QStringList& list, std::ostream* out) {
  *out << '{';
  for (const QString& text : list) *out << '"' << text.toStdString() << "\" ";
  *out << '}';
}

namespace vxtest {

// Records every message box and answers OK.
using RecordingBoxes = RecordingMessageBoxes;

// Makes the parent folders first. The result is empty when the file cannot be opened, which
// callers can check.
inline QString writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(bytes);
  return path;
}

// A container: size header, 0xFE, record text, embedded files.
inline QByteArray makeContainer(const QByteArray& records, const QList<QByteArray>& files,
                                bool trailingTab = true) {
  // Six bytes of records and one file of three give the header 6, tab, 3, with a closing tab
  // unless trailingTab is false.
  QByteArray header = QByteArray::number(records.size());
  for (const QByteArray& f : files) header += '\t' + QByteArray::number(f.size());
  if (trailingTab) header += '\t';
  QByteArray bytes = header + '\xFE' + records;
  for (const QByteArray& f : files) bytes += f;
  return bytes;
}

}  // namespace vxtest
