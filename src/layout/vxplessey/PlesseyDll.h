#pragma once

// The interface of the run-time Plessey check library "vxPlessey.dll".

// The entry is called as the plug-in's own export is (VX_STDCALL: __stdcall
// on 32-bit Windows, exported under its plain name).
#include "platform/CallingConvention.h"

#ifdef __cplusplus
extern "C" {
#endif

// text and crc are short strings: a length byte followed by up to 255
// characters, in buffers of 256 bytes. crc receives the two hexadecimal check
// characters of the Plessey CRC of text (hexadecimal digits, either case), or
// the empty string for an empty or invalid text.
typedef void(VX_STDCALL* GetPlesseyCrcProc)(const unsigned char* text, unsigned char* crc);

#ifdef __cplusplus
}
#endif
