// The files of the stand-in library and of its test fixtures: exported names and the file
// version each one carries.
#include <dlfcn.h>
#include <elf.h>
#include <gmock/gmock.h>

#include <QFile>
#include <array>
#include <cstring>
#include <optional>
#include <set>

#include "SdkLib.h"

namespace sdktest {
namespace {

// Checks the camera library and its image library in two ways: as bytes on disk, and as modules
// loaded with dlopen. fileBytes feeds two small parsers, one walking the ELF64 section headers for
// exported functions, the other scanning for a version block, and the parameterised suites compare
// their results with a table for each folder variant. A file that cannot be opened yields no
// bytes, which the parsers turn into an empty set or nullopt, so existence is tested separately
// where that matters. The last tests resolve functions with dlsym and call them in the order the
// library needs: initialise, list, release, terminate.
std::vector<uint8_t> fileBytes(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = f.readAll();
  return std::vector<uint8_t>(data.begin(), data.end());
}

// Names of the functions an ELF64 shared object defines and exports.
std::set<std::string> exportedFunctions(const std::string& path) {
  const auto b = fileBytes(path);
  std::set<std::string> names;
  // The size test comes first, so neither the magic comparison nor the header copy reads past a
  // short or empty buffer.
  if (b.size() < sizeof(Elf64_Ehdr) || std::memcmp(b.data(), ELFMAG, SELFMAG) != 0) return names;
  Elf64_Ehdr eh;
  std::memcpy(&eh, b.data(), sizeof eh);
  // Headers are copied out because a byte buffer promises no alignment for Elf64_Shdr. The stride
  // is the file's own e_shentsize, not sizeof.
  auto section = [&](size_t i) {
    Elf64_Shdr sh;
    std::memcpy(&sh, b.data() + eh.e_shoff + i * eh.e_shentsize, sizeof sh);
    return sh;
  };
  for (size_t i = 0; i < eh.e_shnum; ++i) {
    const Elf64_Shdr sym = section(i);
    if (sym.sh_type != SHT_DYNSYM) continue;
    // For a dynamic symbol table, sh_link is the index of the string table that its st_name
    // offsets point into.
    const Elf64_Shdr str = section(sym.sh_link);
    // The end of the entry is compared, so a trailing partial entry is left out: with 24-byte
    // entries, a size of 50 gives offsets 0 and 24 only.
    for (size_t off = 0; off + sizeof(Elf64_Sym) <= sym.sh_size; off += sizeof(Elf64_Sym)) {
      Elf64_Sym s;
      std::memcpy(&s, b.data() + sym.sh_offset + off, sizeof s);
      // An undefined symbol is one this library imports, and exported data is not a function;
      // either would spoil the exact comparisons below.
      if (s.st_shndx == SHN_UNDEF || ELF64_ST_TYPE(s.st_info) != STT_FUNC) continue;
      // Weak symbols are dropped too, such as inline and template functions that a C++ compiler
      // emits, so they do not count as exports.
      if (ELF64_ST_BIND(s.st_info) != STB_GLOBAL) continue;
      names.insert(reinterpret_cast<const char*>(b.data() + str.sh_offset + s.st_name));
    }
  }
  return names;
}

// The file version of the VS_FIXEDFILEINFO block, found by its signature.
std::optional<std::array<int, 4>> fileVersion(const std::string& path) {
  const auto b = fileBytes(path);
  // 0xFEEF04BD as it lies in a little-endian file, lowest byte first.
  const uint8_t signature[] = {0xBD, 0x04, 0xEF, 0xFE};
  // Only offsets divisible by four are tried. The bound of 16 covers the signature, the word after
  // it and the two version words read below.
  for (size_t i = 0; i + 16 <= b.size(); i += 4) {
    if (std::memcmp(b.data() + i, signature, 4) != 0) continue;
    uint32_t ms, ls;
    std::memcpy(&ms, b.data() + i + 8, 4);
    std::memcpy(&ls, b.data() + i + 12, 4);
    // Each word packs two 16-bit numbers, high half first: ms 0x0002000E and ls 0x00000003 give
    // {2, 14, 0, 3}.
    return std::array<int, 4>{int(ms >> 16), int(ms & 0xFFFF), int(ls >> 16), int(ls & 0xFFFF)};
  }
  return std::nullopt;
}

// The two list macros apply EDS_NAME to each name, which turns it into a string here, so the
// expected set follows the lists without a second copy.
std::set<std::string> cameraExports() {
  std::set<std::string> names;
#define EDS_NAME(name) names.insert(#name);
  EDS_CAMERA_EXPORTS(EDS_NAME)
  EDS_CONTROL_EXPORTS(EDS_NAME)
#undef EDS_NAME
  return names;
}

std::string folderOf(const std::string& variant) {
  return variant == "redist" ? redistDir() : fixtureDir(variant.c_str());
}

struct VersionCase {
  const char* variant;
  const char* file;
  std::optional<std::array<int, 4>> version;  // none: no version block; file absent: "absent"
  bool present = true;
};

class LibraryVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(LibraryVersionTest, CarriesItsFileVersion) {
  const VersionCase& c = GetParam();
  const std::string path = folderOf(c.variant) + "/" + c.file;
  // A missing file and a file without a version block both give nullopt below, so only this check
  // tells the two apart.
  ASSERT_EQ(QFile::exists(QString::fromStdString(path)), c.present) << path;
  if (!c.present) return;
  EXPECT_EQ(fileVersion(path), c.version) << path;
}

using V = std::array<int, 4>;
// Each fixture differs from redist in at most one library's version entry; missing-export differs
// in none, since its change shows only in the export test.
INSTANTIATE_TEST_SUITE_P(
    Files, LibraryVersionTest,
    ::testing::Values(VersionCase{"redist", "EDSDK.DLL", V{2, 14, 0, 3}},
                      VersionCase{"redist", "EdsImage.dll", V{2, 14, 0, 1}},
                      VersionCase{"edsdk-2.14.0.2", "EDSDK.DLL", V{2, 14, 0, 2}},
                      VersionCase{"edsdk-2.14.0.2", "EdsImage.dll", V{2, 14, 0, 1}},
                      VersionCase{"edsimage-2.14.0.2", "EDSDK.DLL", V{2, 14, 0, 3}},
                      VersionCase{"edsimage-2.14.0.2", "EdsImage.dll", V{2, 14, 0, 2}},
                      VersionCase{"missing-export", "EDSDK.DLL", V{2, 14, 0, 3}},
                      VersionCase{"missing-export", "EdsImage.dll", V{2, 14, 0, 1}},
                      VersionCase{"no-version", "EDSDK.DLL", std::nullopt},
                      VersionCase{"no-version", "EdsImage.dll", V{2, 14, 0, 1}},
                      VersionCase{"no-edsimage", "EDSDK.DLL", V{2, 14, 0, 3}},
                      VersionCase{"no-edsimage", "EdsImage.dll", std::nullopt, false}));

class LibraryExportTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LibraryExportTest, CameraLibraryExportsExactlyTheSdkAndControlNames) {
  const std::string variant = GetParam();
  std::set<std::string> expected = cameraExports();
  // A set merges duplicates, so a name listed twice, or in both macros, would make the total fall
  // short of 74.
  ASSERT_EQ(expected.size(), 54u + 20u);
  if (variant == "missing-export") expected.erase("EdsGetEvent");
  EXPECT_EQ(exportedFunctions(folderOf(variant) + "/EDSDK.DLL"), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, LibraryExportTest,
                         ::testing::Values("redist", "edsdk-2.14.0.2", "edsimage-2.14.0.2",
                                           "missing-export", "no-version", "no-edsimage"));

class ImageLibraryExportTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ImageLibraryExportTest, ImageLibraryExportsOnlyItsCodecTable) {
  EXPECT_EQ(exportedFunctions(folderOf(GetParam()) + "/EdsImage.dll"),
            std::set<std::string>{"EdsImageGetApi"});
}

// The no-edsimage variant is left out because it has no EdsImage.dll to read.
INSTANTIATE_TEST_SUITE_P(Files, ImageLibraryExportTest,
                         ::testing::Values("redist", "edsdk-2.14.0.2", "edsimage-2.14.0.2",
                                           "missing-export", "no-version"));

TEST(LibraryFiles, DecoratedStreamExportHasItsUndecoratedName) {
  const auto names = exportedFunctions(redistDir() + "/EDSDK.DLL");
  EXPECT_TRUE(names.count("EdsCreateStream"));
  EXPECT_FALSE(names.count("_EdsCreateStream@8"));
}

TEST(LibraryFiles, CameraLibraryWithoutImageLibraryCannotInitialise) {
  // RTLD_NOW resolves function references at load time, so success here shows that the missing
  // image library is noticed only by initialisation. RTLD_LOCAL keeps this copy's names from
  // serving other modules.
  void* lib = dlopen((fixtureDir("no-edsimage") + "/EDSDK.DLL").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto init = reinterpret_cast<decltype(&EdsInitializeSDK)>(dlsym(lib, "EdsInitializeSDK"));
  auto list = reinterpret_cast<decltype(&EdsGetCameraList)>(dlsym(lib, "EdsGetCameraList"));
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(init(), 0x0Au);
  EdsBaseRef ref = nullptr;
  EXPECT_EQ(list(&ref), 0xF1u) << "still not initialised";
  dlclose(lib);
}

TEST(LibraryFiles, FixtureLibrariesWorkLikeTheRealOne) {
  // A fixture is a full stand-in with another version: it initialises and lists a camera.
  void* lib = dlopen((fixtureDir("edsdk-2.14.0.2") + "/EDSDK.DLL").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto init = reinterpret_cast<decltype(&EdsInitializeSDK)>(dlsym(lib, "EdsInitializeSDK"));
  auto list = reinterpret_cast<decltype(&EdsGetCameraList)>(dlsym(lib, "EdsGetCameraList"));
  auto count = reinterpret_cast<decltype(&EdsGetChildCount)>(dlsym(lib, "EdsGetChildCount"));
  auto release = reinterpret_cast<decltype(&EdsRelease)>(dlsym(lib, "EdsRelease"));
  auto term = reinterpret_cast<decltype(&EdsTerminateSDK)>(dlsym(lib, "EdsTerminateSDK"));
  // This must succeed first: listing cameras on an uninitialised library returns 0xF1, as the test
  // above shows.
  ASSERT_EQ(init(), 0u);
  EdsBaseRef ref = nullptr;
  int32_t n = 0;
  ASSERT_EQ(list(&ref), 0u);
  EXPECT_EQ(count(ref, &n), 0u);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(release(ref), 0u);
  EXPECT_EQ(term(), 0u);
  dlclose(lib);
}

}  // namespace
}  // namespace sdktest
