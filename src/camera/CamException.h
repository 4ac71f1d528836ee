#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>

namespace vx {

// Base of the camera layer's exceptions: carries only its message.
class CamError : public std::runtime_error {
 public:
  explicit CamError(const QString& message)
      : std::runtime_error(message.toStdString()), mMessage(message) {}
  const QString& message() const { return mMessage; }

 private:
  QString mMessage;
};

// Failures the camera layer detects itself, and failed SDK calls (EDSDKCheck).
class ECamException : public CamError {
 public:
  using CamError::CamError;
};

// The runtime's input/output error: missing or wrong vendor files, a library
// that cannot be loaded, file errors of the parameter files.
class EInOutError : public CamError {
 public:
  using CamError::CamError;
};

// The runtime's assertion error ("Assertion failure" with the source location).
class EAssertionFailed : public CamError {
 public:
  using CamError::CamError;
};

// The message of any exception, as the default display shows it.
QString exceptionMessage(std::exception_ptr error);

// Writes "<where>: <message>" of the exception being handled to the
// diagnostic log: for a catch block that goes on after a failure. Call only
// inside a catch block; never raises.
void logCaughtException(const QString& where) noexcept;

// The application's one exception handler for code that runs from Qt's event
// loop (timer ticks, queued deliveries, owner events): nothing may leave a
// slot, so every such place catches and hands the exception here. Any thread
// may call it. The default handler logs the message (to the diagnostic log,
// platform/DiagnosticLog.h, else to standard error) and shows it in a non-modal box on the UI
// thread, one box at a time: a message arriving while a box is open waits
// until that box has closed, and a message equal to one already open or
// waiting is not shown twice. The application may install its own handler
// (nullptr restores the default one).
using ExceptionHandler = std::function<void(std::exception_ptr)>;
void setApplicationExceptionHandler(ExceptionHandler handler);
void handleApplicationException(std::exception_ptr error);

// Hands a failure that is no exception (a message only) to the application's
// handler, as a CamError carrying the message.
void reportApplicationError(const QString& message);

// Runs f and hands any exception to the application's handler.
template <typename F>
void runGuarded(F&& f) noexcept {
  try {
    f();
  } catch (...) {
    handleApplicationException(std::current_exception());
  }
}

}  // namespace vx
