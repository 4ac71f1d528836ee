#include "platform/ui/DisplayProbe.h"

#include <QtGlobal>

namespace vx {

// Qt on Windows draws through its windows platform; there is no X display to try.
bool qtWouldUseXcb() { return false; }

XDisplayProbe::XDisplayProbe() = default;

XDisplayProbe::~XDisplayProbe() = default;

QByteArray displayName() { return qgetenv("DISPLAY"); }

}  // namespace vx
