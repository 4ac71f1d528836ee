#pragma once

#include <QString>

// Command-line form of texts: backslash, TAB, CR and LF are written as "\\",
// "\t", "\r" and "\n". Any other backslash stands for itself.
QString unescapeArgument(const QString& text);
QString escapeForOutput(const QString& text);
