// fsync for the C runtime of Windows (win32/PosixFiles.cpp).
#pragma once
#include_next <unistd.h>

// Flushes the file's buffers to the disk; 0, or -1 with errno set.
int fsync(int fd);
