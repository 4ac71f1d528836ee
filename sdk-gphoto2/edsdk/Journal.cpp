/*
 * Provides the one journal and gathers driver-call lines per thread until they are taken, which
 * empties that thread's list.
 */
#include "Journal.h"

namespace gp2 {

namespace {

thread_local std::vector<std::string> driverCalls;

}  // namespace

Journal& journal() {
  static Journal instance("EDSDK_GP2_JOURNAL");
  return instance;
}

void noteDriverCall(const std::string& line) { driverCalls.push_back(line); }

std::vector<std::string> takeDriverCalls() {
  std::vector<std::string> calls;
  calls.swap(driverCalls);
  return calls;
}

}  // namespace gp2
