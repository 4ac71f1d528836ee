#pragma once

#include <QString>

// Runs one host command on the parameter text (read and rewritten) and returns
// its result: 0, or -1 for a failed capture or settings command. Unknown
// command numbers leave the text unchanged and return 0.
int DispatchCommand(int command, QString& text);
