/* The VS_FIXEDFILEINFO record that carries a library's file version (13 x uint32, LE). */
#include <stdint.h>

#ifndef EDS_FILE_VERSION_MS
#error "EDS_FILE_VERSION_MS and EDS_FILE_VERSION_LS must be defined"
#endif

__attribute__((used)) const uint32_t eds_fixed_file_info[13] = {
    0xFEEF04BDu,         /* signature */
    0x00010000u,         /* structure version */
    EDS_FILE_VERSION_MS, /* file version major << 16 | minor */
    EDS_FILE_VERSION_LS, /* build << 16 | revision */
    EDS_FILE_VERSION_MS, /* product version */
    EDS_FILE_VERSION_LS,
    0x3Fu,    /* flags mask */
    0x0u,     /* flags */
    0x40004u, /* NT, 32-bit Windows */
    0x2u,     /* dynamic library */
    0x0u,
    0x0u,
    0x0u};
