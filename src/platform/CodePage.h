#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vx {

// The "ANSI code page" on Linux is UTF-8: the log and every text exchanged with
// the vendor library. Invalid bytes decode to U+FFFD.
QString fromAnsi(QByteArrayView bytes);
QByteArray toAnsi(const QString& text);

// Windows-1252, the code page of layout files without a byte-order mark. The
// five undefined bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D map to the C1 controls of
// the same value (as the Windows conversion does); characters without a
// Windows-1252 byte encode as "?".
QString fromWindows1252(QByteArrayView bytes);
QByteArray toWindows1252(const QString& text);

}  // namespace vx
