#pragma once

// The CRC routine of the Plessey redistributable ("Plessey_redist/Dlsbarun.dll").

extern "C" {
// Writes the two check characters of the hexadecimal text hex[0..length) into
// out; returns 2, or 0 for an empty, too long (over 255) or invalid text.
int vx_plessey_crc(const char* hex, int length, char out[2]);
}
