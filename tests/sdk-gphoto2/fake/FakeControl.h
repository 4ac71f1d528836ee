// The fake libgphoto2's own exports, for the tests (resolved with dlsym).
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Replaces the state by a JSON script (FakeCamera.h); 0, or -1 with gpfake_error.
int gpfake_load(const char* json);
// Texts: copied NUL-terminated into buffer; the size the whole text needs is returned.
int gpfake_error(char* buffer, int size);
// Every recorded call, "name(args) -> result", one a line.
int gpfake_calls(char* buffer, int size);
// How many calls of that name were made while a log function was registered.
int gpfake_calls_heard_by_log(const char* call);
// A setting's current value as text; -1 when the camera has none.
int gpfake_setting(const char* port, const char* name, char* buffer, int size);
int gpfake_vanish(const char* port);
int gpfake_open_sessions(void);
int gpfake_file_count(const char* port);

#ifdef __cplusplus
}
#endif
