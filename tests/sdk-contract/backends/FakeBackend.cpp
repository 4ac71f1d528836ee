// The libgphoto2 library linked to the fake of libgphoto2 (tests/sdk-gphoto2/fake),
// its body the recorded view of the real driver (scripts/eos-body.json).
#include "FakeLibrary.h"
#include "Gp2Backend.h"

namespace edstest {
namespace {

class FakeBackend : public Gp2Backend {
 public:
  const char* name() const override { return "libgphoto2 fake"; }
  EdsLibrary& library() override { return gp2test::fakeLibrary(); }
  void startCase(const QTemporaryDir& folder) override {
    auto& fake = gp2test::fakeLibrary();
    ASSERT_TRUE(fake.load) << "the fake's controls: " << fake.missing;
    useFolder(folder);
    ASSERT_EQ(fake.load(gp2test::scriptText("eos-body.json").c_str()), 0);
  }
  void unplug() override { ASSERT_EQ(gp2test::fakeLibrary().vanish("usb:001,004"), 0); }
  void endCase() override {
    EXPECT_EQ(gp2test::fakeLibrary().openSessions(), 0) << "a session was left open";
    dropEnv();
  }
};

}  // namespace

Backend& backend() {
  static FakeBackend instance;
  return instance;
}

}  // namespace edstest
