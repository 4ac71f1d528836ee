// The run-time Plessey check library: short strings in and out, the CRC from
// the redistributable beside it.

#include "PlesseyDll.h"
#include "RedistCrc.h"

extern "C" __attribute__((visibility("default"))) void VX_STDCALL
Dll_GetPlesseyCrc(const unsigned char* text, unsigned char* crc) {
  if (!crc) return;
  crc[0] = 0;
  if (!text) return;
  const PlesseyCrcRoutine routine = redistCrc();
  if (!routine) return;
  char out[2];
  const int n = routine(reinterpret_cast<const char*>(text + 1), text[0], out);
  for (int i = 0; i < n; ++i) crc[1 + i] = static_cast<unsigned char>(out[i]);
  crc[0] = static_cast<unsigned char>(n);
}
