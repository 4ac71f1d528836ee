/*
 * Fills the image API table on the first successful load; after a failure the next call tries
 * again.
 */
#include "ImageLib.h"

#include "edscommon/ModuleFile.h"

namespace gp2 {

bool ImageLib::load() {
  if (!loaded_) loaded_ = edscommon::loadImageApi(GP_IMAGE_API_VERSION, api_);
  return loaded_;
}

}  // namespace gp2
