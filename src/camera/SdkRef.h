#pragma once

// An owned reference to a camera-library object (camera list, camera,
// volume, item, stream, image) that is released when the handle goes out of
// scope. A reference that outlived the SDK's end is dropped instead: the SDK
// freed it when it ended.

#include <QString>
#include <vector>

#include "camera/EDSDK.h"

namespace vx {

class SdkRef {
 public:
  SdkRef() = default;
  // Takes over a reference the library handed out; nullptr holds nothing.
  explicit SdkRef(EdsBaseRef ref) noexcept : ref_(ref), generation_(sdkGeneration()) {}
  ~SdkRef() { reset(); }

  SdkRef(SdkRef&& other) noexcept;
  SdkRef& operator=(SdkRef&& other) noexcept;
  SdkRef(const SdkRef&) = delete;
  SdkRef& operator=(const SdkRef&) = delete;

  EdsBaseRef get() const noexcept { return ref_; }
  explicit operator bool() const noexcept { return ref_ != nullptr; }

  // The slot a creating call fills: whatever was held is released first, and
  // the handle owns what the call stores there.
  EdsBaseRef* out() noexcept;

  // Releases now and hands back the library's result (EDS_ERR_OK when the
  // handle held nothing or the SDK ended since); the handle is empty
  // afterwards either way.
  EdsError releaseNow() noexcept;

  // Releases now through EDSDKCheck as name, for places where a failing
  // release must be reported.
  void releaseChecked(const QString& name);

  // Releases now and ignores the result: the clean-up of a path that is
  // already failing.
  void reset() noexcept { releaseNow(); }

 private:
  EdsBaseRef ref_ = nullptr;
  quint32 generation_ = 0;
};

// Releases every reference of the list from the last to the first, also
// after a failure, and empties it; returns the first failure (EDS_ERR_OK
// when none failed).
EdsError releaseBackToFront(std::vector<SdkRef>& refs) noexcept;

}  // namespace vx
