#include "platform/BinaryOutput.h"

#include <fcntl.h>
#include <io.h>

namespace vx {

void useBinaryMode(std::FILE* stream) {
  std::fflush(stream);
  _setmode(_fileno(stream), _O_BINARY);
}

}  // namespace vx
