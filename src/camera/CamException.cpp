#include "camera/CamException.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <cstdio>
#include <mutex>

#include "platform/MessageBoxService.h"

namespace vx {
namespace {

std::mutex& handlerMutex() {
  static std::mutex m;
  return m;
}

ExceptionHandler& installedHandler() {
  static ExceptionHandler handler;
  return handler;
}

bool boxOpen = false;  // UI thread only

// Shows one box at a time; a message arriving while a box is open is dropped.
void showBox(const QString& message) {
  if (boxOpen) return;
  boxOpen = true;
  MessageBoxRequest request{message, QCoreApplication::applicationName(), MbOk | MbIconError};
  messageBoxes().showNonModal(request, [](int) { boxOpen = false; });
}

void defaultHandler(std::exception_ptr error) {
  const QString message = exceptionMessage(error);
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  if (QThread::currentThread() == app->thread()) {
    showBox(message);
  } else {
    QMetaObject::invokeMethod(app, [message] { showBox(message); }, Qt::QueuedConnection);
  }
}

}  // namespace

QString exceptionMessage(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const CamError& e) {
    return e.message();
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
  }
  return QStringLiteral("Unknown exception");
}

void setApplicationExceptionHandler(ExceptionHandler handler) {
  std::lock_guard lock(handlerMutex());
  installedHandler() = std::move(handler);
}

void handleApplicationException(std::exception_ptr error) {
  ExceptionHandler handler;
  {
    std::lock_guard lock(handlerMutex());
    handler = installedHandler();
  }
  try {
    if (handler) {
      handler(error);
    } else {
      defaultHandler(error);
    }
  } catch (...) {
    // Nothing may leave the handler.
  }
}

}  // namespace vx
