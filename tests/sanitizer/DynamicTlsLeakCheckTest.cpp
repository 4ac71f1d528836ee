// The leak check of the sanitizer build survives a thread's block of a library
// loaded at run time wherever the heap puts it, also where the ASan runtime
// would misread it: in the test process and in the processes it starts. Where
// the runtime misreads it, the leak check's tracer dies and the process with it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QProcess>

#include "probe/TlsProbe.h"

namespace {

constexpr int kThreads = 20;
constexpr char kNotPlaced[] = "no thread's block came 16 bytes past a page boundary";

TEST(DynamicTlsLeakCheck, SurvivesTheMisreadPlaceInTheTestProcess) {
  void* probe = dlopen(VX_TLS_PROBE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(probe, nullptr) << dlerror();
  const auto run = reinterpret_cast<TlsProbeRun>(dlsym(probe, VX_TLS_PROBE_RUN));
  ASSERT_NE(run, nullptr);
  if (!run(kThreads)) GTEST_SKIP() << kNotPlaced;
}

TEST(DynamicTlsLeakCheck, SurvivesTheMisreadPlaceInAProcessTheTestStarts) {
  QProcess child;
  child.start(VX_TLS_PROBE_CHILD, {VX_TLS_PROBE, QString::number(kThreads)});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QByteArray errors = child.readAllStandardError();
  if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 3)
    GTEST_SKIP() << kNotPlaced;
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << errors.constData();
  EXPECT_EQ(child.exitCode(), 0) << errors.constData();
}

}  // namespace
