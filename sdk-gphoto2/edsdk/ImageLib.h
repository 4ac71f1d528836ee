// EdsImage.dll, loaded from the folder of EDSDK.DLL by EdsInitializeSDK.
#pragma once

#include "GpImageApi.h"

namespace gp2 {

class ImageLib {
 public:
  bool load();
  bool loaded() const { return handle_ != nullptr; }
  const GpImageApi& api() const { return api_; }

 private:
  void* handle_ = nullptr;
  GpImageApi api_{};
};

}  // namespace gp2
