// scripts/build-jobs.sh: one job per core, as far as the available memory
// holds them at BUILD_JOB_MB each, and never none.
#include <gtest/gtest.h>

#include <QThread>

#include "ProcessRun.h"

namespace installtest {
namespace {

const QString kScript = QStringLiteral(VX_SOURCE_DIR "/scripts/build-jobs.sh");

TEST(BuildJobs, FollowTheCoresAndTheAvailableMemory) {
  const struct {
    QStringList args;
    const char* perJobMb;
    QString jobs;
  } cases[] = {
      {{"16", "64000"}, nullptr, "16\n"},  // the cores bound
      {{"16", "3500"}, nullptr, "3\n"},    // the memory bounds: 1000 MB a job
      {{"16", "999"}, nullptr, "1\n"},     // too little for one: still one
      {{"16", "0"}, nullptr, "1\n"},      {{"1", "64000"}, nullptr, "1\n"},
      {{"16", "3500"}, "500", "7\n"},
  };
  for (const auto& c : cases) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("BUILD_JOB_MB");
    if (c.perJobMb) env.insert("BUILD_JOB_MB", c.perJobMb);
    const ProcessResult r = run(kScript, c.args, env);
    EXPECT_EQ(r.exitCode, 0) << c.args.join(' ').toStdString() << r.err.toStdString();
    EXPECT_EQ(r.out, c.jobs) << c.args.join(' ').toStdString();
  }
}

TEST(BuildJobs, ReadsThisMachineWithoutArguments) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("BUILD_JOB_MB", "1");  // memory never bounds: the cores
  ProcessResult r = run(kScript, {}, env);
  EXPECT_EQ(r.out.trimmed().toInt(), QThread::idealThreadCount()) << r.err.toStdString();
  env.insert("BUILD_JOB_MB", "100000000");  // no machine holds one such job
  r = run(kScript, {}, env);
  EXPECT_EQ(r.out, "1\n") << r.err.toStdString();
}

TEST(BuildJobs, RefusesWhatIsNotAWholeNumber) {
  for (const QStringList& args : {QStringList{"4"}, QStringList{"x", "100"}, QStringList{"4", "-1"},
                                  QStringList{"4", "1.5"}}) {
    const ProcessResult r = run(kScript, args);
    EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(r.out.isEmpty());
  }
}

}  // namespace
}  // namespace installtest
