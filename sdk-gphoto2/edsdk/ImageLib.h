// EdsImage.dll, loaded from the folder of EDSDK.DLL by EdsInitializeSDK.
#pragma once

#include "GpImageApi.h"

namespace gp2 {

class ImageLib {
 public:
  bool load();
  bool loaded() const { return loaded_; }
  const GpImageApi& api() const { return api_; }

 private:
  bool loaded_ = false;
  GpImageApi api_{};
};

}  // namespace gp2
