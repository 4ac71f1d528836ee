/*
 * Checks the scan for a fixed version record in raw bytes and the reading of one from a file. The
 * tests build records by hand, surround them with other bytes and compare the result as text or as
 * packed words. Input without a complete and valid record must give an empty optional, not a
 * version of zeros.
 */
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "gtest/gtest.h"
#include "platform/FileVersion.h"

namespace {

void appendLe32(QByteArray& out, quint32 v) {
  // Shifting by 8 * i emits the lowest byte first, so 0xFEEF04BD becomes BD 04 EF FE, the bytes of
  // the signature-only case below.
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A VS_FIXEDFILEINFO record of 13 little-endian words.
QByteArray record(quint16 major, quint16 minor, quint16 build, quint16 revision,
                  quint32 strucVersion = 0x00010000) {
  QByteArray r;
  appendLe32(r, 0xFEEF04BD);
  appendLe32(r, strucVersion);
  // The first number goes in the high half: 2 and 14 give 0x0002000E. The cast must come before
  // the shift, because a quint16 is promoted to int, where 65535 << 16 does not fit.
  appendLe32(r, quint32(major) << 16 | minor);
  appendLe32(r, quint32(build) << 16 | revision);
  appendLe32(r, 0x00070004);  // product version 7.4
  appendLe32(r, 0);
  // Six words stand above, so seven more make 13 words or 52 bytes; the cut-short case keeps 51 of
  // them.
  for (int i = 0; i < 7; ++i) appendLe32(r, 0);
  return r;
}

TEST(PlatformFileVersion, FindsTheFirstValidRecord) {
  const QByteArray elfish = QByteArray(
                                "\x7f"
                                "ELF",
                                4) +
                            QByteArray(61, '\x01');
  struct Case {
    const char* name;
    QByteArray bytes;
    std::optional<QString> expected;
  };
  const QByteArray valid = record(2, 14, 0, 3);
  const Case cases[] = {
      {"at start", valid, "2.14.0.3"},
      {"odd offset", elfish + "abc" + valid + elfish, "2.14.0.3"},
      {"wrong structure version skipped", record(9, 9, 9, 9, 0x00020000) + valid, "2.14.0.3"},
      {"first of two", record(2, 14, 0, 1) + valid, "2.14.0.1"},
      {"large numbers", record(65535, 0, 65535, 1), "65535.0.65535.1"},
      {"record cut short", elfish + valid.left(51), std::nullopt},
      {"signature alone", QByteArray("\xBD\x04\xEF\xFE", 4) + elfish, std::nullopt},
      {"empty", QByteArray(), std::nullopt},
  };
  for (const Case& c : cases) {
    const auto v = vx::findFixedFileInfo(c.bytes);
    ASSERT_EQ(v.has_value(), c.expected.has_value()) << c.name;
    // The assertion above ensures that expected holds a value whenever v does, so it can be
    // dereferenced.
    if (v) {
      EXPECT_EQ(v->text(), *c.expected) << c.name;
    }
  }
}

TEST(PlatformFileVersion, ReadsProductVersionToo) {
  const auto v = vx::findFixedFileInfo(record(1, 2, 3, 4));
  ASSERT_TRUE(v);
  EXPECT_EQ(v->fileVersionMS, 0x00010002u);
  EXPECT_EQ(v->fileVersionLS, 0x00030004u);
  EXPECT_EQ(v->productVersionMS, 0x00070004u);
}

TEST(PlatformFileVersion, ReadsFilesAndFailsOnMissingOrEmpty) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  };
  const QString lib = write("EDSDK.DLL", QByteArray(4096, '\0') + record(2, 14, 0, 3) + "tail");
  const QString empty = write("empty.so", QByteArray());
  const QString plain = write("plain.so", QByteArray(1000, 'x'));

  ASSERT_TRUE(vx::readFileVersion(lib));
  EXPECT_EQ(vx::readFileVersion(lib)->text(), "2.14.0.3");
  EXPECT_FALSE(vx::readFileVersion(empty));
  EXPECT_FALSE(vx::readFileVersion(plain));
  EXPECT_FALSE(vx::readFileVersion(dir.filePath("missing.so")));
  EXPECT_FALSE(vx::readFileVersion(dir.path()));
}

}  // namespace
