/*
 * Checks the layout and ownership of VXBSTR strings: UTF-16 text with its length in bytes stored
 * in front and a zero unit behind. A string from toBstr or vxSysAllocStringLen is given back
 * through vxSysFreeString, or by the BstrHolder that owns it.
 */
#include <cstring>

#include "gtest/gtest.h"
#include "platform/Bstr.h"

namespace {

uint32_t storedByteLength(VXBSTR s) {
  uint32_t bytes;
  // The pointer addresses the first character, so the length lies 4 bytes before it.
  std::memcpy(&bytes, reinterpret_cast<const unsigned char*>(s) - 4, 4);
  return bytes;
}

TEST(PlatformBstr, LayoutHasByteLengthInFrontAndNulAfter) {
  // The text with a zero inside shows that the stored length counts, not the first zero: 3 units,
  // 6 bytes.
  const QString texts[] = {"", "abc hopp", u"åäö €"_qs, QString::fromUtf16(u"a\0b", 3),
                           QString(10000, 'x')};
  for (const QString& text : texts) {
    VXBSTR s = vx::toBstr(text);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(storedByteLength(s), uint32_t(text.size() * 2));
    EXPECT_EQ(vxSysStringLen(s), uint32_t(text.size()));
    EXPECT_EQ(s[text.size()], 0);
    EXPECT_EQ(vx::fromBstr(s), text);
    vxSysFreeString(s);
  }
}

TEST(PlatformBstr, NullIsTheEmptyString) {
  EXPECT_EQ(vxSysStringLen(nullptr), 0u);
  EXPECT_TRUE(vx::fromBstr(nullptr).isEmpty());
  vxSysFreeString(nullptr);
}

TEST(PlatformBstr, AllocateWithoutTextIsZeroFilledAndHugeLengthFails) {
  VXBSTR s = vxSysAllocStringLen(nullptr, 3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(vxSysStringLen(s), 3u);
  // Index 3 is the terminator behind the three characters.
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(s[i], 0);
  vxSysFreeString(s);
  // 0x7FFFFFFF units take 0xFFFFFFFE bytes, which leaves no room in 32 bits for the length and
  // terminator.
  EXPECT_EQ(vxSysAllocStringLen(nullptr, 0x7FFFFFFFu), nullptr);
  EXPECT_EQ(vxSysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
}

TEST(PlatformBstr, HolderFreesOnce) {
  vx::BstrHolder holder(vx::toBstr("x"));
  EXPECT_EQ(vx::fromBstr(holder.get()), "x");
  VXBSTR* address = holder.address();
  // address() gives the holder's own slot, so the old string is freed by hand before a new one
  // goes in; the holder then owns the new one.
  vxSysFreeString(*address);
  *address = vx::toBstr("replaced");
  EXPECT_EQ(vx::fromBstr(holder.get()), "replaced");
}

}  // namespace
