/*
 * Keeps one process-wide sink behind a mutex and passes lines to it.
 */
#include "platform/DiagnosticLog.h"

#include <mutex>

namespace vx {
namespace {

std::mutex sinkMutex;
DiagnosticLogSink installedSink;

}  // namespace

void setDiagnosticLogSink(DiagnosticLogSink sink) {
  std::lock_guard lock(sinkMutex);
  installedSink = std::move(sink);
}

bool writeDiagnosticLog(const QString& line) {
  // The copy lets the sink run outside the lock, so it may log or replace the sink without
  // deadlock.
  DiagnosticLogSink sink;
  {
    std::lock_guard lock(sinkMutex);
    sink = installedSink;
  }
  if (!sink) return false;
  sink(line);
  return true;
}

}  // namespace vx
