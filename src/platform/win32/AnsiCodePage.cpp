#include "platform/CodePage.h"

namespace vx {

// Qt's local 8-bit encoding on Windows is the system's ANSI code page (CP_ACP).
QString fromAnsi(QByteArrayView bytes) { return QString::fromLocal8Bit(bytes); }

QByteArray toAnsi(const QString& text) { return text.toLocal8Bit(); }

}  // namespace vx
