// The owned library reference against the stand-in: it releases exactly once,
// on every way out, and reports the library's result where asked.
#include <gmock/gmock.h>

#include "SessionFixture.h"
#include "camera/SdkRef.h"

namespace camtest {
namespace {

using ::testing::StartsWith;

class OwnedRef : public SdkSessionTest {
 protected:
  void SetUp() override {
    SdkSessionTest::SetUp();
    vx::LoadEDSDK();
    ASSERT_EQ(vx::eds().EdsInitializeSDK(), vx::EDS_ERR_OK);
  }
  // The SDK is terminated before the base TearDown, because that one resets the binding this call
  // goes through.
  void TearDown() override {
    vx::eds().EdsTerminateSDK();
    SdkSessionTest::TearDown();
  }

  static vx::SdkRef memoryStream() {
    vx::SdkRef stream;
    EXPECT_EQ(vx::eds().EdsCreateMemoryStream(0, stream.out()), vx::EDS_ERR_OK);
    return stream;
  }
  static size_t releases() { return sdkCallsOf("EdsRelease(").size(); }
};

TEST_F(OwnedRef, ReleasesOnceWhenItGoesOutOfScopeOrIsRaisedThrough) {
  {
    const vx::SdkRef stream = memoryStream();
    EXPECT_EQ(sdktest::live("stream"), 1u);
  }
  EXPECT_EQ(sdktest::live("stream"), 0u);
  // The throw unwinds the lambda and destroys its stream before raised() turns the exception into
  // text, so the live count is already back at 0 below.
  EXPECT_EQ(raised([&] {
              const vx::SdkRef stream = memoryStream();
              throw vx::ECamException(QStringLiteral("later step"));
            }),
            camFailure("later step"));
  EXPECT_EQ(sdktest::live("stream"), 0u);
  EXPECT_EQ(releases(), 2u);
}

TEST_F(OwnedRef, OwnershipMovesAndARefilledHandleReleasesWhatItHeld) {
  vx::SdkRef first = memoryStream();
  vx::SdkRef second = std::move(first);
  EXPECT_FALSE(first);
  EXPECT_EQ(sdktest::live("stream"), 1u);
  // Asking a filled handle for out() releases what it holds. Without that the old stream would
  // leak and two would be live.
  ASSERT_EQ(vx::eds().EdsCreateMemoryStream(0, second.out()), vx::EDS_ERR_OK);
  EXPECT_EQ(sdktest::live("stream"), 1u);  // the old one went before the new one came
  second = memoryStream();
  EXPECT_EQ(sdktest::live("stream"), 1u);
  // One release came from out() and one from the move assignment; the emptied first handle adds
  // none.
  EXPECT_EQ(releases(), 2u);
  second.reset();
  EXPECT_EQ(sdktest::live("stream"), 0u);
}

TEST_F(OwnedRef, CheckedReleaseRaisesTheLibrarysErrorAndLeavesTheHandleEmpty) {
  vx::SdkRef stream = memoryStream();
  // Releasing through get() leaves the handle filled, so releaseChecked makes a second release
  // that the library refuses.
  ASSERT_EQ(vx::eds().EdsRelease(stream.get()), vx::EDS_ERR_OK);  // gone behind its back
  EXPECT_THAT(raised([&] { stream.releaseChecked(QStringLiteral("EdsRelease(stream)")); }),
              StartsWith("ECamException: EdsRelease(stream) errorcode 0x00000061"));
  EXPECT_FALSE(stream);
  const size_t before = releases();
  EXPECT_EQ(stream.releaseNow(), vx::EDS_ERR_OK);  // an empty handle calls nothing
  EXPECT_EQ(releases(), before);
}

// The SDK frees its objects when it ends: a handle kept past the end lets
// go of its reference without a call, so it can never hit a newer object.
TEST_F(OwnedRef, AReferenceKeptPastTheSdksEndIsDroppedWithoutACall) {
  vx::SdkRef old = memoryStream();
  vx::TerminateEDSDK();
  ASSERT_EQ(vx::eds().EdsInitializeSDK(), vx::EDS_ERR_OK);
  const vx::SdkRef fresh = memoryStream();
  s.EdsSimClearJournal();
  EXPECT_EQ(old.releaseNow(), vx::EDS_ERR_OK);
  EXPECT_FALSE(old);
  EXPECT_EQ(releases(), 0u);
  EXPECT_EQ(sdktest::live("stream"), 1u);
}

}  // namespace
}  // namespace camtest
