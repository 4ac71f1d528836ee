// flock for the C runtime of Windows (win32/PosixFiles.cpp): a lock of the
// whole file through LockFileEx.
#pragma once
#include_next <sys/file.h>

#define LOCK_SH 1
#define LOCK_EX 2
#define LOCK_NB 4
#define LOCK_UN 8

// 0, or -1 with errno set (EWOULDBLOCK: LOCK_NB and the file is locked).
int flock(int fd, int operation);
