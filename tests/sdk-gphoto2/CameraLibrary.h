// One EDSDK.DLL of a module folder loaded by path, its exports resolved by
// name, and small helpers for what tests read back from it.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EdsSimExports.h"
#include "sdk-sim/SdkLib.h"

namespace gp2test {

// The 54 exports of one EDSDK.DLL, resolved by name.
struct CameraLibrary {
#define GP2_MEMBER(name) decltype(&::name) name = nullptr;
  EDS_CAMERA_EXPORTS(GP2_MEMBER)
#undef GP2_MEMBER
  void* handle = nullptr;
  std::string missing;

  explicit CameraLibrary(const std::string& path) {
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      missing = dlerror();
      return;
    }
#define GP2_RESOLVE(name)                                        \
  name = reinterpret_cast<decltype(name)>(dlsym(handle, #name)); \
  if (!name && missing.empty()) missing = #name;
    EDS_CAMERA_EXPORTS(GP2_RESOLVE)
#undef GP2_RESOLVE
  }
};

// The bytes of a memory stream.
inline std::vector<uint8_t> bytesOf(CameraLibrary& s, EdsBaseRef stream) {
  void* p = nullptr;
  uint64_t length = 0;
  EXPECT_EQ(s.EdsGetPointer(stream, &p), 0u);
  EXPECT_EQ(s.EdsGetLength(stream, &length), 0u);
  const auto* b = static_cast<const uint8_t*>(p);
  return std::vector<uint8_t>(b, b + length);
}

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  return lines;
}

}  // namespace gp2test
