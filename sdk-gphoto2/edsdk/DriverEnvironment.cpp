#include "DriverEnvironment.h"

#include <dlfcn.h>
#include <libintl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include <gphoto2/gphoto2-abilities-list.h>

#include "Journal.h"

namespace gp2 {

namespace fs = std::filesystem;

namespace {

// The gettext domains of libgphoto2 2.5 and of its port library.
constexpr const char* kDriverDomains[] = {"libgphoto2-6", "libgphoto2_port-12"};

std::string ownFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&keepDriverTextsEnglish), &info) && info.dli_fname)
    return fs::path(info.dli_fname).parent_path().string();
  return "/nonexistent";
}

struct SettingsSnapshot {
  fs::path file;
  bool folderExisted = false;
  std::optional<std::string> bytes;  // none: there was no file
};

std::optional<SettingsSnapshot>& snapshot() {
  static std::optional<SettingsSnapshot> taken;
  return taken;
}

std::optional<std::string> readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

void keepDriverTextsEnglish() {
  const std::string folder = ownFolder();
  gp_init_localedir(folder.c_str());
  // A host that called libgphoto2 before us had the domains bound already.
  for (const char* domain : kDriverDomains) bindtextdomain(domain, folder.c_str());
}

void rememberDriverSettings() {
  if (snapshot()) return;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return;
  SettingsSnapshot taken;
  const fs::path folder = fs::path(home) / ".gphoto";
  taken.file = folder / "settings";
  std::error_code ignored;
  taken.folderExisted = fs::is_directory(folder, ignored);
  taken.bytes = readAll(taken.file);
  snapshot() = std::move(taken);
}

void restoreDriverSettings() {
  const auto& taken = snapshot();
  if (!taken) return;
  const fs::path folder = taken->file.parent_path();
  std::error_code failed;
  const bool folderMade = !taken->folderExisted && fs::exists(folder, failed);
  if (readAll(taken->file) == taken->bytes && !folderMade) return;
  if (taken->bytes) {
    std::ofstream out(taken->file, std::ios::binary | std::ios::trunc);
    out << *taken->bytes;
    if (!out) failed = std::make_error_code(std::errc::io_error);
  } else {
    fs::remove(taken->file, failed);
    // Only an empty folder goes: whatever else was put there stays.
    std::error_code notEmpty;
    if (!failed && folderMade) fs::remove(folder, notEmpty);
  }
  noteDriverCall("  (" + taken->file.string() +
                 (failed ? " not restored: " + failed.message() : " restored") + ")");
}

}  // namespace gp2
