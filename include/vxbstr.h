/* Strings in the BSTR layout, shared by the plug-in and its hosts.
 *
 * A VXBSTR points at UTF-16 code units. The 32-bit length in bytes (without
 * the terminator) is stored in the four bytes in front of the pointer, and a
 * NUL code unit follows the text. A null VXBSTR is the empty string.
 * Both sides allocate and free through these inline routines (malloc/free of
 * the one C library of the process; on Windows the system's BSTR routines),
 * so a string may be freed by the side that did not allocate it.
 *
 * vxBstrFromUtf8 and vxBstrToUtf8 convert between a host's UTF-8 and the
 * plug-in's UTF-16. The header needs C99 (stdint.h, inline) or C++.
 */
#ifndef VXBSTR_H
#define VXBSTR_H

#if !defined(__cplusplus) && (!defined(__STDC_VERSION__) || __STDC_VERSION__ < 199901L)
#error "vxbstr.h needs C99 or later (stdint.h, inline functions)"
#endif

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
/* after windows.h, which it needs */
#include <oleauto.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t VXOLECHAR;
typedef VXOLECHAR* VXBSTR;

/* The export of the plug-in: int32_t Dll_ParamsW(int32_t command, VXBSTR* text).
 * The plug-in frees *text and stores a newly allocated string there. */
#ifdef _WIN32
typedef int32_t(__stdcall* VxDllParamsW)(int32_t command, VXBSTR* text);
#else
typedef int32_t (*VxDllParamsW)(int32_t command, VXBSTR* text);
#endif

#ifdef _WIN32
/* On Windows the strings are the system's own BSTRs (oleaut32), so a host
 * frees what the plug-in returns with SysFreeString and the other way round. */
static inline VXBSTR vxSysAllocStringLen(const VXOLECHAR* text, uint32_t len) {
  return (VXBSTR)SysAllocStringLen((const OLECHAR*)text, len);
}

static inline void vxSysFreeString(VXBSTR str) { SysFreeString((BSTR)str); }

static inline uint32_t vxSysStringLen(const VXOLECHAR* str) { return SysStringLen((BSTR)str); }

#else

/* Allocates a copy of len code units of text (text may be null: zero-filled).
 * Returns null when out of memory or len is too large. */
static inline VXBSTR vxSysAllocStringLen(const VXOLECHAR* text, uint32_t len) {
  if (len > (UINT32_MAX - sizeof(uint32_t) - sizeof(VXOLECHAR)) / sizeof(VXOLECHAR)) return 0;
  const uint32_t bytes = len * (uint32_t)sizeof(VXOLECHAR);
  unsigned char* block = (unsigned char*)malloc(sizeof(uint32_t) + bytes + sizeof(VXOLECHAR));
  if (!block) return 0;
  memcpy(block, &bytes, sizeof bytes);
  VXBSTR str = (VXBSTR)(block + sizeof(uint32_t));
  if (text) {
    memcpy(str, text, bytes);
  } else {
    memset(str, 0, bytes);
  }
  str[len] = 0;
  return str;
}

/* Frees a string of vxSysAllocStringLen; null is ignored. */
static inline void vxSysFreeString(VXBSTR str) {
  if (str) free((unsigned char*)str - sizeof(uint32_t));
}

/* Length in code units; 0 for null. */
static inline uint32_t vxSysStringLen(const VXOLECHAR* str) {
  if (!str) return 0;
  uint32_t bytes;
  memcpy(&bytes, (const unsigned char*)str - sizeof(uint32_t), sizeof bytes);
  return bytes / (uint32_t)sizeof(VXOLECHAR);
}

#endif /* _WIN32 */

/* Decodes the UTF-8 sequence at text[*at] (of len bytes) into *code and
 * moves *at past it; 0 when it is not valid UTF-8 (overlong forms, surrogates
 * and values above U+10FFFF included). */
static inline int vxUtf8Next(const char* text, size_t len, size_t* at, uint32_t* code) {
  const unsigned char* in = (const unsigned char*)text + *at;
  const size_t left = len - *at;
  uint32_t c = in[0];
  size_t extra = 0;
  size_t k;
  if (c >= 0xC2 && c < 0xE0) {
    extra = 1;
  } else if (c >= 0xE0 && c < 0xF0) {
    extra = 2;
  } else if (c >= 0xF0 && c < 0xF5) {
    extra = 3;
  } else if (c >= 0x80) {
    return 0;
  }
  if (left <= extra) return 0;
  if (extra) c &= 0x3Fu >> extra;
  for (k = 1; k <= extra; ++k) {
    if ((in[k] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (in[k] & 0x3Fu);
  }
  if ((extra == 2 && (c < 0x800 || (c >= 0xD800 && c < 0xE000))) ||
      (extra == 3 && (c < 0x10000 || c > 0x10FFFF)))
    return 0;
  *at += extra + 1;
  *code = c;
  return 1;
}

/* A new string holding the UTF-8 text of len bytes (NUL bytes included), or
 * null when it is not valid UTF-8 or memory runs out. Free it with
 * vxSysFreeString. */
static inline VXBSTR vxBstrFromUtf8(const char* text, size_t len) {
  size_t units = 0;
  size_t at = 0;
  uint32_t c;
  VXBSTR str;
  VXOLECHAR* out;
  while (at < len) {
    if (!vxUtf8Next(text, len, &at, &c)) return 0;
    units += c >= 0x10000 ? 2 : 1;
  }
  if (units > UINT32_MAX / 4) return 0;
  str = vxSysAllocStringLen(0, (uint32_t)units);
  if (!str) return 0;
  out = str;
  for (at = 0; at < len;) {
    vxUtf8Next(text, len, &at, &c);
    if (c >= 0x10000) {
      *out++ = (VXOLECHAR)(0xD800 + ((c - 0x10000) >> 10));
      *out++ = (VXOLECHAR)(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      *out++ = (VXOLECHAR)c;
    }
  }
  return str;
}

/* The string as NUL-terminated UTF-8 in a new malloc block (free it with
 * free), or null when memory runs out. A lone surrogate becomes U+FFFD. A null
 * string gives "". */
static inline char* vxBstrToUtf8(const VXOLECHAR* str) {
  const uint32_t len = vxSysStringLen(str);
  unsigned char* out = (unsigned char*)malloc((size_t)len * 3 + 1);
  unsigned char* p = out;
  uint32_t i;
  if (!out) return 0;
  for (i = 0; i < len; ++i) {
    uint32_t c = str[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < len && str[i + 1] >= 0xDC00 && str[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (str[i + 1] - 0xDC00u);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      *p++ = (unsigned char)c;
    } else if (c < 0x800) {
      *p++ = (unsigned char)(0xC0 | (c >> 6));
      *p++ = (unsigned char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *p++ = (unsigned char)(0xE0 | (c >> 12));
      *p++ = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
      *p++ = (unsigned char)(0x80 | (c & 0x3F));
    } else {
      *p++ = (unsigned char)(0xF0 | (c >> 18));
      *p++ = (unsigned char)(0x80 | ((c >> 12) & 0x3F));
      *p++ = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
      *p++ = (unsigned char)(0x80 | (c & 0x3F));
    }
  }
  *p = 0;
  return (char*)out;
}

#ifdef __cplusplus
}
#endif

#endif /* VXBSTR_H */
