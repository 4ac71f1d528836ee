#pragma once

// Reading the stand-in library's call journal (one line per call, see
// sdk-sim/ABI.md): which calls a capture made, and how it left the library.
#include <QList>
#include <QString>
#include <QStringList>

#include "Finding.h"

namespace sweep {

// One journaled call, numbered among the calls of its export from 1.
struct JournalCall {
  QString exportName;
  int occurrence = 0;
  QString line;
};

// The client's calls in journal order; handler lines ("->...") and the
// library's own control calls are left out.
QList<JournalCall> journalCalls(const QString& journal);

// What is wrong with how the calls left the library: an initialised SDK
// never terminated, or objects live at a terminate. An object whose release
// the library refused (a faulted EdsRelease) is not held against the client.
// Empty when all is well.
QList<Finding> libraryStateFindings(const QString& journal);

}  // namespace sweep
