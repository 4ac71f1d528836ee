/*
 * Gives catch blocks the text of the exception they are handling.
 */
#include "capture/ExceptionText.h"

#include <exception>

#include "camera/CamException.h"

namespace vx {

QString CurrentExceptionText() { return exceptionMessage(std::current_exception()); }

}  // namespace vx
