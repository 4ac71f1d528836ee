// Test main of the tests on a real X display: each test process starts its
// own Xvfb with a 1024 x 768 screen, so parallel tests never see each other's
// windows, and runs the tests there on the xcb platform. Listing the tests
// needs no display.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "XvfbServer.h"
#include "fixtures/TestProcess.h"

namespace {

bool OnlyListing(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (OnlyListing(argc, argv)) return RunTestProcess(argc, argv);
  vxtest::XvfbServer server;
  if (!server.Start(QStringLiteral("1024x768x24"), 30000)) {
    std::fprintf(stderr, "display tests: %s\n", qPrintable(server.error()));
    return 2;
  }
  setenv("DISPLAY", qPrintable(server.Display()), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return RunTestProcess(argc, argv);
}
