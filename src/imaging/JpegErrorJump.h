// libjpeg's fatal-error hook for the codecs here: error_exit must not return,
// so it jumps back to the caller's setjmp. No object with a destructor may
// live in the frames between that setjmp and the jump.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace vx {

struct JumpErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

inline void jumpOnJpegError(j_common_ptr info) {
  auto* manager = reinterpret_cast<JumpErrorManager*>(info->err);
  manager->base.format_message(info, manager->message);
  std::longjmp(manager->jump, 1);
}

inline void ignoreJpegMessage(j_common_ptr, int) {}

inline void installErrorManager(JumpErrorManager& manager, jpeg_error_mgr*& slot) {
  slot = jpeg_std_error(&manager.base);
  manager.base.error_exit = jumpOnJpegError;
  manager.base.emit_message = ignoreJpegMessage;
  manager.message[0] = '\0';
}

}  // namespace vx
