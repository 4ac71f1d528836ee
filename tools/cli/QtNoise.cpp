/*
 * Puts a filter in front of Qt's message handler: headless warnings are dropped first, then less
 * severe messages when quiet, and the rest goes to the handler saved at installation.
 */
#include "QtNoise.h"

#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler previousHandler = nullptr;
bool quietMessages = false;

bool isHeadlessNoise(const QString& message) {
  if (message.startsWith(QLatin1String("QStandardPaths: ")))
    return message.contains(QLatin1String("XDG_RUNTIME_DIR")) ||
           message.contains(QLatin1String("runtime directory"));
  return message == QLatin1String("This plugin does not support setting window masks");
}

void filterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (isHeadlessNoise(message)) return;
  if (quietMessages && type != QtCriticalMsg && type != QtFatalMsg) return;
  if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

// Call once: a second call would save filterMessage as its own predecessor and make it recurse.
void InstallQtNoiseFilter() { previousHandler = qInstallMessageHandler(filterMessage); }

void SetQtMessagesQuiet(bool quiet) { quietMessages = quiet; }
