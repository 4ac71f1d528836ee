// Texts the session reads from SDK buffers: up to the NUL, never past the buffer.
#include <gtest/gtest.h>

#include "camera/SdkHelpers.h"

namespace vx {
namespace {

TEST(SessionTexts, StopAtTheNulOrTheEndOfTheBuffer) {
  const char full[4] = {'a', 'b', 'c', 'd'};  // no NUL at all
  EXPECT_EQ(ansiText(full, sizeof full), QStringLiteral("abcd"));
  EXPECT_EQ(ansiTextOrEmpty(full, sizeof full), QStringLiteral("abcd"));
  const char shorter[6] = {'E', 'O', 'S', '\0', 'x', 'y'};
  EXPECT_EQ(ansiText(shorter, sizeof shorter), QStringLiteral("EOS"));
  EXPECT_EQ(ansiText("Gr\xC3\xA5", 4), QString::fromUtf8("Gr\xC3\xA5"));
}

TEST(SessionTexts, BytesThatAreNoTextGiveAnEmptyBodyNumber) {
  const char broken[5] = {'1', '2', '\xFF', '3', '\0'};
  EXPECT_EQ(ansiTextOrEmpty(broken, sizeof broken), QString());
  EXPECT_FALSE(ansiText(broken, sizeof broken).isEmpty());  // the lenient form substitutes
  EXPECT_EQ(ansiTextOrEmpty("\xC3\xA5", 3), QString::fromUtf8("\xC3\xA5"));
}

}  // namespace
}  // namespace vx
