#pragma once

// The CRC routine of the redistributable, as this library reaches it.

using PlesseyCrcRoutine = int (*)(const char* hex, int length, char out[2]);

// nullptr when the redistributable cannot be had.
PlesseyCrcRoutine redistCrc();
