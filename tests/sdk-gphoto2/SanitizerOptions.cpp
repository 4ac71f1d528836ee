// Under AddressSanitizer this test program loads the real libgphoto2, whose
// own leaks are suppressed by library name: that needs the slow unwinder, as
// its drivers are unloaded before the leak check (tests/fixtures/lsan.supp).
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0";
}
#endif
