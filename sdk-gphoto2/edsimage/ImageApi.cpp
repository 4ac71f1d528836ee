// The one export of EdsImage.dll: the codec table.
#include <cstdlib>

#include "Codecs.h"

// Returns 0 once the table is filled, or 1 with the table untouched if the version differs or api
// is null.
extern "C" __attribute__((visibility("default"))) int EdsImageGetApi(uint32_t version,
                                                                     GpImageApi* api) {
  if (version != GP_IMAGE_API_VERSION || !api) return 1;
  api->isRaw = gpimage::isRaw;
  api->developRaw = gpimage::developRaw;
  api->rawSize = gpimage::rawSize;
  api->decodeJpeg = gpimage::decodeJpeg;
  api->encodeJpeg = gpimage::encodeJpeg;
  api->encodeTiff = gpimage::encodeTiff;
  // The codecs hand out malloc memory, so free is its match.
  api->freeBuffer = std::free;
  return 0;
}
