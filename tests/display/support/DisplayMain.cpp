// Test main of the tests on a real X display: each test process starts its
// own Xvfb, so parallel tests never see each other's windows, and runs the
// tests there on the xcb platform. Built with VX_DISPLAY_WINDOW_MANAGER, it
// also starts openbox on it, before the application connects, and gives the
// screen of a person's laptop; without, a bare 1024 x 768 screen. Listing the
// tests needs no display.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "WindowManager.h"
#include "XvfbServer.h"
#include "fixtures/TestProcess.h"

namespace {

#ifdef VX_DISPLAY_WINDOW_MANAGER
constexpr bool kWithWindowManager = true;
constexpr const char* kScreen = "1280x800x24";
#else
constexpr bool kWithWindowManager = false;
constexpr const char* kScreen = "1024x768x24";
#endif

bool OnlyListing(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (OnlyListing(argc, argv)) return RunTestProcess(argc, argv);
  vxtest::XvfbServer server;
  if (!server.Start(QString::fromLatin1(kScreen), 30000)) {
    std::fprintf(stderr, "display tests: %s\n", qPrintable(server.error()));
    return 2;
  }
  setenv("DISPLAY", qPrintable(server.Display()), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  vxtest::WindowManager windowManager;
  if (kWithWindowManager && !windowManager.Start(30000)) {
    std::fprintf(stderr, "display tests: %s\n", qPrintable(windowManager.error()));
    return 2;
  }
  return RunTestProcess(argc, argv);
}
