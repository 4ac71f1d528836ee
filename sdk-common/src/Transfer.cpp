/*
 * Writes data in up to ten parts and tells the stream's progress callback between them, as the
 * stream's progress option asks. The vector overload feeds the general one with a writer for its
 * bytes; the first error ends the transfer with no further report.
 */
#include "edscommon/Transfer.h"

#include <string>

namespace edscommon {
namespace {

void reportProgress(CallRecord& c, const Progress& progress, uint32_t percent) {
  if (!progress.callback) return;
  c.note("->Progress(" + std::to_string(percent) + ")");
  c.unlocked([&] { return progress.callback(percent, progress.context); });
}

}  // namespace

EdsError writeWithProgress(CallRecord& c, Stream& stream, uint64_t size,
                           const std::function<EdsError(uint64_t, uint64_t)>& write) {
  // A copy: the client may set another callback while it is called.
  const Progress progress = stream.progress;
  if (progress.option == eds::kProgressPeriodically) reportProgress(c, progress, 0);
  uint64_t done = 0;
  for (uint32_t part = 1; part <= 10; ++part) {
    // Splitting size into quotient and remainder avoids the overflow of size * part. For 25 bytes
    // the ends are 2, 5, 7, 10 and so on, and part 10 gives 20 + 5 = 25.
    const uint64_t end = size / 10 * part + size % 10 * part / 10;
    // Below 10 bytes some parts are empty: nothing is written for them, but their percentage is
    // still reported.
    if (end > done) {
      if (const EdsError r = write(done, end - done)) return r;
      done = end;
    }
    if (progress.option == eds::kProgressPeriodically ||
        (progress.option == eds::kProgressDone && part == 10))
      reportProgress(c, progress, part * 10);
  }
  return eds::kOk;
}

EdsError writeWithProgress(CallRecord& c, Stream& stream, const std::vector<uint8_t>& bytes) {
  return writeWithProgress(c, stream, bytes.size(), [&](uint64_t from, uint64_t count) {
    uint64_t written = 0;
    const EdsError r = stream.write(count, bytes.data() + from, &written);
    return r ? r : (written == count ? eds::kOk : eds::kErrStreamWrite);
  });
}

}  // namespace edscommon
