// The run-time Plessey check library: short strings in and out, the CRC from
// the redistributable beside it.

#include "PlesseyCrc.h"
#include "PlesseyDll.h"

extern "C" __attribute__((visibility("default"))) void Dll_GetPlesseyCrc(const unsigned char* text,
                                                                         unsigned char* crc) {
  if (!crc) return;
  crc[0] = 0;
  if (!text) return;
  char out[2];
  const int n = vx_plessey_crc(reinterpret_cast<const char*>(text + 1), text[0], out);
  for (int i = 0; i < n; ++i) crc[1 + i] = static_cast<unsigned char>(out[i]);
  crc[0] = static_cast<unsigned char>(n);
}
