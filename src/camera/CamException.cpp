#include "camera/CamException.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/DiagnosticLog.h"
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

// The boxes of the default handler; touched on the UI thread only.
struct ExceptionBoxes {
  std::deque<QString> waiting;
  QString openText;
  bool open = false;
  bool showing = false;  // inside show(): a box closed at once must not recurse
};

ExceptionBoxes& boxes() {
  static ExceptionBoxes state;
  return state;
}

void showWaitingBoxes();

void boxClosed() {
  ExceptionBoxes& b = boxes();
  b.open = false;
  b.openText.clear();
  showWaitingBoxes();
}

// Opens the next waiting box unless one is open.
void showWaitingBoxes() {
  ExceptionBoxes& b = boxes();
  if (b.showing) return;
  b.showing = true;
  while (!b.open && !b.waiting.empty()) {
    b.openText = b.waiting.front();
    b.waiting.pop_front();
    b.open = true;
    const MessageBoxRequest request{b.openText, QCoreApplication::applicationName(),
                                    MbOk | MbIconError};
    try {
      messageBoxes().showNonModal(request, [](int) { boxClosed(); });
    } catch (...) {
      logCaughtException(QStringLiteral("The error box could not be shown"));
      b.open = false;  // a box that cannot be shown is given up
      b.openText.clear();
    }
  }
  b.showing = false;
}

void queueBox(const QString& message) {
  ExceptionBoxes& b = boxes();
  if (b.open && b.openText == message) return;
  for (const QString& waiting : b.waiting) {
    if (waiting == message) return;
  }
  b.waiting.push_back(message);
  showWaitingBoxes();
}

void logMessage(const QString& message) {
  if (!writeDiagnosticLog(message)) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void defaultHandler(std::exception_ptr error) {
  const QString message = exceptionMessage(error);
  logMessage(message);
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  if (QThread::currentThread() == app->thread()) {
    queueBox(message);
  } else {
    // The lambda owns a copy of the text, and the box waits until the application's thread is back
    // in its event loop.
    QMetaObject::invokeMethod(
        app, [message] { queueBox(message); }, Qt::QueuedConnection);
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
    // Silent: this is the text of an exception that carries none.
  }
  // A null pointer and a thrown value of a foreign type both end up here.
  return QStringLiteral("Unknown exception");
}

void logCaughtException(const QString& where) noexcept {
  try {
    writeDiagnosticLog(where + QStringLiteral(": ") + exceptionMessage(std::current_exception()));
  } catch (...) {
    // Silent: the log itself failed, so there is nowhere left to write.
  }
}

void reportApplicationError(const QString& message) {
  handleApplicationException(std::make_exception_ptr(CamError(message)));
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
    logCaughtException(QStringLiteral("The exception handler failed"));  // nothing leaves it
  }
}

}  // namespace vx
