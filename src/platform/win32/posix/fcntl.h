// The POSIX open flags the plug-in's file code uses, on the C runtime of
// Windows: a handle that is not inherited is the close-on-exec of Windows;
// links are not followed specially (creating one needs a privilege there); a
// folder cannot be opened as a file, so syncing a folder fails, as it may.
#pragma once
#include_next <fcntl.h>

#ifndef O_CLOEXEC
#define O_CLOEXEC O_NOINHERIT
#endif
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef O_DIRECTORY
#define O_DIRECTORY 0
#endif
