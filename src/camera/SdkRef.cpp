#include "camera/SdkRef.h"

#include <utility>

namespace vx {

SdkRef::SdkRef(SdkRef&& other) noexcept
    : mRef(std::exchange(other.mRef, nullptr)), mGeneration(other.mGeneration) {}

SdkRef& SdkRef::operator=(SdkRef&& other) noexcept {
  if (this != &other) {
    reset();
    mRef = std::exchange(other.mRef, nullptr);
    mGeneration = other.mGeneration;
  }
  return *this;
}

EdsBaseRef* SdkRef::out() noexcept {
  reset();
  mGeneration = sdkGeneration();
  return &mRef;
}

EdsError SdkRef::releaseNow() noexcept {
  const EdsBaseRef ref = std::exchange(mRef, nullptr);
  if (!ref || mGeneration != sdkGeneration()) return EDS_ERR_OK;
  return eds().EdsRelease(ref);
}

void SdkRef::releaseChecked(const QString& name) { EDSDKCheck(releaseNow(), name); }

EdsError releaseBackToFront(std::vector<SdkRef>& refs) noexcept {
  EdsError first = EDS_ERR_OK;
  while (!refs.empty()) {
    const EdsError released = refs.back().releaseNow();
    if (first == EDS_ERR_OK) first = released;
    refs.pop_back();
  }
  return first;
}

}  // namespace vx
