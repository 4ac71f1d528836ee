// The stand-in (sdk-sim) of the module folder, with a scenario for each case.
#include <string>

#include "Backend.h"

namespace edstest {
namespace {

// One newer-protocol camera taking pictures at once, a JPEG on its card.
constexpr const char* kScenario = R"({"cameras": [{
  "shutterDelayMs": 0,
  "card": {"folders": [{"name": "DCIM", "folders": [{"name": "100CANON",
            "files": [{"name": "IMG_0001.JPG", "width": 320, "height": 213}]}]}]}}]})";

class SimBackend : public Backend {
 public:
  const char* name() const override { return "stand-in"; }
  EdsLibrary& library() override { return library_; }
  void startCase(const QTemporaryDir&) override {
    ASSERT_TRUE(library_.missingControl.empty()) << library_.missingControl;
    ASSERT_EQ(library_.EdsSimReset(), 0u);
    ASSERT_EQ(library_.EdsSimLoadScenarioText(kScenario), 0u);
  }
  void endCase() override { library_.EdsSimReset(); }
  void unplug() override { ASSERT_EQ(library_.EdsSimDisconnectCamera(0), 0u); }
  std::string journal() override {
    uint32_t needed = 0;
    library_.EdsSimGetJournal(nullptr, 0, &needed);
    std::string text(needed, '\0');
    library_.EdsSimGetJournal(text.data(), needed, &needed);
    text.resize(needed ? needed - 1 : 0);
    return text;
  }

 private:
  EdsLibrary library_{VX_MODULE_DIR "/Canon_EOS_SDK_redist/EDSDK.DLL"};
};

}  // namespace

Backend& backend() {
  static SimBackend instance;
  return instance;
}

}  // namespace edstest
