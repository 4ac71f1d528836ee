#pragma once

#include <QString>

namespace vx {

// The message of the exception being handled (call inside a catch block).
QString CurrentExceptionText();

}  // namespace vx
