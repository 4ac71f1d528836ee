#pragma once

#include <QChar>
#include <QString>

namespace vx {

// The process's PATH, read without any length limit (empty when unset).
QString pathVariable();

// Sets the process's PATH; false when the system refused the value.
bool setPathVariable(const QString& value);

// Separator between the folders of PATH (":" on Linux, ";" on Windows).
QChar pathListSeparator();

}  // namespace vx
