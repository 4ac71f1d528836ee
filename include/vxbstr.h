/* Strings in the BSTR layout, shared by the plug-in and its hosts.
 *
 * A VXBSTR points at UTF-16 code units. The 32-bit length in bytes (without
 * the terminator) is stored in the four bytes in front of the pointer, and a
 * NUL code unit follows the text. A null VXBSTR is the empty string.
 * Both sides allocate and free through these inline routines (malloc/free of
 * the one C library of the process; on Windows the system's BSTR routines),
 * so a string may be freed by the side that did not allocate it.
 */
#ifndef VXBSTR_H
#define VXBSTR_H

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

#ifdef __cplusplus
}
#endif

#endif /* VXBSTR_H */
