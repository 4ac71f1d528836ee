#pragma once

// The sweep's table and failure text, written for whoever mends what it finds.
#include <QList>
#include <QString>
#include <vector>

#include "CaptureRun.h"
#include "Finding.h"

namespace sweep {

struct SweepRow {
  QString run;   // "EdsDownload#1", or what ran without a fault
  QString code;  // the injected result, "-" for none
  CaptureOutcome outcome;
  QList<Finding> findings;
  QString label() const { return code == u'-' ? run : run + u' ' + code; }
};

// One line per run: run, injected code, answer, time, verdict.
QString sweepTable(const std::vector<SweepRow>& rows);

// Empty when no run has a finding; else the findings with the runs they hit,
// then each failing run with all its findings.
QString sweepFailures(const std::vector<SweepRow>& rows);

}  // namespace sweep
