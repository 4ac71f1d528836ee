/* A host of the camera plug-in in C: loads the plug-in, takes one picture
 * with automatic release and reads the answer.
 *
 *     c-host PLUGIN PICTURE
 *
 * Prints the picture's path, its angle and whether the camera settings
 * changed; exits 0 when a picture was taken, 1 when the plug-in answered -1
 * (the reason is printed), 2 for wrong arguments and 3 when the plug-in
 * cannot be loaded. PICTURE is UTF-8 text, as the plug-in's answers are.
 *
 * Build: cc -std=c99 $(pkg-config --cflags vxplugin-canoneos) host.c -ldl
 */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vxbstr.h"

/* The value of the entry NAME in a TAB-separated list of Name=Value entries,
 * copied into value (at most size bytes with the NUL); 0 when there is none.
 * Names compare as the plug-in compares them here: exactly. */
static int entry_value(const char* list, const char* name, char* value, size_t size) {
  const size_t name_len = strlen(name);
  const char* entry = list;
  while (*entry) {
    const char* end = strchr(entry, '\t');
    const size_t len = end ? (size_t)(end - entry) : strlen(entry);
    if (len > name_len && entry[name_len] == '=' && strncmp(entry, name, name_len) == 0) {
      const size_t value_len = len - name_len - 1;
      if (value_len >= size) return 0;
      memcpy(value, entry + name_len + 1, value_len);
      value[value_len] = '\0';
      return 1;
    }
    if (!end) break;
    entry = end + 1;
  }
  return 0;
}

/* One call of the export with a UTF-8 text; the answer as UTF-8 in a new
 * block the caller frees. */
static char* call_plugin(VxDllParamsW dll_params, int32_t command, const char* text,
                         int32_t* result) {
  VXBSTR bstr = vxBstrFromUtf8(text, strlen(text));
  char* answer;
  if (!bstr) return NULL;
  /* The plug-in frees the string it is given and stores its answer in bstr. */
  *result = dll_params(command, &bstr);
  answer = vxBstrToUtf8(bstr);
  vxSysFreeString(bstr);
  return answer;
}

int main(int argc, char** argv) {
  void* module;
  VxDllParamsW dll_params;
  char* text;
  char* answer;
  char value[4096];
  int32_t result = -1;
  if (argc != 3) {
    fprintf(stderr, "usage: c-host PLUGIN PICTURE\n");
    return 2;
  }
  module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    fprintf(stderr, "c-host: %s\n", dlerror());
    return 3;
  }
  /* A data pointer to a function pointer: what POSIX promises dlsym can do. */
  *(void**)&dll_params = dlsym(module, "Dll_ParamsW");
  if (!dll_params) {
    fprintf(stderr, "c-host: %s does not export Dll_ParamsW\n", argv[1]);
    return 3;
  }

  /* Command 11: the capture dialog, released on the first live-view frame.
   * The call returns when the dialog has closed. */
  text = malloc(strlen(argv[2]) + sizeof "File=\tAuto=1");
  if (!text) return 1;
  sprintf(text, "File=%s\tAuto=1", argv[2]);
  answer = call_plugin(dll_params, 11, text, &result);
  free(text);
  if (!answer) {
    fprintf(stderr, "c-host: out of memory, or the picture's name is not UTF-8\n");
    return 1;
  }
  if (result != 0) {
    printf("no picture: %s\n", answer);
    free(answer);
    return 1;
  }
  if (entry_value(answer, "Fil", value, sizeof value)) printf("picture: %s\n", value);
  printf("angle: %s\n", entry_value(answer, "Angle", value, sizeof value) ? value : "0");
  printf("settings changed: %s\n",
         entry_value(answer, "SettingsChanged", value, sizeof value) ? "yes" : "no");
  free(answer);
  /* The module stays loaded until the process ends (it cannot be unloaded). */
  return 0;
}
