#include <windows.h>

#include <QDir>
#include <vector>

#include "platform/FileVersion.h"

namespace vx {

// The version resource, read through the version API.
std::optional<FileVersion> readFileVersion(const QString& path) {
  const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(native.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<char> block(size);
  if (!GetFileVersionInfoW(native.c_str(), 0, size, block.data())) return std::nullopt;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info ||
      length < sizeof(VS_FIXEDFILEINFO) || info->dwSignature != 0xFEEF04BD) {
    return std::nullopt;
  }
  FileVersion v;
  v.fileVersionMS = info->dwFileVersionMS;
  v.fileVersionLS = info->dwFileVersionLS;
  v.productVersionMS = info->dwProductVersionMS;
  v.productVersionLS = info->dwProductVersionLS;
  return v;
}

}  // namespace vx
