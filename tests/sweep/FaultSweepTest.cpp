// The fault sweep: a headless capture once per call it makes and per failure
// a camera can answer with, each in an environment of its own. Whatever call
// fails, the host must get an answer within the bound and nothing may be left
// behind (see CaptureFindings.h). The table of all runs goes to stdout.
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>
#include <cstdio>
#include <vector>

#include "CaptureFindings.h"
#include "SdkJournal.h"
#include "SweepReport.h"
#include "gtest/gtest.h"

namespace {

using namespace sweep;

// Device busy (the library's code and the PTP one), a lost connection, an internal error.
constexpr quint32 kFaultResults[] = {0x81, 0x2019, 0xC1, 0x02};
constexpr int kMostWorkers = 8;

std::vector<CaptureRequest> faultRequests(const QList<JournalCall>& calls) {
  std::vector<CaptureRequest> requests;
  for (const JournalCall& call : calls)
    for (const quint32 result : kFaultResults)
      requests.push_back({kPictureName, Fault{call.exportName, call.occurrence, result}});
  return requests;
}

int workerCount() { return qBound(1, QThread::idealThreadCount(), kMostWorkers); }

// Each capture runs in its own host process; the pool only waits for them.
std::vector<CaptureOutcome> runAll(const std::vector<CaptureRequest>& requests, int workers) {
  std::vector<CaptureOutcome> outcomes(requests.size());
  QThreadPool pool;
  pool.setMaxThreadCount(workers);
  for (size_t i = 0; i < requests.size(); ++i)
    pool.start([&requests, &outcomes, i] { outcomes[i] = runCapture(requests[i]); });
  pool.waitForDone();
  return outcomes;
}

SweepRow sweepRow(const CaptureRequest& request, CaptureOutcome outcome) {
  SweepRow row{QStringLiteral("no fault"), QStringLiteral("-"), std::move(outcome), {}};
  if (request.fault) {
    row.run = request.fault->label();
    row.code = request.fault->resultText();
  }
  row.findings = captureFindings(row.outcome);
  return row;
}

TEST(FaultSweep, EveryCallFailingOnceStillAnswersTheHostAndLeavesNothingBehind) {
  const CaptureRequest clean;
  CaptureOutcome reference = runCapture(clean);
  const QList<JournalCall> calls = journalCalls(reference.journal);
  ASSERT_FALSE(calls.isEmpty()) << "the capture without a fault journaled no call: "
                                << reference.setupError.toStdString()
                                << reference.errorOutput.toStdString();

  const std::vector<CaptureRequest> requests = faultRequests(calls);
  const int workers = workerCount();
  QElapsedTimer clock;
  clock.start();
  std::vector<CaptureOutcome> outcomes = runAll(requests, workers);
  const qint64 sweepMs = clock.elapsed();

  std::vector<SweepRow> rows{sweepRow(clean, std::move(reference))};
  for (size_t i = 0; i < requests.size(); ++i)
    rows.push_back(sweepRow(requests[i], std::move(outcomes[i])));
  std::printf("%s%zu faulted captures (%lld calls x %zu results), %d workers, %.1f s\n",
              sweepTable(rows).toUtf8().constData(), requests.size(),
              static_cast<long long>(calls.size()), std::size(kFaultResults), workers,
              sweepMs / 1000.0);
  const QString failures = sweepFailures(rows);
  EXPECT_TRUE(failures.isEmpty()) << failures.toStdString();
}

}  // namespace
