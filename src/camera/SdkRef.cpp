#include "camera/SdkRef.h"

#include <utility>

namespace vx {

SdkRef::SdkRef(SdkRef&& other) noexcept
    : ref_(std::exchange(other.ref_, nullptr)), generation_(other.generation_) {}

SdkRef& SdkRef::operator=(SdkRef&& other) noexcept {
  if (this != &other) {
    reset();
    ref_ = std::exchange(other.ref_, nullptr);
    generation_ = other.generation_;
  }
  return *this;
}

EdsBaseRef* SdkRef::out() noexcept {
  reset();
  generation_ = sdkGeneration();
  return &ref_;
}

EdsError SdkRef::releaseNow() noexcept {
  const EdsBaseRef ref = std::exchange(ref_, nullptr);
  if (!ref || generation_ != sdkGeneration()) return EDS_ERR_OK;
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
