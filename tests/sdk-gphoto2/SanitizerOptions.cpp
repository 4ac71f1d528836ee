// Under AddressSanitizer this test program loads the real libgphoto2, whose
// own leaks are suppressed by library name: that needs the slow unwinder, as
// its drivers are unloaded before the leak check (tests/fixtures/lsan.supp).
// The options every test process has come first (tests/fixtures/SanitizerOptions.cpp).
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0:fast_unwind_on_malloc=0";
}
#endif
