#pragma once

// Pieces of the settings tests that need no dialog fixture: the vendor folder
// on PATH, a direct read of the simulated camera's properties, a driver for
// modal dialogs and a user's choice in a combo box.
#include <dlfcn.h>

#include <QComboBox>
#include <QDir>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

#include "fixtures/TestPaths.h"
#include "platform/Environment.h"

namespace vxtest {

// The library search finds the stand-in through PATH, as after PrependToPath.
inline void PutVendorFolderOnPath() {
  const QString folder = QDir::cleanPath(moduleDir() + QStringLiteral("/Canon_EOS_SDK_redist"));
  const QString path = vx::pathVariable();
  if (!path.split(vx::pathListSeparator()).contains(folder))
    vx::setPathVariable(folder + vx::pathListSeparator() + path);
}

// A value of the first simulated camera, read behind the plug-in's back.
inline uint32_t CameraProperty(uint32_t id) {
  const QString path = moduleDir() + QStringLiteral("/Canon_EOS_SDK_redist/EDSDK.DLL");
  void* handle = dlopen(path.toUtf8().constData(), RTLD_NOW);
  if (!handle) return 0xDEADBEEF;
  using Get = uint32_t (*)(int32_t, uint32_t, uint32_t, void*);
  auto get = reinterpret_cast<Get>(dlsym(handle, "EdsSimGetCameraProperty"));
  uint32_t value = 0xDEADBEEF;
  if (!get || get(0, id, sizeof value, &value) != 0) value = 0xDEADBEEF;
  dlclose(handle);
  return value;
}

constexpr uint32_t kPropQuality = 0x100;
constexpr uint32_t kPropWhiteBalance = 0x106;
constexpr uint32_t kPropIso = 0x402;
constexpr uint32_t kPropAfMode = 0x404;
constexpr uint32_t kPropAv = 0x405;

// Runs steps one after another from the event loop (also inside modal loops):
// each step's action runs once its condition holds.
class ModalDriver {
 public:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> action;
  };
  ModalDriver() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  }
  ModalDriver& Then(std::function<bool()> ready, std::function<void()> action) {
    steps_.push_back({std::move(ready), std::move(action)});
    timer_.start();
    return *this;
  }
  bool Done() const { return next_ >= steps_.size(); }

 private:
  void Tick() {
    if (Done() || !steps_[next_].ready()) return;
    // Queued, so that an action that opens a modal loop leaves this tick and
    // the timer goes on ticking inside that loop.
    QTimer::singleShot(0, steps_[next_++].action);
    if (Done()) timer_.stop();
  }
  QTimer timer_;
  std::vector<Step> steps_;
  size_t next_ = 0;
};

// Chooses the item with the text in a combo as the user does.
inline bool ChooseItem(QComboBox* combo, const QString& text) {
  const int index = combo->findText(text, Qt::MatchFixedString);
  if (index < 0) return false;
  combo->setCurrentIndex(index);
  emit combo->activated(index);
  return true;
}

}  // namespace vxtest
