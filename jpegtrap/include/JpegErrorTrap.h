// libjpeg's fatal-error hook, for every JPEG codec of the tree: error_exit
// must not return, so it jumps back to the caller's setjmp with the library's
// message kept. No object with a destructor may live in the frames between
// that setjmp and the jump.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace jpegtrap {

struct ErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

inline void jumpOnError(j_common_ptr info) {
  auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
  trap->manager.format_message(info, trap->message);
  std::longjmp(trap->jump, 1);
}

inline void ignoreMessage(j_common_ptr, int) {}

// Sets the trap as the codec's error manager (slot: the codec's err field);
// warnings are dropped. The caller then runs `if (setjmp(trap.jump))`.
inline void install(ErrorTrap& trap, jpeg_error_mgr*& slot) {
  slot = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = jumpOnError;
  trap.manager.emit_message = ignoreMessage;
  trap.message[0] = '\0';
}

}  // namespace jpegtrap
