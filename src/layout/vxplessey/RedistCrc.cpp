// The redistributable is linked: the loader finds it through the library's
// RUNPATH ("$ORIGIN/Plessey_redist").
#include "RedistCrc.h"

#include "PlesseyCrc.h"

PlesseyCrcRoutine redistCrc() { return &vx_plessey_crc; }
