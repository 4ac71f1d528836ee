// Export: event polling. Events are always delivered on the library's own thread, so there
// is nothing to poll.
#include "Call.h"

EDS_EXPORT EdsError EdsGetEvent(void) {
  return edssim::guarded("EdsGetEvent", [](edssim::Call& c) -> EdsError {
    if (auto b = c.blocked(false)) return *b;
    return eds::kOk;
  });
}
