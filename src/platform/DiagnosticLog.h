#pragma once

#include <QString>
#include <functional>

namespace vx {

// The process's one diagnostic log: the plug-in installs its log file here and
// every layer writes its lines through it (unattended message boxes, handled
// exceptions, the capture dialog's trace). Any thread may write.
using DiagnosticLogSink = std::function<void(const QString& line)>;

// Installs the sink; an empty function removes it.
void setDiagnosticLogSink(DiagnosticLogSink sink);

// Writes one line to the sink; false when no sink is installed.
bool writeDiagnosticLog(const QString& line);

}  // namespace vx
