#pragma once

#include <QString>

namespace vx {

// Appends "yyyy-mm-dd hh:nn:ss <message>" CR LF (UTF-8) to the log: the file
// the environment variable VXPLUGIN_LOG names (created when missing), or else
// eoslog.txt in the module folder, only while that file exists. restart
// empties the file first. Only a regular file is written: a symbolic link is
// not followed and a device, FIFO or socket not opened (standard error says
// so once); nothing is ever removed. Any failure drops the line silently. The
// file is opened for each line and locked exclusively; a line that finds it
// locked is lost.
void WriteLog(const QString& message, bool restart = false);

// Makes WriteLog the process's diagnostic log (platform/DiagnosticLog.h), where
// the layers below the plug-in write their lines.
void UseWriteLogAsDiagnosticLog();

}  // namespace vx
