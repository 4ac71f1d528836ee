#pragma once

// The interface of the run-time Plessey check library "vxPlessey.dll".

#ifdef __cplusplus
extern "C" {
#endif

// text and crc are short strings: a length byte followed by up to 255
// characters, in buffers of 256 bytes. crc receives the two hexadecimal check
// characters of the Plessey CRC of text (hexadecimal digits, either case), or
// the empty string for an empty or invalid text.
typedef void (*GetPlesseyCrcProc)(const unsigned char* text, unsigned char* crc);

#ifdef __cplusplus
}
#endif
