#include "platform/CodePage.h"

namespace vx {

// The "ANSI code page" of Linux is UTF-8.
QString fromAnsi(QByteArrayView bytes) { return QString::fromUtf8(bytes); }

QByteArray toAnsi(const QString& text) { return text.toUtf8(); }

}  // namespace vx
