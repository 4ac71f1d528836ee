#include "platform/BinaryOutput.h"

namespace vx {

// Streams carry bytes as they are.
void useBinaryMode(std::FILE*) {}

}  // namespace vx
