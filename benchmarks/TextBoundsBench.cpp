// The text routines on the inputs that used to grow or take quadratic time: a
// template value that pads itself again in every round, a replacement that
// multiplies a padded value, a date format of many whole date-time codes, and
// Code 128 values as long as the padding bound allows (a digit run, and a text
// that changes code sets every fifth character).
#include <benchmark/benchmark.h>

#include <QString>

#include "layout/LinearBarcodes.h"
#include "util/lumutils.h"

using namespace vx;

namespace {

void BM_SelfPaddingTemplate(benchmark::State& state) {
  const QString list = QStringLiteral("a={a[99999}");
  for (auto _ : state) benchmark::DoNotOptimize(ExpandTemplate(QStringLiteral("{a[99999}"), list));
}
BENCHMARK(BM_SelfPaddingTemplate)->Unit(benchmark::kMillisecond);

void BM_RepeatingTemplate(benchmark::State& state) {
  const QString list = QStringLiteral("a=x{a}");
  for (auto _ : state) benchmark::DoNotOptimize(ExpandTemplate(QStringLiteral("{a}"), list));
}
BENCHMARK(BM_RepeatingTemplate)->Unit(benchmark::kMillisecond);

void BM_MultiplyingReplacement(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(FormatField(QStringLiteral("0,100000&0,0000"), QStringLiteral("1")));
}
BENCHMARK(BM_MultiplyingReplacement)->Unit(benchmark::kMillisecond);

void BM_WholeDateTimeCodes(benchmark::State& state) {
  const QString format = QStringLiteral("c ").repeated(20000);
  for (auto _ : state) benchmark::DoNotOptimize(FormatDateTime(format, 41838.5));
}
BENCHMARK(BM_WholeDateTimeCodes)->Unit(benchmark::kMillisecond);

void BM_Code128DigitRun(benchmark::State& state) {
  const QString digits(kMaxFormattedLength, u'7');
  for (auto _ : state) benchmark::DoNotOptimize(vx::Code128Symbols(digits, false));
}
BENCHMARK(BM_Code128DigitRun)->Unit(benchmark::kMillisecond);

void BM_Code128SetChanges(benchmark::State& state) {
  const QString text = QStringLiteral("1234A").repeated(kMaxFormattedLength / 5);
  for (auto _ : state) benchmark::DoNotOptimize(vx::Code128Symbols(text, false));
}
BENCHMARK(BM_Code128SetChanges)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
