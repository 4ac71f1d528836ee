/*
 * Shields the library from two things in the driver's surroundings: translated texts and the
 * capture target stored in the user's settings file. The target line is remembered once per
 * process, and restoring compares the file with that snapshot and rewrites it only if its lines
 * differ. The snapshot has to be taken before the driver stores its own target, or that one would
 * pass for the user's.
 */
#include "DriverEnvironment.h"

#include <dlfcn.h>
#include <libintl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <gphoto2/gphoto2-abilities-list.h>

#include "Journal.h"

namespace gp2 {

namespace fs = std::filesystem;

namespace {

// The gettext domains of libgphoto2 2.5 and of its port library.
constexpr const char* kDriverDomains[] = {"libgphoto2-6", "libgphoto2_port-12"};

std::string ownFolder() {
  // dladdr finds the binary that holds this function, which gives the folder it was loaded from.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&keepDriverTextsEnglish), &info) && info.dli_fname)
    return fs::path(info.dli_fname).parent_path().string();
  return "/nonexistent";
}

// The driver's line for its capture target in ~/.gphoto/settings.
constexpr std::string_view kTargetKey = "ptp2=capturetarget=";

struct SettingsSnapshot {
  fs::path file;
  std::optional<std::string> targetLine;  // none: the user had none
};

// One snapshot for the whole process, created on first use.
std::optional<SettingsSnapshot>& snapshot() {
  static std::optional<SettingsSnapshot> taken;
  return taken;
}

std::vector<std::string> linesOf(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool isTargetLine(const std::string& line) { return line.rfind(kTargetKey, 0) == 0; }

}  // namespace

void keepDriverTextsEnglish() {
  const std::string folder = ownFolder();
  gp_init_localedir(folder.c_str());
  // A host that called libgphoto2 before us had the domains bound already.
  for (const char* domain : kDriverDomains) bindtextdomain(domain, folder.c_str());
}

void rememberDriverSettings() {
  // Later calls keep the first snapshot, since the file may by then hold the driver's target.
  if (snapshot()) return;
  const char* home = std::getenv("HOME");
  // Without HOME no snapshot is taken, and restoring then does nothing.
  if (!home || !*home) return;
  SettingsSnapshot taken;
  taken.file = fs::path(home) / ".gphoto" / "settings";
  // If the file has several target lines, the last one is kept, and only that one is written back.
  for (const std::string& line : linesOf(taken.file))
    if (isTargetLine(line)) taken.targetLine = line;
  snapshot() = std::move(taken);
}

void restoreDriverSettings() {
  const auto& taken = snapshot();
  std::error_code missing;
  // A settings file that does not exist is not created. The error_code overload keeps a failed
  // lookup from throwing.
  if (!taken || !fs::exists(taken->file, missing)) return;
  const std::vector<std::string> now = linesOf(taken->file);
  std::vector<std::string> wanted;
  for (const std::string& line : now)
    if (!isTargetLine(line)) wanted.push_back(line);
  // Without a remembered line, the driver's line is simply left out, as the user had none.
  if (taken->targetLine) wanted.push_back(*taken->targetLine);
  // The target line moves to the end of the wanted list, so both lists are sorted before
  // comparing; a file that differs only in line order is not rewritten.
  std::vector<std::string> nowSorted = now, wantedSorted = wanted;
  std::sort(nowSorted.begin(), nowSorted.end());
  std::sort(wantedSorted.begin(), wantedSorted.end());
  if (nowSorted == wantedSorted) return;
  // The file is read again above rather than restored from an old copy, so other lines the driver
  // has added since survive the truncation.
  std::ofstream out(taken->file, std::ios::trunc);
  for (const std::string& line : wanted) out << line << '\n';
  noteDriverCall("  (" + taken->file.string() +
                 (out ? ": the capture target put back)" : ": not written back)"));
}

}  // namespace gp2
