#pragma once

// The probe library's one export, found with dlsym.
#define VX_TLS_PROBE_RUN "vxLeakCheckBesideMisreadTlsBlock"

// Runs the leak check while a thread's block of the probe's thread-local
// variable starts 16 bytes past a page boundary, where g++ 12's ASan runtime
// takes it for an old glibc's block behind a header. Tries as many threads;
// 1 when one got its block there, 0 when none did.
using TlsProbeRun = int (*)(int threads);
