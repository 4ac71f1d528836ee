/*
 * Moves, refills and releases an owned reference; releaseNow empties the handle before calling
 * EdsRelease, so one handle cannot release the same reference twice.
 */
#include "camera/SdkRef.h"

#include <utility>

namespace vx {

SdkRef& SdkRef::operator=(SdkRef&& other) noexcept {
  if (this != &other) {
    reset();
    mRef = std::exchange(other.mRef, nullptr);
  }
  return *this;
}

EdsBaseRef* SdkRef::out() noexcept {
  reset();
  return &mRef;
}

EdsError SdkRef::releaseNow() noexcept {
  const EdsBaseRef ref = std::exchange(mRef, nullptr);
  return ref ? eds().EdsRelease(ref) : EDS_ERR_OK;
}

void SdkRef::releaseChecked(const QString& name) { EDSDKCheck(releaseNow(), name); }

}  // namespace vx
