#pragma once

// The widget targets' process: an offscreen QApplication and message boxes
// that are answered OK without being shown.

#include <QApplication>
#include <functional>

#include "platform/MessageBoxService.h"

namespace fuzz {

class SilentBoxes : public vx::MessageBoxService {
 public:
  int show(const vx::MessageBoxRequest&) override { return vx::IdOk; }
  void showNonModal(const vx::MessageBoxRequest&, std::function<void(int)> done) override {
    done(vx::IdOk);
  }
};

// Call once, from LLVMFuzzerInitialize; name must outlive the process.
inline void StartOffscreenWidgets(char* name) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  static SilentBoxes boxes;
  vx::setMessageBoxService(&boxes);
}

}  // namespace fuzz
