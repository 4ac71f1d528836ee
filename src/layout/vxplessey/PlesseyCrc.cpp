// The Plessey CRC (generator x^8 + x^7 + x^6 + x^5 + x^3 + 1) over the data
// bits, four per hexadecimal digit, least significant first.

#include "PlesseyCrc.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int vx_plessey_crc(const char* hex, int length,
                                                                     char out[2]) {
  // Coefficients from x^8 down to x^0, the order in which the division below meets the bits.
  static const unsigned char kGenerator[9] = {1, 1, 1, 1, 0, 1, 0, 0, 1};
  static const char kDigits[] = "0123456789ABCDEF";
  if (!hex || length <= 0 || length > 255) return 0;
  // The eight extra zero bits after the data receive the remainder.
  unsigned char bits[255 * 4 + 8] = {};
  for (int i = 0; i < length; ++i) {
    const int v = HexValue(hex[i]);
    if (v < 0) return 0;
    for (int b = 0; b < 4; ++b) bits[4 * i + b] = (v >> b) & 1;
  }
  // Long division modulo 2. The last step reaches index 4 * length + 7, the end of the remainder.
  for (int i = 0; i < 4 * length; ++i)
    if (bits[i])
      for (int j = 0; j < 9; ++j) bits[i + j] ^= kGenerator[j];
  // Each digit is read lowest bit first, as the input was. For "1" the remainder bits are 1110
  // 1100, which gives "73".
  for (int d = 0; d < 2; ++d) {
    int v = 0;
    for (int b = 0; b < 4; ++b) v |= bits[4 * length + 4 * d + b] << b;
    out[d] = kDigits[v];
  }
  return 2;
}
